#pragma once

#include "Defaults/NSUserDefaultsRef.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// Points the program's user defaults at a private file for one test and sets
// (or leaves out) the "AutomaticRecovery" value of the "Profile" dictionary.
class ProfileScope {
public:
    explicit ProfileScope(std::optional<PlistValue> recovery)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quenlo-colors-XXXXXX").string();
        m_dir = mkdtemp(pattern.data());
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_dir / "defaults.plist");
        PlistValue::Dictionary profile;
        if (recovery)
            profile["AutomaticRecovery"] = *recovery;
        NSUserDefaultsRef::standardUserDefaults().setObject(PlistValue(profile), "Profile");
    }
    ~ProfileScope()
    {
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_dir / "unused.plist");
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

private:
    std::filesystem::path m_dir;
};
