#pragma once

#include <optional>
#include <string>
#include <string_view>

// Number texts in the user's locale, shared by the coordinate and angle
// converters.

// `value` with `digits` digits after the decimal separator of the user's
// locale ("%.<digits>f" with that separator).
std::string UnitText_FormatFixed(double value, int digits);

// What the converters read of a typed text.
struct UnitTextReading {
    double number = 0.0;
    // The run of letters after the number (blanks between skipped); empty
    // when something else, or nothing, follows.
    std::string word;
};

// Reads the leading number of the whole `text` (blanks, a sign, digits with
// the locale's decimal separator, an exponent), then the word after it. The
// whole text counts: a cut after some characters would part a long number
// from its unit word ("1234.5678 in"). Empty when no number leads the text.
std::optional<UnitTextReading> UnitText_Read(std::string_view text);

// Comparison ignoring the case of ASCII letters.
bool UnitText_EqualNoCase(std::string_view a, std::string_view b);
