/*
 * Converts angle values between degrees (0) and radians (1) by multiplying with a 2×2 factor table
 * built once on first use, and formats or reads their texts through the UnitText helpers. The
 * names "deg" and "rad" share the table's indices, so unitStrForUnit and unitForString map between
 * names and units. parseString reads a number and an optional word and keeps the caller's unit
 * when no word follows.
 */
#include "Units/UT_AngleConverter.h"

#include "Units/UnitText.h"

namespace {

constexpr int kUnitCount = 2;
constexpr const char* kNames[kUnitCount] = {"deg", "rad"};

struct Table {
    // Row is the source unit, column the target: 90 deg × t[0][1] = 90 × 0.0174532925199433 ≈
    // 1.5708 rad.
    double t[kUnitCount][kUnitCount] = {{1.0, 0.0174532925199433}, {57.29577951308232, 1.0}};
};

const Table& Factors()
{
    // A function-local static is built once on first call, and C++ makes that first construction
    // thread-safe; initialize only forces it early.
    static const Table table;
    return table;
}

bool InTable(int unit) { return unit >= 0 && unit < kUnitCount; }

} // namespace

void UT_AngleConverter::initialize() { Factors(); }

double UT_AngleConverter::convertionFromUnit(int fromUnit, int toUnit)
{
    // An out-of-range unit gives 0 instead of reading outside the table, so doubleValue then
    // returns 0.
    return InTable(fromUnit) && InTable(toUnit) ? Factors().t[fromUnit][toUnit] : 0.0;
}

double UT_AngleConverter::doubleValue(double v, int fromUnit, int toUnit)
{
    return v * convertionFromUnit(fromUnit, toUnit);
}

bool UT_AngleConverter::unitStrForUnit(UT_String* name, int unit)
{
    if (!InTable(unit))
        return false;
    *name = kNames[unit];
    return true;
}

bool UT_AngleConverter::unitForString(int* unit, const UT_String& word)
{
    for (int u = 0; u < kUnitCount; ++u) {
        // Case is ignored for ASCII letters only, so "DEG" gives unit 0; the first matching name
        // wins.
        if (UnitText_EqualNoCase(word.str(), kNames[u])) {
            *unit = u;
            return true;
        }
    }
    return false;
}

UT_String UT_AngleConverter::stringForValue(double v, int fromUnit, int toUnit, bool showUnit, int digitsAfterPoint)
{
    std::string text = UnitText_FormatFixed(doubleValue(v, fromUnit, toUnit), digitsAfterPoint);
    if (showUnit)
        text += std::string(" ") + (InTable(toUnit) ? kNames[toUnit] : "");
    return UT_String(text);
}

UT_String UT_AngleConverter::stringForValue(double v, int fromUnit, int toUnit)
{
    return stringForValue(v, fromUnit, toUnit, true, 2);
}

bool UT_AngleConverter::parseString(const UT_String& text, double* value, int* unit)
{
    const std::optional<UnitTextReading> reading = UnitText_Read(text.str());
    if (!reading)
        return false;
    // named starts as the caller's unit, so a text with no word keeps it. A word that names no
    // unit returns false before *value or *unit is written.
    int named = *unit;
    if (!reading->word.empty() && !unitForString(&named, UT_String(reading->word)))
        return false;
    *value = reading->number;
    *unit = named;
    return true;
}
