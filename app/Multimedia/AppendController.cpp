#include "Multimedia/AppendController.h"

#include "FilePanels/FileExchangeEnabler.h"

#include <QComboBox>

NSSavePanelRef AppendController::savePanel()
{
    if (!m_savePanel)
        m_savePanel = NSSavePanel_sharedOpenPanel();
    return m_savePanel;
}

std::optional<std::string> AppendController::runSelf()
{
    NSSavePanel_setRequiredFileType(savePanel(), std::nullopt);
    return FileExchangeEnabler::pathFromOpenPanel(savePanel(), FileExchangeEnabler::kQuickTimeMovie, std::nullopt,
                                                  false);
}

void AppendController::setExportFormatVariant(QComboBox* sender)
{
    if (sender->currentText().toStdString() == exportFormatName())
        return;
    ExportController::setExportFormatVariant(sender);
    NSSavePanel_reloadListing(savePanel());
}
