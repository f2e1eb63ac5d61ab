#pragma once

#include "QtToolbar.h"

// The toolbar that toolbar dictionaries name: it validates its visible
// items only on "ToolbarUpdateNotification" from the application, and not
// at all while it or its window is hidden.
class ZVDToolbar : public QtToolbar {
public:
    explicit ZVDToolbar(std::string identifier = {});
    ~ZVDToolbar() override;

    void updateVisibleItems();
    void validateVisibleItems() override;

private:
    bool m_needsInvalidate = false;
};
