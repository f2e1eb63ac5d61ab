/*
 * Sets up the colour inspector: a window holding the pen and palette pages in tabs, and a
 * controller that hands the current project's animation set down to both pages. Setting the
 * document gives both pages the working set, while a document being born or dying only swaps the
 * palette page's document. A line edit being typed in inside the window is committed when the
 * window stops being active. Without a stored visibility the window starts hidden, and both
 * classes are registered by name so they can be created from their names.
 */
#include "ColorUI/InspectorController.h"

#include "ColorUI/CPenStyleEditorView.h"
#include "ColorUI/CUI_ColorView.h"

#include "Document/CCorvaneDocImp.h"
#include "Shell/CCorvaneDoc.h"
#include "Shell/ClassRegistry.h"
#include "Shell/ShellAssertion.h"
#include "String/UT_String.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <typeinfo>

namespace {

QString InspectorText(const char* key)
{
    return QString::fromUtf8(UT_String::Localized(key, "ColorUI").c_str());
}

// Null for a null document, for a document that is not a CCorvaneDoc, and for one without an
// implementation; the pages get null in each of these cases.
CAnimationSetObj* DocumentSet(ShellDocument* document)
{
    auto* doc = dynamic_cast<CCorvaneDoc*>(document);
    return doc && doc->docImp() ? doc->docImp()->GetAnimationSet() : nullptr;
}

}

InspectorWindow::InspectorWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName("InspectorWindow");
    setWindowTitle(InspectorText("CUI_InspectorTitle"));
    m_tabs = new QTabWidget(this);
    m_pen = new CPenStyleEditorView;
    m_palette = new CUI_ColorView;
    m_tabs->addTab(m_pen, InspectorText("CUI_Pen"));
    m_tabs->addTab(m_palette, InspectorText("CUI_PaletteTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tabs);
    resize(300, 420);
}

void InspectorWindow::setWorkingDoc(CAnimationSetObj* set)
{
    m_pen->setWorkingDoc(set);
    m_palette->setWorkingDoc(set);
}

void InspectorWindow::changeDocument(CAnimationSetObj* set)
{
    m_palette->changeDocument(set);
}

void InspectorWindow::endEditing()
{
    // Only a focused QLineEdit inside this window is affected; its editingFinished is emitted by
    // hand so whatever is connected to it takes the typed text.
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()); field && isAncestorOf(field))
        emit field->editingFinished();
}

void InspectorWindow::changeEvent(QEvent* event)
{
    // The commit happens on losing activation only, before the base class sees the event.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        endEditing();
    QWidget::changeEvent(event);
}

InspectorController::InspectorController(QObject* parent) : KivoWindowController(parent) {}

InspectorWindow* InspectorController::inspector()
{
    return dynamic_cast<InspectorWindow*>(window());
}

void InspectorController::windowDidLoad()
{
    // The Qt::Tool flag is set before the base class finishes loading, so the inspector is shown
    // as a tool window.
    window()->setWindowFlag(Qt::Tool, true);
    KivoWindowController::windowDidLoad();
}

void InspectorController::setDocument(ShellDocument* document)
{
    // The pages edit a project's palettes and pens: any other kind of
    // document is the caller's mistake.
    ShellAssertParameter(!document || typeid(*document) == typeid(CCorvaneDoc),
                         "!document || [document class] == [CCorvaneDoc class]");
    KivoWindowController::setDocument(document);
    if (InspectorWindow* w = inspector())
        w->setWorkingDoc(DocumentSet(document));
}

void InspectorController::adoptNamedState(const PlistValue::Dictionary& state)
{
    // Without a stored visibility the inspector starts hidden: the user opens
    // it from the Window menu.
    if (state.find("visible") == state.end() && state.find("modes") == state.end()) {
        // A visible or a modes key counts as stored state; otherwise a copy with visible set to NO
        // is passed on, leaving the caller's dictionary as it was given.
        PlistValue::Dictionary hidden = state;
        hidden["visible"] = "NO";
        KivoWindowController::adoptNamedState(hidden);
        return;
    }
    KivoWindowController::adoptNamedState(state);
}

void InspectorController::documentDidBorn(ShellDocument* document)
{
    if (InspectorWindow* w = inspector())
        w->changeDocument(DocumentSet(document));
}

void InspectorController::documentDidDie(ShellDocument*)
{
    if (InspectorWindow* w = inspector())
        w->changeDocument(nullptr);
}

void InspectorController_register()
{
    ClassRegistry_add<InspectorController>("InspectorController");
    ClassRegistry_add<InspectorWindow>("InspectorWindow");
}
