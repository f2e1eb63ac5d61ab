#pragma once

#include <QString>

#include <vector>

class KivoWindowController;

// The document as the window controllers see it: it holds the controllers
// attached to it and shows their windows. The project document derives
// from it.
class ShellDocument {
public:
    virtual ~ShellDocument();

    // Attaches the controller (which then answers this document).
    void addWindowController(KivoWindowController* controller);
    // Detaches it (its document becomes null).
    void removeWindowController(KivoWindowController* controller);
    const std::vector<KivoWindowController*>& windowControllers() const { return m_windowControllers; }

    virtual QString displayName() const = 0;
    // The path of the document's file, empty while it has none.
    virtual QString fileName() const { return {}; }
    virtual bool isDocumentEdited() const { return false; }
    // Puts the edited mark of every attached window in step with
    // isDocumentEdited().
    void synchronizeWindowsEditedMark();
    // Shows the windows of the attached controllers.
    virtual void showWindows();
    // Closes the document and detaches its controllers.
    virtual void close();

private:
    std::vector<KivoWindowController*> m_windowControllers;
};
