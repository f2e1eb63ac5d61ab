#pragma once

#include "Shell/KivoWindowController.h"

// Drives the project's main window: it names the open project.
class ProjectWindowController : public KivoWindowController {
    Q_OBJECT
public:
    using KivoWindowController::KivoWindowController;
    void setDocument(ShellDocument* document) override;

protected:
    void windowDidLoad() override;

private:
    void showProjectName();
};
