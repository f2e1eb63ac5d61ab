#pragma once

#include "Export/Appender.h"

#include "MovieExport/QT_Atoms.h"

#include <optional>

class iMovieExporter;

// Renders the clips into an iMovie project's clip folder under names that
// collide with none there, and appends their shelf entries below the rows
// in use. The project file is rewritten whole, and only once every clip is
// written; clips of a failed append are removed again.
class iMovieAppender : public Appender {
public:
    iMovieAppender(iMovieExporter* exporter, std::unique_ptr<Exporter> owned);

    bool isEmptyFile(const std::string& path) const;
    bool checkVersion(const std::string& path) const override;
    bool allowCustomizing(const std::string& path) const override;
    std::optional<std::string> videoStandardOfFile(const std::string& path) const;
    static void setVideoStandard(const std::string& standard, QT_AtomContainer& settings);
    int maxYShelf(const std::string& path) const;
    int32_t writeToFile(const std::string& path, ExportReport* report) override;
};
