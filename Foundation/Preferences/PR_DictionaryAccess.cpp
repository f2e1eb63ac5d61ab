/*
 * Typed lookups over a property-list dictionary, plus access to the standard user defaults. The
 * integer readers build on PR_NumberEntry and PR_TextEntry.
 */
#include "Preferences/PR_DictionaryAccess.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <charconv>
#include <cmath>

namespace {

std::optional<std::int32_t> ToInt32(double value)
{
    // Written negated so that NaN fails too. Only magnitudes below 2^31 pass, and the cast
    // truncates toward zero: 3.9 gives 3, -3.9 gives -3.
    if (!(std::fabs(value) < 2147483648.0))
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<double> PR_NumberEntry(const PlistValue::Dictionary& dict, std::string_view key)
{
    const auto it = dict.find(key);
    return it == dict.end() ? std::nullopt : it->second.Number();
}

std::optional<std::int32_t> PR_IntegerEntry(const PlistValue::Dictionary& dict, std::string_view key)
{
    const std::optional<double> number = PR_NumberEntry(dict, key);
    return number ? ToInt32(*number) : std::nullopt;
}

std::optional<std::int32_t> PR_IntegerOrTextEntry(const PlistValue::Dictionary& dict, std::string_view key)
{
    // Text entries are parsed; any other kind goes to PR_IntegerEntry.
    if (const std::string* text = PR_TextEntry(dict, key)) {
        // The leading integer, as a text's integer value read it; 0 when none.
        std::string_view s = *text;
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        // from_chars accepts '-' but not '+', so the plus is dropped here.
        if (!s.empty() && s.front() == '+')
            s.remove_prefix(1);
        std::int32_t value = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        // Overflow saturates by sign, no digits give 0, and trailing text is ignored: " 12px"
        // gives 12.
        if (ec == std::errc::result_out_of_range)
            return !s.empty() && s.front() == '-' ? INT32_MIN : INT32_MAX;
        return ec == std::errc() ? value : 0;
    }
    return PR_IntegerEntry(dict, key);
}

const std::string* PR_TextEntry(const PlistValue::Dictionary& dict, std::string_view key)
{
    const auto it = dict.find(key);
    return it == dict.end() ? nullptr : it->second.AsString();
}

std::optional<PlistValue::Dictionary> PR_UserDictionary(std::string_view key)
{
    return NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(key);
}

bool PR_ReplaceUserValue(std::string_view key, PlistValue value)
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    defaults.setObject(std::move(value), key);
    // Reports only whether synchronize succeeded.
    return defaults.synchronize();
}
