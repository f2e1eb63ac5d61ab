/*
 * Keeps one colour dialog for the whole program, made on first use, together with the object now
 * using it and an optional accessory widget appended to its layout. The globals are QPointers,
 * which turn null when their object is deleted, so a deleted dialog is simply made again on the
 * next request. Changing the owner drops the previous owner's accessory. The notifier is made once
 * and kept, and emits closing when the dialog gets a close event or finishes.
 */
#include "Shell/Preferences/SharedColorPanel.h"

#include "Shell/Preferences/SharedColorPanelNotifier.h"

#include "Bundle/NSBundleRef.h"

#include <QColorDialog>
#include <QEvent>
#include <QLayout>
#include <QPointer>

namespace {
QPointer<QColorDialog> g_sharedColorPanel;
QPointer<QObject> g_sharedColorPanelOwner;
QPointer<QWidget> g_sharedColorPanelAccessory;

SharedColorPanelNotifier& SharedColorPanelTheNotifier()
{
    static auto* notifier = new SharedColorPanelNotifier;
    return *notifier;
}
} // namespace

bool SharedColorPanelNotifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == g_sharedColorPanel && event->type() == QEvent::Close)
        emit closing();
    // Returning false lets the close go ahead; the filter only watches.
    return false;
}

QColorDialog* SharedColorPanel_dialog()
{
    if (!g_sharedColorPanel) {
        g_sharedColorPanel = new QColorDialog;
        // The toolkit's own picker: a native one could not hold the
        // accessory, nor report the colour while the user drags.
        g_sharedColorPanel->setOption(QColorDialog::DontUseNativeDialog);
        g_sharedColorPanel->setOption(QColorDialog::ShowAlphaChannel);
        g_sharedColorPanel->setOption(QColorDialog::NoButtons);
        g_sharedColorPanel->setAttribute(Qt::WA_QuitOnClose, false);
        g_sharedColorPanel->installEventFilter(&SharedColorPanelTheNotifier());
        QObject::connect(g_sharedColorPanel, &QDialog::finished, &SharedColorPanelTheNotifier(),
                         [] { emit SharedColorPanelTheNotifier().closing(); });
        // The program's own title, not the toolkit's.
        const std::string title = NSBundle_localizedString("ColorPicker");
        // When the lookup gives back the key unchanged, the title is left empty.
        g_sharedColorPanel->setWindowTitle(title == "ColorPicker" ? QString() : QString::fromStdString(title));
    }
    return g_sharedColorPanel;
}

QObject* SharedColorPanel_owner()
{
    return g_sharedColorPanelOwner;
}

void SharedColorPanel_setOwner(QObject* owner)
{
    // A new owner never inherits the previous owner's accessory; setting the same owner again
    // keeps it.
    if (owner != g_sharedColorPanelOwner)
        SharedColorPanel_setAccessoryView(nullptr);
    g_sharedColorPanelOwner = owner;
}

void SharedColorPanel_setAccessoryView(QWidget* accessory)
{
    if (accessory == g_sharedColorPanelAccessory)
        return;
    QColorDialog* panel = SharedColorPanel_dialog();
    if (QWidget* old = g_sharedColorPanelAccessory) {
        panel->layout()->removeWidget(old);
        old->hide();
        // The old accessory is unparented and hidden, not deleted. The dialog no longer owns it,
        // so it stays with whoever made it.
        old->setParent(nullptr);
    }
    g_sharedColorPanelAccessory = accessory;
    if (accessory) {
        // Adding the accessory to the layout reparents it to the dialog.
        panel->layout()->addWidget(accessory);
        accessory->show();
    }
}

QWidget* SharedColorPanel_accessoryView()
{
    return g_sharedColorPanelAccessory;
}

SharedColorPanelNotifier* SharedColorPanel_notifier()
{
    return &SharedColorPanelTheNotifier();
}
