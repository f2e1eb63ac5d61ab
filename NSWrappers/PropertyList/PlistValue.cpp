#include "PropertyList/PlistValue.h"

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
