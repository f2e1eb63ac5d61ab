#pragma once

#include "Defaults/NSUserDefaultsRef.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// Points the program's user defaults at a private file of a fresh folder for
// each test (test programs run in parallel) and removes the folder after.
class UserDefaultsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/quenlo-prefs-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        NSUserDefaultsRef::setStandardUserDefaultsFile(DefaultsFile());
    }

    void TearDown() override
    {
        // A clean database over the same file writes nothing at exit.
        NSUserDefaultsRef::setStandardUserDefaultsFile(DefaultsFile());
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    std::filesystem::path DefaultsFile() const { return m_folder / "Quenlo.plist"; }
    static NSUserDefaultsRef& Defaults() { return NSUserDefaultsRef::standardUserDefaults(); }
    // A second reader of what has reached the disk.
    PlistValue::Dictionary OnDisk() const
    {
        NSUserDefaultsRef reader(DefaultsFile());
        return reader.dictionaryRepresentation();
    }

    std::filesystem::path m_folder;
};
