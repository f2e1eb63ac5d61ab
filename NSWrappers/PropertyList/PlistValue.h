#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A moment as property lists store it: whole seconds since 1970-01-01 UTC.
// The XML form has no fractions of a second and no time zone but UTC.
struct PlistDate {
    std::int64_t secondsSince1970 = 0;
    friend bool operator==(const PlistDate&, const PlistDate&) = default;
};

// One value of a property list: what dictionaries, arrays, strings, numbers,
// booleans, data and dates held on the original platform. Dictionaries are
// ordered by key (UTF-8 byte order), so what is written is sorted and
// reproducible.
// A default-constructed value is an empty dictionary.
class PlistValue {
public:
    using Dictionary = std::map<std::string, PlistValue, std::less<>>;
    using Array = std::vector<PlistValue>;
    using Data = std::vector<std::uint8_t>;

    // The order matches the alternatives of the storage below.
    enum class Kind { Dictionary, Array, String, Integer, Real, Boolean, Data, Date };

    PlistValue() = default;
    PlistValue(Dictionary value) : m_value(std::move(value)) {}
    PlistValue(Array value) : m_value(std::move(value)) {}
    PlistValue(std::string value) : m_value(std::move(value)) {}
    PlistValue(std::string_view value) : m_value(std::string(value)) {}
    PlistValue(const char* value) : m_value(std::string(value)) {}
    // Any integer type is held as a signed 64-bit integer.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    PlistValue(T value) : m_value(static_cast<std::int64_t>(value)) {}
    PlistValue(double value) : m_value(value) {}
    PlistValue(bool value) : m_value(value) {}
    PlistValue(Data value) : m_value(std::move(value)) {}
    PlistValue(PlistDate value) : m_value(value) {}

    Kind GetKind() const { return static_cast<Kind>(m_value.index()); }
    bool Is(Kind kind) const { return GetKind() == kind; }

    // The value when it is of that kind, else null.
    const Dictionary* AsDictionary() const { return std::get_if<Dictionary>(&m_value); }
    Dictionary* AsDictionary() { return std::get_if<Dictionary>(&m_value); }
    const Array* AsArray() const { return std::get_if<Array>(&m_value); }
    Array* AsArray() { return std::get_if<Array>(&m_value); }
    const std::string* AsString() const { return std::get_if<std::string>(&m_value); }
    const std::int64_t* AsInteger() const { return std::get_if<std::int64_t>(&m_value); }
    const double* AsReal() const { return std::get_if<double>(&m_value); }
    const bool* AsBoolean() const { return std::get_if<bool>(&m_value); }
    const Data* AsData() const { return std::get_if<Data>(&m_value); }
    const PlistDate* AsDate() const { return std::get_if<PlistDate>(&m_value); }

    // An integer, real or boolean read as a number (booleans give 0 or 1),
    // the way a number object answered whatever its stored type; empty for
    // any other kind. Integers beyond 2^53 lose their last digits here; read
    // AsInteger when they matter.
    std::optional<double> Number() const;

    // The entry `key` of a dictionary; null when missing or not a dictionary.
    const PlistValue* Find(std::string_view key) const;
    // The string entry `key` of a dictionary; null when missing or no string.
    const std::string* FindString(std::string_view key) const;
    // The entry `key` as a whole number: a number, or a string that starts
    // with one, the way a resource dictionary's integerValue read it; empty
    // when missing or neither.
    std::optional<long long> FindInteger(std::string_view key) const;

    friend bool operator==(const PlistValue&, const PlistValue&) = default;

private:
    std::variant<Dictionary, Array, std::string, std::int64_t, double, bool, Data, PlistDate> m_value;
};
