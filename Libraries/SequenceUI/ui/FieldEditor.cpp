#include "FieldEditor.h"

#include <QLineEdit>
#include <QWidget>

QLineEdit* FieldEditor_fieldEditor(const QWidget* window)
{
    if (!window)
        return nullptr;
    // An editor that has been closed is hidden at once but deleted only
    // later: it is not the one in use.
    const auto editors = window->findChildren<QLineEdit*>(QString::fromLatin1(kFieldEditorName));
    for (QLineEdit* editor : editors) {
        if (!editor->isHidden())
            return editor;
    }
    return nullptr;
}
