#pragma once

#include "Shell/DialogController.h"

#include <memory>
#include <string>

class CUI_ColorViewImp;
class QLineEdit;

// Asks for a new name of the current palette or of its current flavour,
// refusing an empty name and one that another palette (or flavour) has.
class CUI_RenameController : public DialogController {
    Q_OBJECT
public:
    static std::unique_ptr<CUI_RenameController> newWithName(const std::string& name, bool renamePalette,
                                                             const CUI_ColorViewImp* colorViewImp,
                                                             QWidget* parent = nullptr);

    std::string newName() const;
    QLineEdit* nameField() const { return m_newName; }

public slots:
    void onOK() override;

private:
    CUI_RenameController(const std::string& name, bool renamePalette, const CUI_ColorViewImp* colorViewImp,
                         QWidget* parent);
    bool nameInUse(const std::string& name) const;

    QLineEdit* m_newName;
    std::string m_oldName;
    const CUI_ColorViewImp* m_colorViewImp;
    bool m_renamePalette;
};
