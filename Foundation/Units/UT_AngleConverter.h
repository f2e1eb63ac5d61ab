#pragma once

#include "String/UT_String.h"

enum UT_AngleUnit : int {
    kUT_UnitDegrees = 0,
    kUT_UnitRadians = 1,
};

// Converts angles between degrees and radians and to and from the texts the
// user sees and types, as UT_NumberConverter does for coordinates but
// without direction words. Class operations only. Units outside 0 and 1
// convert with the factor 0.
class UT_AngleConverter {
public:
    UT_AngleConverter() = delete;

    static void initialize();
    static double doubleValue(double v, int fromUnit, int toUnit);
    static double convertionFromUnit(int fromUnit, int toUnit);
    static UT_String stringForValue(double v, int fromUnit, int toUnit, bool showUnit, int digitsAfterPoint);
    // With the unit's name and 2 digits.
    static UT_String stringForValue(double v, int fromUnit, int toUnit);
    // The number as typed; *unit becomes the unit the word named ("deg",
    // "rad", any case) or stays when there was no word.
    static bool parseString(const UT_String& text, double* value, int* unit);
    static bool unitForString(int* unit, const UT_String& word);
    static bool unitStrForUnit(UT_String* name, int unit);
};
