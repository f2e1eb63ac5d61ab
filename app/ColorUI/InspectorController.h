#pragma once

#include "Shell/KivoWindowController.h"

#include <QWidget>

class CAnimationSetObj;
class CPenStyleEditorView;
class CUI_ColorView;
class QTabWidget;

// The colour inspector's window: the pen page first, the palette page
// second.
class InspectorWindow : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE explicit InspectorWindow(QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    CPenStyleEditorView* penEditor() const { return m_pen; }
    CUI_ColorView* paletteEditor() const { return m_palette; }
    void setWorkingDoc(CAnimationSetObj* set);
    void changeDocument(CAnimationSetObj* set);
    // Commits the field being edited, as the window stops being the key
    // window.
    void endEditing();

protected:
    void changeEvent(QEvent* event) override;

private:
    QTabWidget* m_tabs;
    CPenStyleEditorView* m_pen;
    CUI_ColorView* m_palette;
};

// Drives the colour inspector of the window list; its window is loaded at
// once so that the current pen and colour are followed from the start.
class InspectorController : public KivoWindowController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit InspectorController(QObject* parent = nullptr);

    void setDocument(ShellDocument* document) override;
    void adoptNamedState(const PlistValue::Dictionary& state) override;
    InspectorWindow* inspector();

protected:
    void windowDidLoad() override;
    void documentDidBorn(ShellDocument* document) override;
    void documentDidDie(ShellDocument* document) override;
};

void InspectorController_register();
