#pragma once

#include "Shell/CCorvaneApp.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

// What full screen changed, kept to put everything back: per registered
// controller (in registry order) its window, that window's level and
// whether it counted as shown; for the controllers whose content moved into
// a borderless root window, that window and the content's focus.
struct CCorvaneApp::FullScreenRecord {
    struct Entry {
        std::string internalName;
        QPointer<QWidget> oldWindow;
        bool stayedOnTop = false;
        bool visible = false;
        std::unique_ptr<QWidget> rootWindow;
        QPointer<QWidget> content;
        QPointer<QWidget> firstResponder;
    };
    std::vector<Entry> entries;
    std::vector<QPointer<QWidget>> hiddenMenuBars;
};
