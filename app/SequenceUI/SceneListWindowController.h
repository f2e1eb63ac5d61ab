#pragma once

#include "Shell/KivoWindowController.h"

class SQ_SceneListController;

// Drives the scene list window of the window list: the open project is
// attached to the list while the window is shown. The list stays closed
// until the user first opens it from the Window menu.
class SceneListWindowController : public KivoWindowController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SceneListWindowController(QObject* parent = nullptr);

    void setDocument(ShellDocument* document) override;
    void adoptNamedState(const PlistValue::Dictionary& state) override;
    // The window's list (made with the window).
    SQ_SceneListController* sceneList();

protected:
    void windowDidLoad() override;
};

// Registers the window and its controller under the names the window list
// gives them.
void SceneListWindowController_register();
