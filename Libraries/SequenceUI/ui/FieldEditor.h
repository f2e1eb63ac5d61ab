#pragma once

class QLineEdit;
class QWidget;

// The name editor that the window has open, or null; never makes one.
QLineEdit* FieldEditor_fieldEditor(const QWidget* window);

// The object name by which the window's name editor is found.
inline constexpr const char* kFieldEditorName = "SQ_FieldEditor";
