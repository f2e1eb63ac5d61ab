/*
 * The check runs its tests in a fixed order, and the first failure picks the alert key: sizes,
 * forbidden characters, encoding, an unreadable folder name, writability, then whether something
 * already exists at the project path. The replace check runs on its own, after the user agreed to
 * replace. Paths are joined with std::filesystem.
 */
#include "NewProjectRules.h"

#include "ProjectPaths.h"

#include "FileManager/NSFileManagerRef.h"
#include "String/UnicodeText.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

// U+FFFD in UTF-8: what text decoders put for bytes that are no text.
constexpr const char* kNewProjectRulesReplacementCharacter = "\xEF\xBF\xBD";

} // namespace

std::string NewProjectRules_nameWithExtension(const std::string& text)
{
    // An empty name gets no extension, so it still fails the size test of the check.
    if (text.empty())
        return text;
    // Only the text after the last dot is compared, lowercased, so the extension in capitals is
    // kept. A trailing dot gives an empty extension, and the full extension is appended after it.
    const auto dot = text.rfind('.');
    if (dot != std::string::npos) {
        std::string extension = text.substr(dot + 1);
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == kProjectFolderExtension)
            return text;
    }
    return text + "." + kProjectFolderExtension;
}

bool NewProjectRules_isFileSystemText(const std::string& text)
{
    // A std::string can hold a NUL byte, but no path can.
    return text.find('\0') == std::string::npos && UnicodeText::IsValidUTF8(text);
}

std::string NewProjectRules_projectPath(const std::string& location, const std::string& name)
{
    return (std::filesystem::path(location) / name).string();
}

NewProjectVerdict NewProjectRules_check(const std::string& location, const std::string& name)
{
    NewProjectVerdict verdict;
    // Limits count bytes, not characters; the location has no cap of its own beyond the combined
    // 1023.
    if (location.empty() || name.empty() || name.size() > 199 || location.size() + name.size() > 1023) {
        verdict.alertKey = "PathTooBigFor";
        return verdict;
    }
    if (name.find_first_of("/\\:*<>\"|") != std::string::npos) {
        verdict.alertKey = "NewProjectInvalidCharacterAlert";
        return verdict;
    }
    if (!NewProjectRules_isFileSystemText(location) || !NewProjectRules_isFileSystemText(name)) {
        verdict.alertKey = "PathEncodingProblemFor";
        verdict.argument = location;
        return verdict;
    }
    NSFileManagerRef fm = NSFileManagerRef_defaultManager();
    // A folder whose name is no text reaches us, through the window
    // system's panels, with the replacement character where its bytes were:
    // not a folder that is missing, but one whose name we cannot write.
    if (location.find(kNewProjectRulesReplacementCharacter) != std::string::npos &&
        !NSFileManagerRef_fileExistsAtPath(fm, location)) {
        verdict.alertKey = "PathEncodingProblemFor";
        verdict.argument = location;
        return verdict;
    }
    // A location that is missing or is a file fails here as AccessDeniedIn.
    if (!NSFileManagerRef_isWritableFileAtPath(fm, location) || !NSFileManagerRef_isDirectory(fm, location)) {
        verdict.alertKey = "AccessDeniedIn";
        verdict.argument = location;
        return verdict;
    }
    // An empty alertKey means the name may be used; askReplace reports anything already at the
    // joined path.
    verdict.askReplace = NSFileManagerRef_fileExistsAtPath(fm, NewProjectRules_projectPath(location, name));
    return verdict;
}

NewProjectVerdict NewProjectRules_checkReplace(const std::string& location, const std::string& name)
{
    NewProjectVerdict verdict;
    const std::string path = NewProjectRules_projectPath(location, name);
    // Here the alert argument is the full project path rather than the location.
    if (!NSFileManagerRef_isRecursivelyDeletableFileAtPath(NSFileManagerRef_defaultManager(), path)) {
        verdict.alertKey = "AccessDeniedIn";
        verdict.argument = path;
    }
    return verdict;
}
