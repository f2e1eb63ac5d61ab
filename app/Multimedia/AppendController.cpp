/*
 * Shows the export dialog's panel as an open panel onto existing projects, and rebuilds the
 * appender only when the chosen format title changes.
 */
#include "Multimedia/AppendController.h"

#include "Export/ExportTexts.h"
#include "FilePanels/FileExchangeEnabler.h"

#include <QComboBox>

NSSavePanelRef AppendController::savePanel()
{
    // Fetched once and kept; later calls return the same panel.
    if (!m_savePanel)
        m_savePanel = NSSavePanel_sharedOpenPanel();
    return m_savePanel;
}

std::optional<std::string> AppendController::runSelf()
{
    NSSavePanel_setRequiredFileType(savePanel(), std::nullopt);
    // Only projects are offered: the movie kind's own types would hide them.
    const std::vector<std::string> projects = {Export_text("ExportFormatiMovieExtension")};
    return FileExchangeEnabler::pathFromOpenPanel(savePanel(), FileExchangeEnabler::kQuickTimeMovie, projects,
                                                  false);
}

void AppendController::setExportFormatVariant(QComboBox* sender)
{
    // Choosing the title already in use keeps the current appender and listing.
    if (sender->currentText().toStdString() == exportFormatName())
        return;
    ExportController::setExportFormatVariant(sender);
    NSSavePanel_reloadListing(savePanel());
}
