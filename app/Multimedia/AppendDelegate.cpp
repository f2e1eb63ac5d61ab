/*
 * Drives the append command: the delegate registers one format title, makes the appender when that
 * title is chosen, sets up the open panel, filters its listing through the appender's exporter and
 * performs the append. doExport either extends an existing project, after a version check the user
 * may override, or writes a new file when the path no longer exists.
 */
#include "Multimedia/AppendDelegate.h"

#include "Multimedia/AppendController.h"
#include "Multimedia/PlaybackController.h"

#include "Export/ExportRun.h"
#include "Export/ExportScratch.h"
#include "Export/ExportTexts.h"

#include "Interface/MessagePanel.h"
#include "Shell/UT_ShellHooks.h"

#include <filesystem>

std::function<std::unique_ptr<Appender>()> iMovieProjectAppenderCreationInvocation()
{
    return [] { return Appender::newiMovieAppender(); };
}

void AppendDelegate::reloadExportFormats(ExportController&)
{
    // The factory returns no exporter: the title only has to be found later by
    // createExporterNamed.
    m_registry.clear();
    // The registry's entry only names the format; the appender is made here.
    m_registry.add(Export_text("ExportFormatiMovie"), [] { return std::unique_ptr<Exporter>(); });
}

void AppendDelegate::createExporterNamed(const std::string& title)
{
    // Same title with an appender in place: nothing is rebuilt. An unknown title leaves no
    // appender, so doExport then reports failure.
    if (m_appender && title == m_appenderTitle)
        return;
    m_appender.reset();
    m_appenderTitle = title;
    if (m_registry.factoryForName(title))
        m_appender = iMovieProjectAppenderCreationInvocation()();
}

void AppendDelegate::exportControllerWillShow(ExportController& controller)
{
    NSSavePanelRef panel = controller.savePanel();
    // Outside scene planning the range is always forced to the current scene.
    if (UT_Shell_currentMode() != kUT_ScenePlanningMode) {
        controller.setExportRange(kExportCurrentScene);
        // The exporter heard the range the menu had before: it must not
        // export a full movie that the menu no longer shows.
        if (exporter())
            exporter()->setExportRangeVariant(kExportCurrentScene);
    }
    NSSavePanel_setTitle(panel, Export_text("AppendPanelTitle"));
    NSSavePanel_setPrompt(panel, Export_mainText("ChoosePrompt"));
    NSSavePanel_setAllowsMultipleSelection(panel, false);
    NSSavePanel_setCanChooseFiles(panel, true);
    NSSavePanel_setCanChooseDirectories(panel, false);
}

std::optional<bool> AppendDelegate::panelShouldShowFilename(ExportController&, const std::string& path)
{
    // Without an exporter no file is listed.
    return exporter() && exporter()->isValidTypeOfFile(path);
}

int32_t AppendDelegate::doExport(ExportController& controller)
{
    const std::string& path = controller.path();
    PlaybackController::closeCurrentPlaybackController();
    Exporter* current = exporter();
    // Results: 0 failed (the failure is shown), -1 cancelled at the version warning, otherwise the
    // writer's result.
    if (!m_appender || !current) {
        ExportRun_showFailure();
        return 0;
    }
    current->setExtensionIsHidden(controller.extensionHidden());
    std::error_code error;
    int32_t result = 1;
    // A filesystem error reads as a missing project, which takes the write-anew path.
    if (std::filesystem::exists(path, error)) {
        // Trace: an existing project of the wrong version and an answer other than 1 give -1, so
        // nothing is written and no failure is shown.
        if (!m_appender->checkVersion(path) &&
            MessagePanel_run({kMessagePanelPlain, Export_text("IncorrectIMovieProjectVersionTitle"),
                              Export_text("IncorrectIMovieProjectVersion"), Export_mainText("AppendButton"),
                              Export_mainText("CancelButton"), ""}) != 1)
            result = -1;
        if (result == 1)
            result = m_appender->writeToFile(path, &m_report);
        if (result == 0)
            ExportRun_showFailure();
        return result;
    }
    // The project is gone: a new one is written in its place.
    return ExportRun_write(current, path, &m_report);
}

void AppendDelegate_runAppendCommand()
{
    AppendController controller;
    AppendDelegate delegate;
    controller.setDelegate(&delegate);
    controller.run();
}
