#pragma once

#include "Shell/DialogController.h"

#include <memory>
#include <string>

class QLineEdit;

// Asks for a drawing's new name. The name makes the drawing's file beside
// its element's name, so it must stay one component of a path.
class RenameCellController : public DialogController {
    Q_OBJECT
public:
    // `elementName` is the name of the drawing's element, which begins the
    // drawing's file name.
    static std::unique_ptr<RenameCellController> newWithName(const std::string& name,
                                                            const std::string& elementName = {},
                                                            QWidget* parent = nullptr);

    std::string newName() const;
    QLineEdit* nameField() const { return m_newNameField; }

public slots:
    void onOK() override;

private:
    RenameCellController(const std::string& name, const std::string& elementName, QWidget* parent);

    QLineEdit* m_newNameField = nullptr;
    std::string m_elementName;
};
