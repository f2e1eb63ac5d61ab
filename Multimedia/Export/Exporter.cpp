/*
 * Implements the base exporter: the per-format factories, a write that only answers 1, a text
 * description, four-character type and creator codes, and the installed movie player. The player
 * lives in a function-local static, so Exporter_setPlayer and PlayMovieInPlaybackWindow share it
 * without depending on the order in which files are initialised.
 */
#include "Export/Exporter.h"

#include "Export/ExportTexts.h"
#include "Export/FlashMovieExporter.h"
#include "Export/QTExporter.h"
#include "Export/iMovieExporter.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

ExporterPlayer& ExporterInstalledPlayer()
{
    static ExporterPlayer player;
    return player;
}

const char* ExporterRangeWord(int32_t range)
{
    // 0 and 1 follow kExportCurrentScene and kExportFullMovie. Any other value prints "unknown".
    return range == 0 ? "current scene" : range == 1 ? "full movie" : "unknown";
}

const char* ExporterSettingsWord(int32_t settings)
{
    // Only 0, 1 and 3 have words, so a settings value of 2 prints "unknown".
    return settings == 0 ? "default" : settings == 1 ? "most recent" : settings == 3 ? "custom" : "unknown";
}

} // namespace

Exporter::~Exporter() = default;

std::unique_ptr<Exporter> Exporter::newQTExporter(uint32_t type, uint32_t subtype)
{
    return QTExporter::create(type, subtype);
}

std::unique_ptr<Exporter> Exporter::newFlashMovieExporter() { return std::make_unique<FlashMovieExporter>(); }

std::unique_ptr<Exporter> Exporter::newiMovieProjectExporter() { return std::make_unique<iMovieExporter>(); }

int32_t Exporter::writeToFile(const std::string& path, ExportReport* report)
{
    return setTypeAndCreatorForFile(path, report);
}

int32_t Exporter::setTypeAndCreatorForFile(const std::string&, ExportReport*)
{
    // Files here have no type, creator or hidden-extension attributes: the
    // extension alone tells the format.
    return 1;
}

std::string Exporter::exportProgressTitle() const { return Export_text("Exporting") + " " + decoratedName(); }

std::optional<std::string> Exporter::panelUserEnteredFilename(const std::string&, const std::string& name, bool)
{
    return name;
}

std::string Exporter::description() const
{
    char address[32];
    // The object's address in hex, so that two exporters with equal settings can be told apart.
    std::snprintf(address, sizeof address, "%lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)));
    return std::string("Exporter@") + address + " = {range = " + ExporterRangeWord(m_exportRange) +
           ", settings = " + ExporterSettingsWord(m_exportSettings) + ", name = " + name() +
           ", decoratedName = " + decoratedName() + ", extension = " + fileExtension() +
           ", fileType = " + fileType() + ", fileCreator = " + fileCreator() + "}";
}

bool Exporter::isOfType(uint32_t type, uint32_t creator) const
{
    const std::string ownType = fileType();
    const std::string ownCreator = fileCreator();
    // A type or creator whose length is not 4 counts as matching any code. So an exporter whose
    // fileType is "" matches every type.
    const bool typeMatches = ownType.size() != 4 || Exporter_codeFromString(ownType) == type;
    const bool creatorMatches = ownCreator.size() != 4 || Exporter_codeFromString(ownCreator) == creator;
    return typeMatches && creatorMatches;
}

bool Exporter::isValidTypeOfFile(const std::string& path) const
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const std::string extension = std::filesystem::path(path).extension().string();
    // The extension includes its dot, which substr(1) drops: "clip.mov" gives "mov". A name with
    // no extension is valid only for a format with an empty extension.
    return extension.empty() ? fileExtension().empty() : extension.substr(1) == fileExtension();
}

uint32_t Exporter::fileHFSTypeCode() const { return Exporter_codeFromString(fileType()); }

uint32_t Exporter::fileHFSCreatorCode() const { return Exporter_codeFromString(fileCreator()); }

uint32_t Exporter_codeFromString(const std::string& text)
{
    if (text.size() != 4)
        return 0x3F3F3F3Fu;
    uint32_t code = 0;
    for (char c : text)
        code = (code << 8) | uint8_t(c);
    return code;
}

// Returns the player that was installed before, so a caller can put it back later.
ExporterPlayer Exporter_setPlayer(ExporterPlayer player) { return std::exchange(ExporterInstalledPlayer(), player); }

void PlayMovieInPlaybackWindow(const std::string& path, bool autoPlay, bool playsEveryFrame,
                               const ExportReport& report, bool sizesToFit, bool swf)
{
    // Takes a copy of the player, so the call runs on that copy even if the player installs
    // another one while it runs.
    const ExporterPlayer player = ExporterInstalledPlayer();
    if (player)
        player(path, autoPlay, playsEveryFrame, report, sizesToFit, swf);
}
