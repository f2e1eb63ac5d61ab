#include "Shell/QtMessagePanel.h"

#include "Shell/ZVApplication.h"

#include "Document/StorageAlertPanel.h"
#include "Interface/MessagePanel.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

int QtMessagePanel_run(const MessagePanelRequest& request)
{
    QPointer<QWidget> previous = QApplication::activeWindow();
    ZVApplication* application = ZVApplication::shared();
    // No parent: a window closed while the panel runs (the program ending)
    // must not take the panel with it.
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setObjectName("messagePanel");
    box.setWindowTitle(QString::fromStdString(request.title));
    box.setText(QString::fromStdString(request.title));
    // Plain text: a message is shown as it stands.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QString::fromStdString(request.message));
    box.setIcon(request.style == kMessagePanelCritical       ? QMessageBox::Critical
                : request.style == kMessagePanelInformational ? QMessageBox::Information
                                                              : QMessageBox::Warning);
    const QString defaultText =
        request.defaultButton.empty() ? QStringLiteral("OK") : QString::fromStdString(request.defaultButton);
    QPushButton* defaultButton = box.addButton(defaultText, QMessageBox::AcceptRole);
    defaultButton->setObjectName("defaultButton");
    QPushButton* alternate = nullptr;
    QPushButton* other = nullptr;
    if (!request.alternateButton.empty()) {
        alternate = box.addButton(QString::fromStdString(request.alternateButton), QMessageBox::DestructiveRole);
        alternate->setObjectName("alternateButton");
    }
    if (!request.otherButton.empty()) {
        other = box.addButton(QString::fromStdString(request.otherButton), QMessageBox::RejectRole);
        other->setObjectName("otherButton");
    }
    box.setDefaultButton(defaultButton);
    if (application)
        application->simulateEnteringModalMode();
    box.exec();
    // Keys go back to the window the panel came over (without a window
    // manager nobody else gives it the focus back); when that one is gone
    // (a file panel that closed before the alert), to the main window.
    if (!previous && application && application->mainWindow() && application->mainWindow()->isVisible())
        previous = application->mainWindow();
    if (previous)
        previous->activateWindow();
    if (application) {
        application->simulateExitingModalMode();
        // Items refused while the panel ran are enabled again at once.
        application->updateWindows();
    }
    if (box.clickedButton() == defaultButton)
        return 1;
    if (alternate && box.clickedButton() == alternate)
        return 0;
    return other ? -1 : (alternate ? 0 : 1);
}

void QtMessagePanel_install()
{
    MessagePanel_SetPresenter(QtMessagePanel_run);
    StorageAlertPanel_install();
}
