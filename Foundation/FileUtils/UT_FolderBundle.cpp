/*
 * Trailing slashes are stripped, keeping a lone "/", so "x.zvpd/" still shows its extension; a
 * file-system error counts as not a folder.
 */
#include "FileUtils/UT_FolderBundle.h"

#include <filesystem>

bool UT_SetFolderBundleFlag(const UT_String&) { return true; }

bool UT_ClearFolderBundleFlag(const UT_String&) { return true; }

bool UT_IsPackage(const UT_String& path)
{
    std::error_code error;
    std::string text = path.str();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    const std::filesystem::path folder(text);
    return folder.extension() == ".zvpd" && std::filesystem::is_directory(folder, error);
}
