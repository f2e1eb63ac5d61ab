#pragma once

#include <QSize>

class CAnimationSetObj;

// What every view of the property bar's tabs answers. The bar asks whether
// a tab answers the optional operations before it sends them.
class PropertyBarTabView {
public:
    virtual ~PropertyBarTabView() = default;

    // The smallest size that shows all of the tab's controls.
    virtual QSize minimalSize() const = 0;
    // Reloads every control from the document.
    virtual void refresh() = 0;

    // Commits what is still typed in the fields before the bar replaces the
    // tab group.
    virtual bool answersOnCloseTabView() const { return false; }
    virtual void onCloseTabView() {}
    // Follows the scene-planning current frame.
    virtual bool answersRefreshCurrentFrame() const { return false; }
    virtual void refreshCurrentFrame() {}
    // The attached project's animation set, or null.
    virtual void setAnimationSet(CAnimationSetObj*) {}
};
