#pragma once

#include "PropertyList/PlistValue.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The user-defaults database: a persistent dictionary of the user's settings
// kept as an XML property list, over a registration dictionary of fallbacks
// that the program registers at start-up and that is never written.
// A lookup sees the persistent value first, then the registered one.
//
// Changes stay in memory until synchronize() (or the destruction of the
// object) writes the whole file atomically. Main thread only.
class NSUserDefaultsRef {
public:
    // Reads `file` when it exists. A file that is not a readable dictionary
    // counts as empty and is moved aside to "<file>.corrupt" before the
    // first write, so nothing in it is lost.
    explicit NSUserDefaultsRef(std::filesystem::path file);
    // Writes pending changes.
    ~NSUserDefaultsRef();

    NSUserDefaultsRef(const NSUserDefaultsRef&) = delete;
    NSUserDefaultsRef& operator=(const NSUserDefaultsRef&) = delete;

    // The program's database, over defaultPath(), made on first use and
    // written at exit.
    static NSUserDefaultsRef& standardUserDefaults();
    // Replaces the program's database with one over `file` (tests, so that
    // parallel test programs keep apart); the old one is written first.
    static void setStandardUserDefaultsFile(const std::filesystem::path& file);
    // $XDG_CONFIG_HOME/Quenlo/Quenlo.plist, or $HOME/.config/Quenlo/Quenlo.plist
    // when XDG_CONFIG_HOME is unset or not absolute.
    static std::filesystem::path defaultPath();

    const std::filesystem::path& path() const { return m_file; }

    // The value for `key`: persistent first, then registered; empty if neither.
    std::optional<PlistValue> objectForKey(std::string_view key) const;
    void setObject(PlistValue value, std::string_view key);
    // Removes the persistent value; a registered one shows again.
    void removeObjectForKey(std::string_view key);

    // Adds `defaults` to the registration dictionary (replacing equal keys).
    void registerDefaults(const PlistValue::Dictionary& defaults);

    // Registered values overlaid with the persistent ones.
    PlistValue::Dictionary dictionaryRepresentation() const;

    // Writes the persistent dictionary when it changed since the last write;
    // false when the file could not be written (the changes stay pending).
    bool synchronize();

    // Typed reads, converting the way number and string objects did:
    // a string: the string itself, or the text of a number;
    std::optional<std::string> stringForKey(std::string_view key) const;
    // an integer: a number (reals truncated, booleans 0/1) or a string that
    // starts with a decimal integer; 0 otherwise;
    std::int64_t integerForKey(std::string_view key) const;
    // a real: a number or a string that starts with a decimal number; 0 otherwise;
    double doubleForKey(std::string_view key) const;
    // a boolean: a non-zero number, or a string "YES"/"true" (any case) or one
    // starting with a non-zero integer; false otherwise;
    bool boolForKey(std::string_view key) const;
    // containers only when the value is of that kind.
    std::optional<PlistValue::Dictionary> dictionaryForKey(std::string_view key) const;
    std::optional<PlistValue::Array> arrayForKey(std::string_view key) const;

private:
    const PlistValue* find(std::string_view key) const;

    std::filesystem::path m_file;
    PlistValue::Dictionary m_persistent;
    PlistValue::Dictionary m_registered;
    bool m_dirty = false;
    bool m_moveAsideFirst = false;
};
