/*
 * Builds the note dialog: a plain-text editor inside a frameless scroll view that carries the
 * notes' help tag, above the shared OK and Cancel row. newWithAnnotation focuses the editor and
 * loads the text fully selected, so the first keystroke replaces the old note.
 */
#include "DopeSheet/Dialogs/AnnotationController.h"

#include "DopeSheet/Dialogs/DopeSheetDialogParts.h"

#include "Shell/KivoHelpManager.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

AnnotationScrollView::AnnotationScrollView(QWidget* parent) : QScrollArea(parent)
{
    setObjectName("annotationScrollView");
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    ContextHelp_setTag(this, kHelpTag);
}

AnnotationController::AnnotationController(QWidget* parent) : DialogController("DS_Annotation", parent)
{
    setWindowTitle(tr("Note"));
    m_scrollView = new AnnotationScrollView(this);
    // The text scrolls inside the frame that carries the help page.
    m_annotation = new QPlainTextEdit();
    m_annotation->setObjectName("annotation");
    // Tab moves focus on to the buttons instead of inserting a tab character into the note.
    m_annotation->setTabChangesFocus(true);
    m_scrollView->setWidget(m_annotation);
    m_scrollView->setMinimumSize(320, 160);
    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives the scroll view any extra height when the dialog grows.
    layout->addWidget(m_scrollView, 1);
    DopeSheetDialog_addButtons(this, layout);
}

std::unique_ptr<AnnotationController> AnnotationController::newWithAnnotation(const std::string& text,
                                                                             QWidget* parent)
{
    std::unique_ptr<AnnotationController> dialog(new AnnotationController(parent));
    dialog->m_annotation->setFocus();
    dialog->setAnnotation(text);
    return dialog;
}

void AnnotationController::setAnnotation(const std::string& text)
{
    m_annotation->setPlainText(QString::fromStdString(text));
    m_annotation->selectAll();
}

std::string AnnotationController::annotation() const { return m_annotation->toPlainText().toStdString(); }
