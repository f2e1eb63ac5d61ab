#include "FilePanels/FileExchangeEnabler.h"

#include "Bundle/NSBundleRef.h"
#include "FilePanels/FilePanelRules.h"
#include "FilePanels/PathDefaults.h"
#include "FileUtils/FileUtils.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// One row per kind: the defaults key under which the kind's folder is remembered, the extensions
// an open panel may show, the extension a save panel can be made to require, and a default file
// name for saving.
struct KindEntry {
    const char* key;
    std::vector<std::string> readable;  // empty: none
    std::optional<std::string> required;
    std::optional<std::string> name;
};

// A kind's number is its row's position here, as KindEntryFor reads it. The table is built once,
// on first use.
const std::array<KindEntry, 9>& KindTable()
{
    static const std::array<KindEntry, 9> table = {{
        {"NSDefaultOpenDirectory", {}, std::nullopt, std::nullopt},
        {"OpenSaveProjectDirectory", {"zvpd", "zvp", "zvd"}, "zvd", std::nullopt},
        {"DefaultTemplateDirectory", {"zvx"}, "zvx", std::nullopt},
        {"DefaultImageDirectory", {"tif", "tiff", "bmp", "jpg", "jpeg", "tga"}, std::nullopt, std::nullopt},
        {"DefaultSoundDirectory", {"wav", "mp3", "aif", "aiff"}, std::string(), std::nullopt},
        {"DefaultMovieDirectory", {"swf"}, "swf", "My Zarvo Movie"},
        {"DefaultAIDirectory", {"ai"}, "ai", std::nullopt},
        {"DefaultQTDirectory", {"mov", "avi"}, "mov", "My Zarvo Movie"},
        {"DefaultProjectDirectory", {"zvpd", "zvp", "zvd"}, "zvd", std::nullopt},
    }};
    return table;
}

// Null for a negative kind or one past the last row. Callers treat that as an unknown kind.
const KindEntry* KindEntryFor(int kind)
{
    return kind >= 0 && kind < int(KindTable().size()) ? &KindTable()[std::size_t(kind)] : nullptr;
}

// The panel state kept while one of the class's panels runs.
struct RunningPanel {
    std::optional<std::vector<std::string>> keptTypes;
    // The delegate found on the panel before the swap. Callbacks forward to it, and DelegateSwap
    // puts it back.
    NSFilePanelDelegate* previousDelegate = nullptr;
};
// Holds one run's state at a time. It is filled before a panel runs and reset by DelegateSwap's
// destructor, so a type filter never carries into the next run.
RunningPanel g_running;

// The class as the panel's delegate.
class EnablerDelegate final : public NSFilePanelDelegate {
public:
    std::optional<bool> panelIsValidFilename(NSSavePanelRef panel, const std::string& path) override
    {
        return FileExchangeEnabler::panelIsValidFilename(panel, path);
    }
    std::optional<bool> panelShouldShowFilename(NSSavePanelRef panel, const std::string& path) override
    {
        return FileExchangeEnabler::panelShouldShowFilename(panel, path);
    }
    std::optional<std::string> panelUserEnteredFilename(NSSavePanelRef panel, const std::string& name,
                                                        bool confirmed) override
    {
        return FileExchangeEnabler::panelUserEnteredFilename(panel, name, confirmed);
    }
    // The accessory belongs to the previous delegate.
    void panelAccessoryPopUpChanged(NSSavePanelRef panel, int index) override
    {
        if (g_running.previousDelegate)
            g_running.previousDelegate->panelAccessoryPopUpChanged(panel, index);
    }
};

EnablerDelegate& TheDelegate()
{
    static EnablerDelegate delegate;
    return delegate;
}

// Installs the class as the panel's delegate for one run and gives the
// panel its previous delegate back afterwards, whatever the outcome.
class DelegateSwap {
public:
    DelegateSwap(NSSavePanelRef panel, bool lookInsideBundles) : m_panel(panel)
    {
        g_running.previousDelegate = NSSavePanel_delegate(panel);
        NSSavePanel_setDelegate(panel, &TheDelegate());
        NSSavePanel_setTreatsFilePackagesAsDirectories(panel, lookInsideBundles);
    }
    ~DelegateSwap()
    {
        NSSavePanel_setDelegate(m_panel, g_running.previousDelegate);
        g_running = {};
    }
    DelegateSwap(const DelegateSwap&) = delete;
    DelegateSwap& operator=(const DelegateSwap&) = delete;

private:
    NSSavePanelRef m_panel;
};

// Shared by the single and multiple open runs. It lets the user choose files only, never folders,
// and returns nothing when the panel is cancelled.
std::optional<std::vector<std::string>> RunOpenPanel(NSSavePanelRef panel, int kind,
                                                     const std::optional<std::vector<std::string>>& types,
                                                     bool lookInsideBundles, bool several)
{
    const std::string folder = FileExchangeEnabler::defaultDirectoryForKind(kind);
    NSSavePanel_setAllowsMultipleSelection(panel, several);
    NSSavePanel_setCanChooseFiles(panel, true);
    NSSavePanel_setCanChooseDirectories(panel, false);
    // The caller's types win; otherwise the kind's readable extensions apply, which are none for
    // an unknown kind or an empty list. The filter must be in place before the modal run, since
    // the delegate reads it for each item listed.
    g_running.keptTypes = types ? types : FileExchangeEnabler::readableFileTypesForKind(kind);
    DelegateSwap swap(panel, lookInsideBundles);
    // With several files the kept types filter through the delegate only.
    const std::optional<std::vector<std::string>> panelTypes = several ? std::nullopt : g_running.keptTypes;
    if (!NSSavePanel_runModal(panel, folder, std::string(), panelTypes))
        return std::nullopt;
    // The folder is remembered only after a confirmed run. The swap restores the delegate once the
    // filenames have been read.
    FileExchangeEnabler::setDefaultDirectoryForKind(NSSavePanel_directory(panel), kind);
    return NSSavePanel_filenames(panel);
}

// Calls NSSavePanel_release on the shared panel when the call ends, also when the run throws.
struct PanelReference {
    explicit PanelReference(NSSavePanelRef p) : panel(p) {}
    ~PanelReference() { NSSavePanel_release(panel); }
    NSSavePanelRef panel;
};

bool ReadableFile(const std::string& path)
{
    return ::access(path.c_str(), R_OK) == 0;
}

// A bare name has no parent path, so the current folder is checked: "clip.swf" checks ".", while
// "/a/clip.swf" checks "/a".
bool WritableFolderOf(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    return ::access(folder.c_str(), W_OK) == 0;
}

// Collects what the filter rules need about one listed item, following an alias first.
PanelItemFacts PanelFactsOf(const std::string& path)
{
    PanelItemFacts facts;
    const std::optional<std::string> resolved = FileUtils_ResolveAlias(path);
    // For an alias that cannot be followed, only that is reported, plus whether
    // FileUtils_IsAliasFile says it points at a folder. Every other fact keeps its default.
    if (!resolved) {
        facts.resolves = false;
        bool isFolder = false;
        facts.aliasToFolder = FileUtils_IsAliasFile(path, &isFolder) && isFolder;
        return facts;
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(*resolved, error);
    facts.exists = !error && std::filesystem::exists(status);
    facts.isFolder = std::filesystem::is_directory(status);
    facts.isRegularFile = std::filesystem::is_regular_file(status);
    facts.isPackage = facts.isFolder && FileUtils_IsPackage(*resolved);
    const std::string extension = std::filesystem::path(*resolved).extension().string();
    // The leading dot is cut and the case is kept: "Take.WAV" gives "WAV", and a name without an
    // extension gives an empty string.
    facts.extension = extension.empty() ? extension : extension.substr(1);
    return facts;
}

} // namespace

std::optional<std::string> FileExchangeEnabler::defaultsKeyForKind(int kind)
{
    const KindEntry* entry = KindEntryFor(kind);
    return entry ? std::optional<std::string>(entry->key) : std::nullopt;
}

// All three lookups nest and are all evaluated: the kind's key, then DefaultProjectDirectory, then
// NSDefaultOpenDirectory, each result serving as the fallback of the one outside it. An unknown
// kind starts at DefaultProjectDirectory.
std::string FileExchangeEnabler::defaultDirectoryForKind(int kind)
{
    const KindEntry* entry = KindEntryFor(kind);
    const std::string key = entry ? entry->key : "DefaultProjectDirectory";
    return PathDefaults_GetPath(key, PathDefaults_GetPath("DefaultProjectDirectory",
                                                          PathDefaults_GetPath("NSDefaultOpenDirectory", std::nullopt)));
}

void FileExchangeEnabler::setDefaultDirectoryForKind(const std::string& path, int kind)
{
    // kAnyFile and unknown kinds never overwrite a remembered folder.
    if (kind == kAnyFile || !KindEntryFor(kind))
        return;
    PathDefaults_SetPath(path, KindEntryFor(kind)->key);
}

// Null means no filter: either an unknown kind, or a row whose list is empty.
std::optional<std::vector<std::string>> FileExchangeEnabler::readableFileTypesForKind(int kind)
{
    const KindEntry* entry = KindEntryFor(kind);
    if (!entry || entry->readable.empty())
        return std::nullopt;
    return entry->readable;
}

std::optional<std::string> FileExchangeEnabler::requiredFileTypeForKind(int kind)
{
    const KindEntry* entry = KindEntryFor(kind);
    return entry ? entry->required : std::nullopt;
}

std::optional<std::string> FileExchangeEnabler::defaultFileNameForKind(int kind)
{
    const KindEntry* entry = KindEntryFor(kind);
    return entry ? entry->name : std::nullopt;
}

std::optional<std::string> FileExchangeEnabler::pathFromOpenPanel(
    NSSavePanelRef panel, int kind, const std::optional<std::vector<std::string>>& types, bool lookInsideBundles)
{
    const auto chosen = RunOpenPanel(panel, kind, types, lookInsideBundles, false);
    if (!chosen || chosen->empty())
        return std::nullopt;
    return chosen->front();
}

std::optional<std::vector<std::string>> FileExchangeEnabler::pathArrayFromOpenPanel(
    NSSavePanelRef panel, int kind, const std::optional<std::vector<std::string>>& types, bool lookInsideBundles)
{
    return RunOpenPanel(panel, kind, types, lookInsideBundles, true);
}

// Without shouldSetRequiredFileType, the panel keeps whatever required type it already has. With
// it, the kind's type is set, which may be none.
std::optional<std::string> FileExchangeEnabler::pathFromSavePanel(NSSavePanelRef panel, int kind,
                                                                   bool lookInsideBundles,
                                                                   bool shouldSetRequiredFileType)
{
    const std::string folder = defaultDirectoryForKind(kind);
    if (shouldSetRequiredFileType)
        NSSavePanel_setRequiredFileType(panel, requiredFileTypeForKind(kind));
    g_running.keptTypes.reset();  // no type filter while saving
    DelegateSwap swap(panel, lookInsideBundles);
    // Offers the kind's default name, or an empty one. The panel itself gets no type list.
    if (!NSSavePanel_runModal(panel, folder, defaultFileNameForKind(kind).value_or(std::string()), std::nullopt))
        return std::nullopt;
    setDefaultDirectoryForKind(NSSavePanel_directory(panel), kind);
    const std::vector<std::string> chosen = NSSavePanel_filenames(panel);
    if (chosen.empty())
        return std::nullopt;
    return chosen.front();
}

std::optional<std::string> FileExchangeEnabler::pathFromOpenPanelForKind(int kind, bool lookInsideBundles)
{
    return pathFromOpenPanelForKind(kind, std::nullopt, lookInsideBundles);
}

std::optional<std::string> FileExchangeEnabler::pathFromOpenPanelForKind(
    int kind, const std::optional<std::vector<std::string>>& types, bool lookInsideBundles)
{
    PanelReference shared(NSSavePanel_sharedOpenPanel());
    return pathFromOpenPanel(shared.panel, kind, types, lookInsideBundles);
}

std::optional<std::vector<std::string>> FileExchangeEnabler::pathArrayFromOpenPanelForKind(int kind,
                                                                                           bool lookInsideBundles)
{
    return pathArrayFromOpenPanelForKind(kind, std::nullopt, lookInsideBundles);
}

std::optional<std::vector<std::string>> FileExchangeEnabler::pathArrayFromOpenPanelForKind(
    int kind, const std::optional<std::vector<std::string>>& types, bool lookInsideBundles)
{
    PanelReference shared(NSSavePanel_sharedOpenPanel());
    return pathArrayFromOpenPanel(shared.panel, kind, types, lookInsideBundles);
}

std::optional<std::string> FileExchangeEnabler::pathFromSavePanelForKind(int kind, bool lookInsideBundles,
                                                                         bool shouldSetRequiredFileType)
{
    PanelReference shared(NSSavePanel_sharedSavePanel());
    return pathFromSavePanel(shared.panel, kind, lookInsideBundles, shouldSetRequiredFileType);
}

// An open panel needs the file to be readable, and a save panel needs its folder to be writable.
// The previous delegate is asked only when that check passed. FilePanelRules_isValid combines the
// three results and reports through refused whether to show the access alert.
bool FileExchangeEnabler::panelIsValidFilename(NSSavePanelRef panel, const std::string& path)
{
    const bool openPanel = NSSavePanel_isOpenPanel(panel);
    std::optional<bool> previous;
    bool refused = false;
    const bool readable = openPanel && ReadableFile(path);
    const bool writable = !openPanel && WritableFolderOf(path);
    if ((openPanel ? readable : writable) && g_running.previousDelegate)
        previous = g_running.previousDelegate->panelIsValidFilename(panel, path);
    const bool valid = FilePanelRules_isValid(openPanel, readable, writable, previous, &refused);
    if (refused) {
        const std::string format = NSBundle_localizedString("AccessDeniedIn");
        std::string message = format;
        // The first "%@" is replaced by the path: "No access to %@." with "/x/a" gives "No access
        // to /x/a.". A format without "%@" is shown unchanged.
        const std::size_t at = format.find("%@");
        if (at != std::string::npos)
            message = format.substr(0, at) + path + format.substr(at + 2);
        NSSavePanel_beginAlertSheet(panel, NSBundle_localizedString(openPanel ? "OpenPanel" : "SavePanel"), message,
                                    NSBundle_localizedString("OKButton"));
    }
    return valid;
}

// Builds the filter context from the panel, the run's kept types and the item's facts, then leaves
// the decision to FilePanelRules_shouldShow.
bool FileExchangeEnabler::panelShouldShowFilename(NSSavePanelRef panel, const std::string& path)
{
    PanelFilterContext context;
    context.openPanel = NSSavePanel_isOpenPanel(panel);
    context.entersPackages = NSSavePanel_treatsFilePackagesAsDirectories(panel);
    context.keptTypes = g_running.keptTypes;
    const PanelItemFacts facts = PanelFactsOf(path);
    // The previous delegate is asked only where its answer can count.
    const bool asks = context.openPanel && facts.resolves && facts.exists && facts.isRegularFile &&
                      !(context.keptTypes && facts.extension.empty());
    // The previous delegate is asked only about an open panel's resolved, existing regular file.
    // It is not asked when a type filter is on and the file has no extension.
    if (asks && g_running.previousDelegate)
        context.previousAnswer = g_running.previousDelegate->panelShouldShowFilename(panel, path);
    return FilePanelRules_shouldShow(facts, context);
}

// The previous delegate may replace what was typed. Without a previous delegate, or when it gives
// no answer, the name is returned as typed.
std::string FileExchangeEnabler::panelUserEnteredFilename(NSSavePanelRef panel, const std::string& name,
                                                          bool confirmed)
{
    if (g_running.previousDelegate)
        if (auto answer = g_running.previousDelegate->panelUserEnteredFilename(panel, name, confirmed))
            return *answer;
    return name;
}
