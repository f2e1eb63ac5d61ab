/*
 * Builds the placeholder main window with a centred no-project message, an initial size and its
 * own context-help tag.
 */
#include "Shell/OffModeWindow.h"

#include "Shell/KivoHelpManager.h"

#include <QLabel>

OffModeWindow::OffModeWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Quenlo");
    auto* label = new QLabel(tr("No project is open."), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(640, 400);
    ContextHelp_setTag(this, -90);
}
