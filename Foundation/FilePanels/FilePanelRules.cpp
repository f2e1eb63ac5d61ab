/*
 * The rules a running panel applies, as pure functions of facts gathered elsewhere.
 * FilePanelRules_shouldShow decides whether an item is listed, from the item's facts and the
 * panel's context, and lets the previous delegate's answer decide last. FilePanelRules_isValid
 * makes access the first gate, then asks that answer. FilePanelRules_typeMatches is the case-blind
 * extension test that shouldShow uses when the panel keeps types.
 */
#include "FilePanels/FilePanelRules.h"

#include <algorithm>
#include <cctype>

bool FilePanelRules_typeMatches(const std::string& extension, const std::vector<std::string>& types)
{
    // The sizes are compared first, so std::equal never reads past the extension. Bytes go through
    // unsigned char because tolower on a negative char is undefined. For example, "JPG" matches
    // "jpg".
    auto same = [&extension](const std::string& type) {
        return type.size() == extension.size() &&
               std::equal(type.begin(), type.end(), extension.begin(), [](unsigned char a, unsigned char b) {
                   return std::tolower(a) == std::tolower(b);
               });
    };
    return std::any_of(types.begin(), types.end(), same);
}

bool FilePanelRules_shouldShow(const PanelItemFacts& item, const PanelFilterContext& context)
{
    // An alias that cannot be resolved is listed only when the alias itself is a folder.
    if (!item.resolves)
        return item.aliasToFolder;
    if (!item.exists)
        return false;
    // A save panel lists only folders to move into, and a package only when the panel enters
    // packages.
    if (!context.openPanel)
        return item.isFolder && (!item.isPackage || context.entersPackages);
    if (item.isFolder)
        return true;  // packages too: the panel offers them as documents
    if (!item.isRegularFile)
        return false;
    // With kept types, a file with no extension is always hidden, and an answer from the previous
    // delegate overrides the type test.
    if (context.keptTypes) {
        if (item.extension.empty())
            return false;
        if (context.previousAnswer)
            return *context.previousAnswer;
        return FilePanelRules_typeMatches(item.extension, *context.keptTypes);
    }
    // Without kept types, a file is listed only when the previous delegate says so; with no answer
    // it is hidden.
    return context.previousAnswer.value_or(false);
}

bool FilePanelRules_isValid(bool openPanel, bool readable, bool folderWritable, std::optional<bool> previousAnswer,
                            bool* refused)
{
    const bool allowed = openPanel ? readable : folderWritable;
    if (refused)
        *refused = !allowed;
    if (!allowed)
        return false;
    // Access is granted here, so a previous delegate that does not answer accepts the file.
    return previousAnswer.value_or(true);
}
