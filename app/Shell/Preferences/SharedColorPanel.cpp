#include "Shell/Preferences/SharedColorPanel.h"

#include "Bundle/NSBundleRef.h"

#include <QColorDialog>
#include <QPointer>

namespace {
QPointer<QColorDialog> g_sharedColorPanel;
QPointer<QObject> g_sharedColorPanelOwner;
} // namespace

QColorDialog* SharedColorPanel_dialog()
{
    if (!g_sharedColorPanel) {
        g_sharedColorPanel = new QColorDialog;
        g_sharedColorPanel->setOption(QColorDialog::ShowAlphaChannel);
        g_sharedColorPanel->setOption(QColorDialog::NoButtons);
        g_sharedColorPanel->setAttribute(Qt::WA_QuitOnClose, false);
        // The program's own title, not the toolkit's.
        const std::string title = NSBundle_localizedString("ColorPicker");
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
    g_sharedColorPanelOwner = owner;
}
