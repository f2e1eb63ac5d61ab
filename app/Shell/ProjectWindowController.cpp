/*
 * Shows the document's display name in the project window after either a document change or the
 * window's loading, since either may come first; before loading nothing is written.
 */
#include "Shell/ProjectWindowController.h"

#include "Shell/ProjectWindow.h"
#include "Shell/ShellDocument.h"

void ProjectWindowController::setDocument(ShellDocument* document)
{
    KivoWindowController::setDocument(document);
    showProjectName();
}

void ProjectWindowController::windowDidLoad()
{
    KivoWindowController::windowDidLoad();
    showProjectName();
}

void ProjectWindowController::showProjectName()
{
    if (!isWindowLoaded())
        return;
    // A window of another class is left alone, and no document shows an empty name.
    if (auto* projectWindow = qobject_cast<ProjectWindow*>(window()))
        projectWindow->setProjectName(document() ? document()->displayName() : QString());
}
