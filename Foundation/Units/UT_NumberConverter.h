#pragma once

#include "String/UT_String.h"

// Coordinate units of the scene, as the preferences and the text fields use
// them. The field units measure along one axis of the animation field guide
// and show a direction word instead of a sign.
enum UT_CoordinateUnit : int {
    kUT_UnitCentimeters = 0,
    kUT_UnitInches = 1,
    kUT_UnitWorld = 2,
    kUT_UnitFieldsEW = 3,
    kUT_UnitFieldsNS = 4,
    kUT_UnitFieldsFB = 5,
};

// Converts scene coordinates between units and to and from the texts the
// user sees and types. Class operations only. The pair of sign words of the
// last format or parse is shared state of the class (main thread only).
// Units outside 0 to 5 convert with the factor 0.
class UT_NumberConverter {
public:
    UT_NumberConverter() = delete;

    // Builds the tables; every other operation does so on first use.
    static void initialize();

    // v × the factor from `fromUnit` to `toUnit`; 0 between two different
    // field units.
    static double doubleValue(double v, int fromUnit, int toUnit);
    static double convertionFromUnit(int fromUnit, int toUnit);

    // The value in `toUnit`, with `digitsAfterPoint` digits in the user's
    // locale and, when `showUnit`, a blank and the unit's word ("1.00 in",
    // "1.00 W" for a westward field value).
    static UT_String stringForValue(double v, int fromUnit, int toUnit, bool showUnit, int digitsAfterPoint);
    static UT_String stringForValue(double v, int fromUnit, int toUnit);

    // Reads what the user typed, the whole text: a number and an optional
    // unit or direction word. *unit is the unit in force on entry
    // and the unit the text named on return; *value is in that unit, with
    // the sign of a direction word. False, and nothing written, for a text
    // without a leading number or with a word that names nothing.
    static bool parseString(const UT_String& text, double* value, int* unit);

    // Accepts a word against the current sign words, then the names of the
    // centimetre, inch and world units (ignoring case).
    static bool unitSignForString(int* unit, double* sign, const UT_String& word);

    // The sign words of `unit`, which become the current ones: the short
    // name twice for units 0 to 2 (false), the direction words for the field
    // units (true); nothing for other units (false).
    static bool posStrNegStrForUnit(UT_String* pos, UT_String* neg, int unit);
};
