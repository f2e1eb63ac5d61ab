#include "Export/ExportRun.h"

#include "Export/ExportScratch.h"
#include "Export/ExportTexts.h"

#include "Interface/MessagePanel.h"

int32_t ExportRun_write(Exporter* exporter, const std::string& path, ExportReport* report)
{
    int32_t result = exporter ? exporter->writeToFile(path, report) : 0;
    if (result == 1 && exporter && !exporter->shouldAppend() && ExportScratch_isEmptyFile(path)) {
        // Nothing was made: there is no movie to play, and saying so is
        // better than a player that finds no file.
        ExportScratch_remove(path);
        result = 0;
    }
    if (result == 0)
        ExportRun_showFailure();
    return result;
}

void ExportRun_showFailure()
{
    MessagePanel_run({kMessagePanelCritical, Export_text("ExportFailedTitle"), Export_text("ExportFailedMessage"),
                      Export_mainText("OKButton"), "", ""});
}
