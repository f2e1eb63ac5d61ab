#pragma once

#include "Shell/KivoWindowController.h"

class BaseCanvasView;

// Drives the drawing window: binds its canvas view to the open document and
// keeps the view's zoom, rotation and centre in the document under the
// controller's internal name, so that they survive mode switches and
// rebuilt windows while the same document stays open.
class DrawingViewController : public KivoWindowController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DrawingViewController(QObject* parent = nullptr);

    void setDocument(ShellDocument* document) override;
    // The window's canvas view (null before the window is made).
    BaseCanvasView* drawingView() const;
    __CCanvasViewOpaqueType* attachedEngineView() const override;

    QString windowTitleForDocumentDisplayName(const QString& displayName) const override;
    // The drawing window (and each scene view) is a main window of its mode:
    // its title names the project and shows its unsaved changes.
    bool showsDocumentEdited() const override { return true; }
    bool isToolbarSupported() const override { return true; }
    std::optional<std::string> toolbarDictionaryName() const override { return "DrawingModeWindow"; }
    std::optional<std::string> toolbarIdentifier() const override { return "ZVDDrawingView Toolbar Identifier"; }

protected:
    void windowDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
