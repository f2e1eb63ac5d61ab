#pragma once

// One output format of the export dialog: takes the dialog's range and
// settings choices, writes the open document to a file and plays the
// result. Results of a write: 1 written, 0 failed (the dialog shows its
// alert), -1 stopped or cancelled by the user (no alert). Every exporter
// leaves a file already at the target as it was unless it wrote a whole new
// one, which then takes its place.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using ExportReport = std::optional<std::string>;

// Range variants and settings variants, as the dialog numbers its entries.
enum ExportRangeVariant : int32_t { kExportCurrentScene = 0, kExportFullMovie = 1 };
enum ExportSettingsVariant : int32_t { kExportDefaultSettings = 0, kExportMostRecentSettings = 1,
                                       kExportCustomSettings = 3 };

class Exporter {
public:
    virtual ~Exporter();
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;

    // Null when no component of that type and subtype exists.
    static std::unique_ptr<Exporter> newQTExporter(uint32_t type, uint32_t subtype);
    static std::unique_ptr<Exporter> newFlashMovieExporter();
    static std::unique_ptr<Exporter> newiMovieProjectExporter();

    void setExportRangeVariant(int32_t range) { m_exportRange = range; }
    int32_t exportRangeVariant() const { return m_exportRange; }
    void setExportSettingsVariant(int32_t settings) { m_exportSettings = settings; }
    int32_t exportSettingsVariant() const { return m_exportSettings; }

    // The base only marks the file as this format's (nothing to do on this
    // system) and answers 1.
    virtual int32_t writeToFile(const std::string& path, ExportReport* report);
    int32_t setTypeAndCreatorForFile(const std::string& path, ExportReport* report);
    virtual void launchPlayerForFile(const std::string& path, const ExportReport& report) = 0;

    virtual std::string name() const = 0;
    virtual std::string decoratedName() const = 0;
    virtual std::string fileExtension() const = 0;
    virtual std::string fileType() const = 0;
    virtual std::string fileCreator() const = 0;
    std::string exportProgressTitle() const;
    virtual bool hasStoredRecentSettings() const = 0;
    virtual bool canExportSound() const = 0;
    virtual bool canExportVideo() const = 0;
    virtual bool canLaunchPlayer() const = 0;

    bool isExtensionHidden() const { return m_extensionHidden; }
    void setExtensionIsHidden(bool hidden) { m_extensionHidden = hidden; }

    // The save panel's question: the name to use for what the user typed in
    // `directory`, or none to keep the panel open.
    virtual std::optional<std::string> panelUserEnteredFilename(const std::string& directory,
                                                                const std::string& name, bool confirmed);

    std::string description() const;
    bool isOfType(uint32_t type, uint32_t creator) const;
    // A regular file (links followed) whose extension is this format's,
    // exactly; formats with a recognisable content check that too.
    virtual bool isValidTypeOfFile(const std::string& path) const;

    bool shouldAppend() const { return m_append; }
    void setShouldAppend(bool append) { m_append = append; }
    const std::string& projectName() const { return m_projectName; }
    void setProjectName(const std::string& name) { m_projectName = name; }

    uint32_t fileHFSTypeCode() const;
    uint32_t fileHFSCreatorCode() const;

protected:
    Exporter() = default;

private:
    int32_t m_exportRange = 0;
    int32_t m_exportSettings = 0;
    bool m_extensionHidden = false;
    bool m_append = false;
    std::string m_projectName;
};

// The four characters as a code; '????' for a text of another length.
uint32_t Exporter_codeFromString(const std::string& text);

// Plays a written file in the movie player (the window side installs it;
// without one nothing plays).
using ExporterPlayer = std::function<void(const std::string& path, bool autoPlay, bool playsEveryFrame,
                                          const ExportReport& report, bool sizesToFit, bool swf)>;
ExporterPlayer Exporter_setPlayer(ExporterPlayer player);
void PlayMovieInPlaybackWindow(const std::string& path, bool autoPlay, bool playsEveryFrame,
                               const ExportReport& report, bool sizesToFit, bool swf);
