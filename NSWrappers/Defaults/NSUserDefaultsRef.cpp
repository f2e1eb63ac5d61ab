/*
 * Keeps the user's settings as two dictionaries: a persistent one loaded from a property-list
 * file, and a registered one of fallbacks. Every lookup goes through find(), so a persistent value
 * shadows a registered one. Setters and removals touch only the persistent dictionary and raise
 * m_dirty. synchronize() writes that dictionary out when the flag is set, and the destructor calls
 * it, so the process-wide instance held by Standard() saves at exit. The typed readers convert
 * strings and numbers with the small parsing helpers below.
 */
#include "Defaults/NSUserDefaultsRef.h"

#include "PropertyList/PlistXml.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::unique_ptr<NSUserDefaultsRef>& Standard()
{
    // Destroyed at exit, which writes what is pending.
    static std::unique_ptr<NSUserDefaultsRef> instance;
    return instance;
}

// $HOME when it is set and non-empty, otherwise the password database's home for the real user ID;
// an empty path when both fail, which leaves defaultPath() relative to the current folder.
std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

// Skips only spaces, tabs, newlines and carriage returns at the front; trailing blanks stay.
std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    return s;
}

// The leading decimal number of a string, as the string-to-number methods
// read it (leading blanks skipped, the rest ignored); 0 when there is none.
double LeadingDouble(std::string_view text)
{
    // Copied because strtod reads up to a NUL terminator, which a string_view does not promise.
    const std::string s(TrimLeft(text));
    return std::strtod(s.c_str(), nullptr);
}

// Examples: "  +42px" gives 42, "-7" gives -7, "abc" gives 0, and twenty nines give INT64_MAX;
// from_chars takes a '-' but not a '+', hence the plus is dropped first.
std::int64_t LeadingInteger(std::string_view text)
{
    std::string_view s = TrimLeft(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range)
        return !s.empty() && s.front() == '-' ? INT64_MIN : INT64_MAX;
    return ec == std::errc() ? value : 0;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] - 'A' + 'a' : a[i];
        const char y = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] - 'A' + 'a' : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Integers print in decimal and booleans as "1" or "0"; anything else is read as a real, so it is
// called only after Number() accepted the value. to_chars gives the shortest text that reads back
// to the same double, e.g. 0.1 as "0.1".
std::string NumberText(const PlistValue& value)
{
    if (const std::int64_t* i = value.AsInteger())
        return std::to_string(*i);
    if (const bool* b = value.AsBoolean())
        return *b ? "1" : "0";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *value.AsReal());
    return std::string(buffer, end);
}

} // namespace

NSUserDefaultsRef::NSUserDefaultsRef(std::filesystem::path file) : m_file(std::move(file))
{
    // A missing file, or one whose existence cannot be checked, leaves the dictionary empty
    // without flagging it; a file that fails to parse or has a non-dictionary root sets
    // m_moveAsideFirst below.
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec))
        return;
    try {
        PlistValue root = PlistXml_ReadFile(m_file);
        if (PlistValue::Dictionary* dict = root.AsDictionary()) {
            m_persistent = std::move(*dict);
            return;
        }
    } catch (const PlistError&) {
    }
    m_moveAsideFirst = true;
}

NSUserDefaultsRef::~NSUserDefaultsRef() { synchronize(); }

NSUserDefaultsRef& NSUserDefaultsRef::standardUserDefaults()
{
    std::unique_ptr<NSUserDefaultsRef>& instance = Standard();
    if (!instance)
        instance = std::make_unique<NSUserDefaultsRef>(defaultPath());
    return *instance;
}

void NSUserDefaultsRef::setStandardUserDefaultsFile(const std::filesystem::path& file)
{
    // The old instance is destroyed, and so written, before the new one reads, so a new instance
    // over the same file sees what the old one just saved.
    Standard().reset();
    Standard() = std::make_unique<NSUserDefaultsRef>(file);
}

std::filesystem::path NSUserDefaultsRef::defaultPath()
{
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else
        config = HomeFolder() / ".config";
    return config / "Quenlo" / "Quenlo.plist";
}

const PlistValue* NSUserDefaultsRef::find(std::string_view key) const
{
    if (const auto it = m_persistent.find(key); it != m_persistent.end())
        return &it->second;
    if (const auto it = m_registered.find(key); it != m_registered.end())
        return &it->second;
    return nullptr;
}

std::optional<PlistValue> NSUserDefaultsRef::objectForKey(std::string_view key) const
{
    if (const PlistValue* value = find(key))
        return *value;
    return std::nullopt;
}

void NSUserDefaultsRef::setObject(PlistValue value, std::string_view key)
{
    m_persistent.insert_or_assign(std::string(key), std::move(value));
    m_dirty = true;
}

void NSUserDefaultsRef::removeObjectForKey(std::string_view key)
{
    // Only a persistent key is erased, and only then is the object dirtied; removing an absent key
    // writes nothing.
    if (const auto it = m_persistent.find(key); it != m_persistent.end()) {
        m_persistent.erase(it);
        m_dirty = true;
    }
}

// Never sets m_dirty, and synchronize() writes only m_persistent, so registered values live in
// memory alone.
void NSUserDefaultsRef::registerDefaults(const PlistValue::Dictionary& defaults)
{
    for (const auto& [key, value] : defaults)
        m_registered.insert_or_assign(key, value);
}

PlistValue::Dictionary NSUserDefaultsRef::dictionaryRepresentation() const
{
    PlistValue::Dictionary all = m_registered;
    for (const auto& [key, value] : m_persistent)
        all.insert_or_assign(key, value);
    return all;
}

bool NSUserDefaultsRef::synchronize()
{
    // With nothing pending the disk is not touched, so a pending move-aside also waits for the
    // first real change.
    if (!m_dirty)
        return true;
    std::error_code ec;
    const std::filesystem::path folder = m_file.parent_path();
    // create_directories makes missing ancestors too, but only the innermost folder, and only when
    // it is made here, is narrowed to owner-only access.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec)
            return false;
        // The settings are the user's own business.
        ::chmod(folder.c_str(), 0700);
    }
    if (m_moveAsideFirst) {
        std::filesystem::path aside = m_file;
        aside += ".corrupt";
        std::filesystem::rename(m_file, aside, ec);
        if (ec && std::filesystem::exists(m_file))
            return false;
        m_moveAsideFirst = false;
    }
    try {
        // On a write error m_dirty stays set, so the changes remain pending for a later call.
        PlistXml_WriteFile(m_file, PlistValue(m_persistent));
    } catch (const PlistError&) {
        return false;
    }
    m_dirty = false;
    return true;
}

std::optional<std::string> NSUserDefaultsRef::stringForKey(std::string_view key) const
{
    const PlistValue* value = find(key);
    if (!value)
        return std::nullopt;
    if (const std::string* text = value->AsString())
        return *text;
    if (value->Number())
        return NumberText(*value);
    return std::nullopt;
}

std::int64_t NSUserDefaultsRef::integerForKey(std::string_view key) const
{
    const PlistValue* value = find(key);
    if (!value)
        return 0;
    if (const std::int64_t* i = value->AsInteger())
        return *i;
    if (const std::string* text = value->AsString())
        return LeadingInteger(*text);
    if (const std::optional<double> number = value->Number()) {
        // Truncated like a C cast, but kept in range (NaN reads as 0).
        if (!(*number == *number))
            return 0;
        // Values at or beyond the bounds clamp: 1e19 gives INT64_MAX, -1e19 gives INT64_MIN.
        if (*number >= 9.2233720368547758e18)
            return INT64_MAX;
        if (*number <= -9.2233720368547758e18)
            return INT64_MIN;
        // Truncation toward zero: 3.9 gives 3, -3.9 gives -3.
        return static_cast<std::int64_t>(*number);
    }
    return 0;
}

double NSUserDefaultsRef::doubleForKey(std::string_view key) const
{
    const PlistValue* value = find(key);
    if (!value)
        return 0;
    if (const std::string* text = value->AsString())
        return LeadingDouble(*text);
    return value->Number().value_or(0.0);
}

bool NSUserDefaultsRef::boolForKey(std::string_view key) const
{
    const PlistValue* value = find(key);
    if (!value)
        return false;
    // After leading blanks are skipped, "YES", "True" or "12abc" read true, while "no", "0" and
    // "yes " (trailing blank) read false.
    if (const std::string* text = value->AsString()) {
        const std::string_view s = TrimLeft(*text);
        return EqualsIgnoringCase(s, "yes") || EqualsIgnoringCase(s, "true") || LeadingInteger(s) != 0;
    }
    return value->Number().value_or(0.0) != 0.0;
}

std::optional<PlistValue::Dictionary> NSUserDefaultsRef::dictionaryForKey(std::string_view key) const
{
    const PlistValue* value = find(key);
    if (value && value->AsDictionary())
        return *value->AsDictionary();
    return std::nullopt;
}

std::optional<PlistValue::Array> NSUserDefaultsRef::arrayForKey(std::string_view key) const
{
    const PlistValue* value = find(key);
    if (value && value->AsArray())
        return *value->AsArray();
    return std::nullopt;
}
