/*
 * Declares the element-rename dialog, which is created only through newWithName and read through
 * newName() after OK.
 */
#pragma once

#include "Shell/DialogController.h"

#include <memory>
#include <string>

class QLineEdit;

// Asks for an element's new name, one its files can carry.
class RenameElementController : public DialogController {
    Q_OBJECT
public:
    // title becomes the window title as given; the constructor sets no title of its own.
    static std::unique_ptr<RenameElementController> newWithName(const std::string& name, const std::string& title,
                                                               QWidget* parent = nullptr);

    std::string newName() const;
    QLineEdit* nameField() const { return m_newNameField; }

public slots:
    void onOK() override;

private:
    explicit RenameElementController(QWidget* parent);

    QLineEdit* m_newNameField = nullptr;
};
