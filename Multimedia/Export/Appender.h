#pragma once

// Adds the exported animation to an existing project. The base refuses
// everything; iMovieAppender is the one appender.

#include "Export/Exporter.h"

#include <memory>
#include <string>

class Appender {
public:
    virtual ~Appender();
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    // An iMovie appender for an iMovie exporter (not owned), else null.
    static std::unique_ptr<Appender> appenderWithExporter(Exporter* exporter);
    // An iMovie appender with an exporter of its own.
    static std::unique_ptr<Appender> newiMovieAppender();

    Exporter* exporter() const { return m_exporter; }

    virtual bool checkVersion(const std::string& path) const { return false; }
    virtual bool allowCustomizing(const std::string& path) const { return false; }
    virtual int32_t writeToFile(const std::string& path, ExportReport* report) { return 0; }

protected:
    Appender(Exporter* exporter, std::unique_ptr<Exporter> owned);

private:
    std::unique_ptr<Exporter> m_owned;
    Exporter* m_exporter = nullptr;
};
