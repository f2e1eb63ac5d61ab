#pragma once

#include "Multimedia/ExportDelegate.h"

#include "Export/Appender.h"

#include <functional>

// The append dialog's delegate: one format, the iMovie project appender;
// the panel lists only project files; the chosen project is checked for
// its version and extended, or, when it is gone, written anew.
class AppendDelegate : public ExportDelegate {
public:
    void reloadExportFormats(ExportController& controller) override;
    void exportControllerWillShow(ExportController& controller) override;
    int32_t doExport(ExportController& controller) override;
    std::optional<bool> panelShouldShowFilename(ExportController& controller, const std::string& path) override;
    std::optional<std::string> panelUserEnteredFilename(ExportController& controller, const std::string& path,
                                                        bool confirmed) override
    {
        return path;
    }
    Exporter* exporter() override { return m_appender ? m_appender->exporter() : nullptr; }
    Appender* appender() const { return m_appender.get(); }

protected:
    void createExporterNamed(const std::string& title) override;

private:
    std::unique_ptr<Appender> m_appender;
    std::string m_appenderTitle;
};

// A stored call that makes a new iMovie appender.
std::function<std::unique_ptr<Appender>()> iMovieProjectAppenderCreationInvocation();

// The File menu's Append to iMovie Project command.
void AppendDelegate_runAppendCommand();
