#pragma once

#include "Shell/DialogController.h"

#include <QPointer>
#include <QMessageBox>

class CAnimationSetObj;
class QComboBox;
class QLineEdit;

// The small modal dialog that adds a key point to the selected peg's motion
// path at a typed frame. The document edit checks the frame; the dialog
// closes when the point was added and otherwise tells why, keeping what
// was typed.
class AddPointDialogController : public DialogController {
    Q_OBJECT
public:
    // `startFrame` is shown in the frame field (1-based, absolute).
    AddPointDialogController(int32_t startFrame, CAnimationSetObj* set, QWidget* parent = nullptr);

    QLineEdit* frameField() const { return m_frameField; }
    QComboBox* typeField() const { return m_typeField; }
    QMessageBox* alert() const { return m_alert; }

public slots:
    void onOK() override;

private:
    void showAlert(const char* titleKey, const char* messageKey);

    QLineEdit* m_frameField;
    QComboBox* m_typeField;
    CAnimationSetObj* m_set;
    QPointer<QMessageBox> m_alert;
};
