/*
 * Runs a QDialog either inside the application's modal loop or through exec, and records the code
 * that ended it. The window geometry is stored in the user defaults under a key built from the
 * dialog's name. OK first checks every line edit, and closing the window counts as Cancel.
 */
#include "Shell/DialogController.h"

#include "Shell/KivoHelpManager.h"

#include "Shell/ZVApplication.h"

#include "Defaults/NSUserDefaultsRef.h"

#include "QtWindowGeometry.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>

#include <sstream>

namespace {

std::string FrameKey(const std::string& name) { return "NSWindow Frame " + name; }

} // namespace

DialogController::DialogController(const std::string& name, QWidget* parent)
    : QDialog(parent), m_name(name)
{
    setModal(true);
}

int DialogController::runModal()
{
    restoreFrame();
    // A run that ends without stopModal, such as Escape through QDialog::reject, answers Cancel.
    m_code = kCancel;
    if (ZVApplication* application = ZVApplication::shared())
        m_code = application->runModalForWindow(this);
    else
        exec();
    saveFrame();
    hide();
    if (ZVApplication* application = ZVApplication::shared())
        application->updateWindows();
    return m_code;
}

void DialogController::stopModal(int code)
{
    // Recorded first, because on the exec path runModal ignores exec's result and answers this.
    m_code = code;
    if (ZVApplication* application = ZVApplication::shared(); application && application->inRunModalForWindow())
        application->stopModalWithCode(code);
    else
        done(code);
}

bool DialogController::endEditing()
{
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        // findChildren searches all descendants; a field without a validator or mask always
        // accepts.
        if (!field->hasAcceptableInput())
            return false;
    }
    return true;
}

void DialogController::onOK()
{
    if (endEditing())
        stopModal(kOK);
    else
        QApplication::beep();
}

void DialogController::onCancel() { stopModal(kCancel); }

void DialogController::closeEvent(QCloseEvent* event)
{
    // Ignored so the window does not close on its own; onCancel ends the run instead.
    event->ignore();
    onCancel();
}

void DialogController::restoreFrame()
{
    const std::optional<PlistValue> frame = NSUserDefaultsRef::standardUserDefaults().objectForKey(FrameKey(m_name));
    const std::string* text = frame ? frame->AsString() : nullptr;
    if (!text) {
        adjustSize();
        return;
    }
    // A stored text that does not read leaves the current geometry.
    if (const std::optional<QRect> stored = QtWindowGeometry::rectFromText(*text))
        QtWindowGeometry::placeClient(this, *stored);
}

void DialogController::saveFrame() const
{
    const QRect frame = geometry();
    std::ostringstream out;
    // Example: "120 80 400 300" for x 120, y 80, 400 wide and 300 high.
    out << frame.x() << ' ' << frame.y() << ' ' << frame.width() << ' ' << frame.height();
    NSUserDefaultsRef::standardUserDefaults().setObject(PlistValue(out.str()), FrameKey(m_name));
}

void DialogController::onHelp()
{
    KivoHelpManager::shared().activateContextHelpMode();
}
