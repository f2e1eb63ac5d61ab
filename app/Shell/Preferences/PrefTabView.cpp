#include "Shell/Preferences/PrefTabView.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <cstdlib>
#include <limits>

std::optional<int> PrefTabView_integerValue(const PlistValue* value)
{
    const std::optional<double> number = PrefTabView_doubleValue(value);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<double> PrefTabView_doubleValue(const PlistValue* value)
{
    if (!value)
        return std::nullopt;
    if (const std::optional<double> number = value->Number())
        return number;
    if (const std::string* text = value->AsString()) {
        // A text gives its leading number, 0 without one, as a number
        // field's text does.
        const double parsed = std::strtod(text->c_str(), nullptr);
        return parsed;
    }
    return std::nullopt;
}

std::optional<PlistValue::Dictionary> PrefTabView_group(NSUserDefaultsRef& defaults, const char* key)
{
    return defaults.dictionaryForKey(key);
}
