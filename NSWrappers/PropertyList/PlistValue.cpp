/*
 * Reads typed values out of a PlistValue, with dictionary lookups that return null or empty rather
 * than throwing.
 */
#include "PropertyList/PlistValue.h"

#include <cstdlib>

std::optional<double> PlistValue::Number() const
{
    if (const std::int64_t* i = AsInteger())
        return static_cast<double>(*i);
    if (const double* r = AsReal())
        return *r;
    if (const bool* b = AsBoolean())
        return *b ? 1.0 : 0.0;
    return std::nullopt;
}

const PlistValue* PlistValue::Find(std::string_view key) const
{
    const Dictionary* dict = AsDictionary();
    if (!dict)
        return nullptr;
    const auto it = dict->find(key);
    return it == dict->end() ? nullptr : &it->second;
}

const std::string* PlistValue::FindString(std::string_view key) const
{
    const PlistValue* value = Find(key);
    return value ? value->AsString() : nullptr;
}

std::optional<long long> PlistValue::FindInteger(std::string_view key) const
{
    const PlistValue* value = Find(key);
    if (!value)
        return std::nullopt;
    // A real is truncated toward zero, so 2.9 gives 2; a boolean true gives 1.
    if (const auto number = value->Number())
        return static_cast<long long>(*number);
    // strtoll skips leading white space and reads an optional sign and leading digits. "12px"
    // gives 12, and a string with no leading digits gives 0 rather than empty.
    if (const std::string* text = value->AsString())
        return std::strtoll(text->c_str(), nullptr, 10);
    return std::nullopt;
}
