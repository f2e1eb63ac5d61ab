/*
 * Converts scene coordinates among six units through a 6×6 factor table built once from the
 * field-guide constants, and formats and reads them as text. posStrNegStrForUnit stores a unit's
 * pair of words in one shared SignWords object. stringForValue and parseString call it first, so
 * the later formatting and unitSignForString see the words of the target or current unit. Field
 * units show a direction word instead of a minus sign, except when the preferred localizations
 * include "Japanese".
 */
#include "Units/UT_NumberConverter.h"

#include "Units/UnitText.h"

#include "Locale/NSLocaleRef.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kNumberUnitCount = 6;

struct UnitNames {
    const char* shortName;
    const char* longName;
};
constexpr UnitNames kNumberNames[3] = {{"cm", "cms"}, {"in", "inch"}, {"wu", "wu"}};
constexpr const char* kDirectionWords[3][2] = {{"E", "W"}, {"N", "S"}, {"F", "B"}};

struct NumberTable {
    double t[kNumberUnitCount][kNumberUnitCount];

    NumberTable()
    {
        const double A = 0.5;                // inches per east-west field
        const double B = 0.375;              // inches per north-south field
        const double D = 208.33333333333334; // world units per east-west field
        const double E = 156.25;             // world units per north-south field
        // Forward-backward fields follow from the camera's field of view.
        const double C = (2500 / std::tan(0.261903)) / 12 / 416.6666666666667;
        const double F = 2 * ((2500 / std::tan(0.261903)) * 208.33333333333334 / 12 / 416.6666666666667);
        // Row is the source unit, column the target, in enum order cm, in, wu, EW, NS, FB. For
        // example, t[1][0] = 2.54 turns 2 in into 5.08 cm, and t[3][1] = A turns 4 east-west
        // fields into 2 in. The zeros between two different field units make such conversions give
        // 0.
        const double rows[kNumberUnitCount][kNumberUnitCount] = {
            {1.0, 0.39370078740157477, D / (A * 2.54), 1 / (A * 2.54), 1 / (B * 2.54), 1 / (C * 2.54)},
            {2.54, 1.0, D / A, 1 / A, 1 / B, 1 / C},
            {0.006096, 0.0024, 1.0, 1 / D, 1 / E, 1 / F},
            {A * 2.54, A, D, 1.0, 0, 0},
            {B * 2.54, B, E, 0, 1.0, 0},
            {C * 2.54, C, F, 0, 0, 1.0},
        };
        // The rows depend on values computed in the constructor body, so they are built in a local
        // array and then copied into the member in row-major order.
        std::copy(&rows[0][0], &rows[0][0] + kNumberUnitCount * kNumberUnitCount, &t[0][0]);
    }
};

const NumberTable& NumberFactors()
{
    // A function-local static: built on first use by any operation, or early through initialize.
    static const NumberTable table;
    return table;
}

bool InNumberTable(int unit) { return unit >= 0 && unit < kNumberUnitCount; }

// The sign words of the last format or parse.
struct SignWords {
    std::string pos;
    std::string neg;
};
SignWords& Current()
{
    // One object for the whole process with no locking. Each call to posStrNegStrForUnit with a
    // unit from 0 to 5 overwrites it.
    static SignWords words;
    return words;
}

bool PreferredLocalizationsIncludeJapanese()
{
    const std::vector<std::string> localizations = NSBundle_preferredLocalizations();
    // Each localization name is compared exactly, including case, with "Japanese".
    return std::find(localizations.begin(), localizations.end(), "Japanese") != localizations.end();
}

} // namespace

void UT_NumberConverter::initialize() { NumberFactors(); }

double UT_NumberConverter::convertionFromUnit(int fromUnit, int toUnit)
{
    return InNumberTable(fromUnit) && InNumberTable(toUnit) ? NumberFactors().t[fromUnit][toUnit] : 0.0;
}

double UT_NumberConverter::doubleValue(double v, int fromUnit, int toUnit)
{
    return v * convertionFromUnit(fromUnit, toUnit);
}

bool UT_NumberConverter::posStrNegStrForUnit(UT_String* pos, UT_String* neg, int unit)
{
    if (unit >= kUT_UnitCentimeters && unit <= kUT_UnitWorld) {
        // Units 0 to 2 get their short name as both words. unitSignForString then matches it as
        // the positive word, with sign +1.
        Current() = {kNumberNames[unit].shortName, kNumberNames[unit].shortName};
    } else if (unit >= kUT_UnitFieldsEW && unit <= kUT_UnitFieldsFB) {
        // unit − 3 maps units 3 to 5 onto rows 0 to 2; for example, unit 4 gives "N" and "S".
        Current() = {kDirectionWords[unit - 3][0], kDirectionWords[unit - 3][1]};
    } else {
        // Any other unit returns here, leaving the current words and *pos and *neg untouched.
        return false;
    }
    if (pos)
        *pos = Current().pos.c_str();
    if (neg)
        *neg = Current().neg.c_str();
    return unit >= kUT_UnitFieldsEW;
}

UT_String UT_NumberConverter::stringForValue(double v, int fromUnit, int toUnit, bool showUnit, int digitsAfterPoint)
{
    double converted = doubleValue(v, fromUnit, toUnit);
    // Called with null outputs only to make toUnit's words current; its result says whether they
    // are direction words. An out-of-range toUnit leaves the previous words in force.
    const bool directions = posStrNegStrForUnit(nullptr, nullptr, toUnit);
    // Without the unit, the number keeps its sign even for field units.
    if (!showUnit)
        return UT_String(UnitText_FormatFixed(converted, digitsAfterPoint));

    std::string word = Current().pos;
    if (directions) {
        // The Japanese texts show signed field values without a word.
        if (PreferredLocalizationsIncludeJapanese()) {
            word.clear();
        } else if (converted < 0) {
            converted = -converted;
            word = Current().neg;
        }
    }
    return UT_String(UnitText_FormatFixed(converted, digitsAfterPoint) + " " + word);
}

UT_String UT_NumberConverter::stringForValue(double v, int fromUnit, int toUnit)
{
    return stringForValue(v, fromUnit, toUnit, true, 2);
}

bool UT_NumberConverter::unitSignForString(int* unit, double* sign, const UT_String& word)
{
    *sign = 1.0;
    const std::string_view typed = word.str();
    // The current words come first. After the words of unit 3, "e" gives sign +1 and "w" gives −1
    // without changing *unit; for unit 1, "in" is already matched here.
    if (UnitText_EqualNoCase(typed, Current().pos))
        return true;
    if (UnitText_EqualNoCase(typed, Current().neg)) {
        *sign = -1.0;
        return true;
    }
    // Short or long names ("cm" or "cms", "in" or "inch", "wu") switch *unit with sign +1.
    // Direction words of a unit other than the current one are not matched.
    for (int u = kUT_UnitCentimeters; u <= kUT_UnitWorld; ++u) {
        if (UnitText_EqualNoCase(typed, kNumberNames[u].shortName) || UnitText_EqualNoCase(typed, kNumberNames[u].longName)) {
            *unit = u;
            return true;
        }
    }
    return false;
}

bool UT_NumberConverter::parseString(const UT_String& text, double* value, int* unit)
{
    // Makes the words of the unit in force current before reading, so a direction word typed for
    // that unit is recognized.
    posStrNegStrForUnit(nullptr, nullptr, *unit);
    const std::optional<UnitTextReading> reading = UnitText_Read(text.str());
    if (!reading)
        return false;
    // For example, with *unit 3, "2.5 W" gives −2.5 in unit 3, while "2.5 inch" gives 2.5 and unit
    // 1.
    int named = *unit;
    double sign = 1.0;
    if (!reading->word.empty() && !unitSignForString(&named, &sign, UT_String(reading->word)))
        return false;
    *value = reading->number * sign;
    *unit = named;
    return true;
}
