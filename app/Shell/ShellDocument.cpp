/*
 * Keeps the list of attached window controllers and each controller's document pointer in step:
 * adding sets it to this document, removing sets it to null. The destructor detaches whatever is
 * still attached, from the back.
 */
#include "Shell/ShellDocument.h"

#include "Shell/KivoWindowController.h"

#include <algorithm>

ShellDocument::~ShellDocument()
{
    while (!m_windowControllers.empty())
        removeWindowController(m_windowControllers.back());
}

void ShellDocument::addWindowController(KivoWindowController* controller)
{
    // Adding a controller twice is a no-op, so setDocument runs once per attachment.
    if (std::find(m_windowControllers.begin(), m_windowControllers.end(), controller) != m_windowControllers.end())
        return;
    m_windowControllers.push_back(controller);
    controller->setDocument(this);
}

void ShellDocument::removeWindowController(KivoWindowController* controller)
{
    const auto found = std::find(m_windowControllers.begin(), m_windowControllers.end(), controller);
    if (found == m_windowControllers.end())
        return;
    m_windowControllers.erase(found);
    controller->setDocument(nullptr);
}

void ShellDocument::synchronizeWindowsEditedMark()
{
    const bool edited = isDocumentEdited();
    for (KivoWindowController* controller : m_windowControllers)
        controller->setDocumentEdited(edited);
}

void ShellDocument::showWindows()
{
    // A copy is iterated so the list can change during a call without invalidating the loop.
    for (KivoWindowController* controller : std::vector(m_windowControllers))
        controller->showWindow(nullptr);
}

void ShellDocument::close()
{
    // The copy is required here: removeWindowController erases from m_windowControllers inside the
    // loop.
    for (KivoWindowController* controller : std::vector(m_windowControllers)) {
        controller->orderOut(nullptr);
        removeWindowController(controller);
    }
}
