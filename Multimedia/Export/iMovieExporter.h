#pragma once

#include "Export/Exporter.h"

#include "MovieExport/QT_Atoms.h"
#include "iMovieProjectScanner.h"

#include <vector>

// Writes the animation as an iMovie project: a folder holding the project
// text and a folder of DV clips, one clip per exported scene, each listed
// as a shelf entry. The project's texts are those of the "iMovieProject"
// table; lines end with a carriage return.
class iMovieExporter : public Exporter {
public:
    iMovieExporter() = default;

    int32_t writeToFile(const std::string& path, ExportReport* report) override;
    void launchPlayerForFile(const std::string& path, const ExportReport& report) override;
    std::string name() const override;
    std::string decoratedName() const override { return name(); }
    std::string fileExtension() const override;
    std::string fileType() const override;
    std::string fileCreator() const override;
    bool hasStoredRecentSettings() const override;
    bool canExportSound() const override { return true; }
    bool canExportVideo() const override { return true; }
    bool canLaunchPlayer() const override { return false; }
    std::optional<std::string> panelUserEnteredFilename(const std::string& directory, const std::string& name,
                                                        bool confirmed) override;
    // Also: empty, or beginning with the project header's first line.
    bool isValidTypeOfFile(const std::string& path) const override;

    static std::string convertString(const std::string& text);
    // PAL or NTSC text of the 'dvcv' byte; NTSC without a readable one.
    static std::string videoStandardStringForContainer(const QT_AtomContainer* settings);
    static std::string projectHeaderForVideoStandard(const std::string& standard);
    static std::string shelfForClip(const std::string& clipName, const std::string& file, int32_t totalFrames,
                                    int32_t first, int32_t last, int fileNo);
    static iMovieProjectKeys projectKeys();
    // A scene name as one file name: no folder separators, no control
    // characters, never "." or ".." or empty.
    static std::string clipBaseName(const std::string& sceneName);
    // `base`.`extension` when free, else with " n" counted up in the name.
    static std::string createUniqueFilename(const std::string& base, const std::string& extension);

    static constexpr uint32_t kDVSubtype = 0x64766321; // 'dvc!'
    static constexpr const char* kSettingsKey = "Component Settings iMovie";

private:
    // The name the user typed, without this format's extension.
    std::string projectNameFor(const std::string& name) const;
};

// One clip written for a project: its file name and frame count.
struct iMovieClip {
    std::string file;
    int32_t frames = 0;
};

// Writes the clips of the export range into `clipFolder` through
// `builder` (an MMX_MovieBuilderRef); 1 when all were written, else the
// failing write's answer. Clips written are listed in `clips` either way.
int32_t iMovieExporter_writeClips(void* builder, int32_t range, const std::string& progressTitle,
                                  const std::string& clipFolder, const std::string& extension,
                                  std::vector<iMovieClip>& clips);
