/*
 * Keeps the profile as one dictionary under the user-defaults key "Profile". Each read fetches it
 * afresh, and each write copies the whole profile, replaces one section or entry and stores the
 * whole dictionary back. WinProfile_WriteProfileInt therefore runs through a section copy, an
 * insert, WinProfile_SetSection, a second profile copy and setObject.
 */
#include "WinEmulation/WinProfile.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace {

constexpr std::string_view kProfileKey = "Profile";

bool IsRoot(const char* section) { return section == nullptr || *section == '\0'; }

PlistValue::Dictionary Profile()
{
    // When the defaults give no dictionary for the key, an empty one stands in, so callers never
    // handle a missing profile.
    return NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(kProfileKey).value_or(PlistValue::Dictionary{});
}

} // namespace

PlistValue::Dictionary WinProfile_GetSection(const char* section)
{
    PlistValue::Dictionary profile = Profile();
    if (IsRoot(section))
        return profile;
    const auto it = profile.find(std::string_view(section));
    // An entry of the section's name that is not a dictionary counts as a missing section.
    if (it == profile.end() || !it->second.AsDictionary())
        return {};
    // profile is a local copy, so moving the section out of it leaves the stored defaults
    // unchanged.
    return std::move(*it->second.AsDictionary());
}

// The copy from WinProfile_GetSection already belongs to the caller, so no separate mutable form
// is built.
PlistValue::Dictionary WinProfile_GetMutableSection(const char* section) { return WinProfile_GetSection(section); }

void WinProfile_SetSection(const PlistValue::Dictionary& dict, const char* section)
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    if (IsRoot(section)) {
        defaults.setObject(dict, kProfileKey);
        return;
    }
    PlistValue::Dictionary profile = Profile();
    // insert_or_assign replaces whatever was stored under the name, including a value that was not
    // a dictionary.
    profile.insert_or_assign(std::string(section), PlistValue(dict));
    defaults.setObject(std::move(profile), kProfileKey);
}

std::int64_t WinProfile_GetProfileInt(const char* section, const char* key, std::int64_t defaultValue)
{
    if (key == nullptr)
        return defaultValue;
    const PlistValue::Dictionary dict = WinProfile_GetSection(section);
    const auto it = dict.find(std::string_view(key));
    if (it == dict.end())
        return defaultValue;
    if (const std::int64_t* integer = it->second.AsInteger())
        return *integer;
    const std::optional<double> number = it->second.Number();
    // Reals truncate as a number object's integer value did; ones no integer
    // can hold are not integers at all.
    if (!number || !(std::fabs(*number) < 9.2e18))
        return defaultValue;
    return static_cast<std::int64_t>(*number);
}

void WinProfile_WriteProfileInt(const char* section, const char* key, std::int64_t value)
{
    if (key == nullptr)
        return;
    // A missing section starts empty, so the write creates it. For example, section "View", key
    // "Zoom" and value 3 with no profile store {"View": {"Zoom": 3}}.
    PlistValue::Dictionary dict = WinProfile_GetMutableSection(section);
    dict.insert_or_assign(std::string(key), PlistValue(value));
    WinProfile_SetSection(dict, section);
}
