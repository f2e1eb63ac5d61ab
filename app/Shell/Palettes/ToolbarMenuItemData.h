#pragma once

#include <QPixmap>
#include <QString>

#include <string>

class NSResponder;

// One entry of a popup button's group: everything the button takes over
// when the entry becomes its tool. Each menu item of the group holds one.
struct ToolbarMenuItemData {
    QPixmap image;
    QPixmap alternateImage;
    QPixmap disabledImage;
    QString toolTip;
    std::string action;
    // Not owned; null sends the action down the responder chain.
    NSResponder* target = nullptr;
    int contextHelpTag = 0;
};
