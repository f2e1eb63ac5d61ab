#pragma once

#include "Shell/DialogController.h"

#include <QScrollArea>

#include <memory>
#include <string>

class QPlainTextEdit;

// The note field's frame: its context help is the notes' page.
class AnnotationScrollView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kHelpTag = -27;
    explicit AnnotationScrollView(QWidget* parent = nullptr);
};

// Edits the note of an element or of a cell; any text goes.
class AnnotationController : public DialogController {
    Q_OBJECT
public:
    static std::unique_ptr<AnnotationController> newWithAnnotation(const std::string& text, QWidget* parent = nullptr);

    // Shows the text all selected, so that typing replaces it.
    void setAnnotation(const std::string& text);
    std::string annotation() const;

    QPlainTextEdit* annotationView() const { return m_annotation; }
    AnnotationScrollView* scrollView() const { return m_scrollView; }

private:
    explicit AnnotationController(QWidget* parent);

    AnnotationScrollView* m_scrollView = nullptr;
    QPlainTextEdit* m_annotation = nullptr;
};
