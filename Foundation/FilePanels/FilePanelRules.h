#pragma once

#include <optional>
#include <string>
#include <vector>

// The rules by which a running panel lists and accepts files, as pure
// functions of what the file system says about the item and of what the
// panel's previous delegate answers (none: it does not answer).

// What the file system reports about a listed item.
struct PanelItemFacts {
    bool resolves = true;        // an alias chain ending at an existing item (a plain item resolves to itself)
    bool aliasToFolder = false;  // unresolved: it is an alias that itself is a folder
    bool exists = true;          // the resolved item exists
    bool isFolder = false;
    bool isRegularFile = true;
    bool isPackage = false;      // a folder shown as one document ("zvpd")
    std::string extension;       // of the resolved item, without the dot
};

struct PanelFilterContext {
    bool openPanel = true;
    bool entersPackages = false;
    std::optional<std::vector<std::string>> keptTypes;  // the open panel's types
    std::optional<bool> previousAnswer;                 // the previous delegate's "should show"
};

bool FilePanelRules_shouldShow(const PanelItemFacts& item, const PanelFilterContext& context);

// Whether a chosen file is accepted: readable for an open panel, its folder
// writable for a save panel; then the previous delegate's answer, if any.
// `refused` is set when access decides against the file (a sheet is due).
bool FilePanelRules_isValid(bool openPanel, bool readable, bool folderWritable, std::optional<bool> previousAnswer,
                            bool* refused);

// Extensions compared ignoring case.
bool FilePanelRules_typeMatches(const std::string& extension, const std::vector<std::string>& types);
