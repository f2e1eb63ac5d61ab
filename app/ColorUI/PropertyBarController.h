#pragma once

#include "Shell/KivoWindowController.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QRect>
#include <QSize>

class CAnimationSetObj;
class CCorvaneDocImp;
class PropertyBarImpl;
class PropertyBarWindow;

// Drives the property bar: chooses the tab group from the scene-planning
// selection, rebuilds the tab switch, and fits the window to the shown tab
// keeping its top-right corner. Its engine object calls it back through the
// bridge when the selection, the project or the current frame changes.
class PropertyBarController : public KivoWindowController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PropertyBarController(QObject* parent = nullptr);
    ~PropertyBarController() override;

    void setDocument(ShellDocument* document) override;
    void putWindowFront(QObject* sender, bool display) override;

    PropertyBarWindow* barWindow();
    int tabGroup() const { return m_tabDlgGroup; }
    bool listeningOff() const { return m_listeningOff; }
    bool resizesWithAnimation() const { return m_resizeWithAnimation; }
    // The frame the last fitting computed, in the window's geometry.
    QRect lastFittedFrame() const { return m_newFrame; }

    void update();
    void refreshCurrentFrame();
    void displayTabGroup(int group);
    void onTabSwitchToItemAtIndex(int index);
    // The animation of the last fitting, while it runs.
    QPropertyAnimation* runningAnimation() const { return m_animation; }
    // Ends a running fitting at its frame and puts the tab back into its
    // item.
    void finishAnimation();

protected:
    void windowDidLoad() override;

private:
    void setWorkingDoc(ShellDocument* document);
    void handAnimationSetToTabs();
    void refreshTabViewItem(int item);
    void updateSizeAndSelectTabViewItem(int item);
    void fitWithoutAnimation();
    void onChangeKivoMode(const std::string& mode);

    int m_tabDlgGroup = 0;
    QSize m_diffSize;
    QRect m_newFrame;
    bool m_resizeWithAnimation = false;
    CAnimationSetObj* m_animationSet = nullptr;
    CCorvaneDocImp* m_attachedDoc = nullptr;
    PropertyBarImpl* m_propertyBarImpl = nullptr;
    bool m_listeningOff = false;
    QPointer<QPropertyAnimation> m_animation;
    int m_restoreItem = 0;
    QPointer<QWidget> m_restoreView;
    std::uint64_t m_modeObserver = 0;
};

// Registers the controller and its window under the names the window list
// gives them.
void PropertyBarController_register();
