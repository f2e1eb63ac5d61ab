#pragma once

#include "Shell/DialogController.h"

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// The new-project dialog: the project's name (given the extension "zvpd")
// and the folder it is created in. OK is accepted only for a name and place
// where the project folder can be created; an existing project there is
// replaced only after the user agreed and when it can be removed whole.
class NewAnimationSetDialogController : public DialogController {
    Q_OBJECT
public:
    explicit NewAnimationSetDialogController(QWidget* parent = nullptr);

    // 1 when confirmed, 0 when cancelled.
    int run();

    std::string animationSetName() const;
    void setAnimationSetName(const std::string& name);
    const std::string& projectLocation() const { return m_projectFolderPath; }
    void setProjectLocation(const std::string& path);
    static std::string defaultProjectLocation();
    static void setDefaultProjectLocation(const std::string& path);

    QLineEdit* nameField() const { return m_name; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

public slots:
    void onOK() override;
    void onChoose();
    void onSetAsDefault();

protected:
    // Each time the dialog becomes active, typing goes to the name.
    bool event(QEvent* event) override;

private:
    void refuse(const std::string& messageKey, const std::string& argument);

    QLineEdit* m_name = nullptr;
    QLabel* m_projectFolder = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    std::string m_projectFolderPath;
};
