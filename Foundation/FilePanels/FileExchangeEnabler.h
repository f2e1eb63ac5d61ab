#pragma once

#include "FilePanels/NSSavePanelRef.h"

#include <optional>
#include <string>
#include <vector>

// Every file the user picks goes through here: the open and save panels for
// a numbered kind of file, with the folder each kind opens in (kept in the
// user defaults and following the folder the user ends in), the types a
// panel offers and filters by, and the type and name a save presets. While
// one of its panels runs the class is the panel's delegate and hands every
// question on to the delegate the panel had before. Class operations only;
// one panel at a time (modal). Results are paths; none when cancelled.
class FileExchangeEnabler {
public:
    enum Kind : int {
        kAnyFile = 0,
        kProject = 1,
        kTemplate = 2,
        kImage = 3,
        kSound = 4,
        kFlashMovie = 5,
        kIllustrator = 6,
        kQuickTimeMovie = 7,
        kProjectLocation = 8,
    };

    static std::string defaultDirectoryForKind(int kind);
    // Nothing for kind 0 or a kind outside the table.
    static void setDefaultDirectoryForKind(const std::string& path, int kind);
    static std::optional<std::vector<std::string>> readableFileTypesForKind(int kind);
    static std::optional<std::string> requiredFileTypeForKind(int kind);
    static std::optional<std::string> defaultFileNameForKind(int kind);
    // The user-defaults key of the kind's folder; none outside the table.
    static std::optional<std::string> defaultsKeyForKind(int kind);

    static std::optional<std::string> pathFromOpenPanel(NSSavePanelRef panel, int kind,
                                                        const std::optional<std::vector<std::string>>& types,
                                                        bool lookInsideBundles);
    static std::optional<std::vector<std::string>> pathArrayFromOpenPanel(
        NSSavePanelRef panel, int kind, const std::optional<std::vector<std::string>>& types,
        bool lookInsideBundles);
    static std::optional<std::string> pathFromSavePanel(NSSavePanelRef panel, int kind, bool lookInsideBundles,
                                                        bool shouldSetRequiredFileType);

    // The same on the platform's shared panels.
    static std::optional<std::string> pathFromOpenPanelForKind(int kind, bool lookInsideBundles);
    static std::optional<std::string> pathFromOpenPanelForKind(int kind,
                                                               const std::optional<std::vector<std::string>>& types,
                                                               bool lookInsideBundles);
    static std::optional<std::vector<std::string>> pathArrayFromOpenPanelForKind(int kind, bool lookInsideBundles);
    static std::optional<std::vector<std::string>> pathArrayFromOpenPanelForKind(
        int kind, const std::optional<std::vector<std::string>>& types, bool lookInsideBundles);
    static std::optional<std::string> pathFromSavePanelForKind(int kind, bool lookInsideBundles,
                                                               bool shouldSetRequiredFileType);

    // The delegate's answers while a panel runs (see FilePanelRules.h for
    // the rules themselves).
    static bool panelIsValidFilename(NSSavePanelRef panel, const std::string& path);
    static bool panelShouldShowFilename(NSSavePanelRef panel, const std::string& path);
    static std::string panelUserEnteredFilename(NSSavePanelRef panel, const std::string& name, bool confirmed);
};
