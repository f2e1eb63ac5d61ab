/*
 * Tests UT_NumberConverter and UT_AngleConverter: converting values between units, formatting them
 * with a unit name or a direction letter, and parsing typed text back into a value and unit.
 * Formatting and parsing depend on shared locale state, so the fixture sets a decimal point and
 * English as the preferred localization before each test and clears both afterwards. Tests that
 * change either setting rely on TearDown to undo it. Conversion factors, sign words and unit names
 * are also checked on their own.
 */
#include "Units/UT_AngleConverter.h"
#include "Units/UT_NumberConverter.h"

#include "Locale/NSLocaleRef.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies the text out so EXPECT_EQ compares contents, not pointers.
std::string Text(const UT_String& s) { return s.c_str(); }

class UnitConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSLocale_setDecimalSeparator(".");
        NSBundle_setPreferredLocalizations({"English"});
    }
    void TearDown() override
    {
        NSLocale_setDecimalSeparator("");
        NSBundle_setPreferredLocalizations({});
    }
};

TEST_F(UnitConversionTest, FormatsInTheTargetUnit)
{
    struct Case {
        double v;
        int from, to;
        const char* expected;
    };
    // Field units show the size with a direction letter in place of a sign. Worked through: -1.27
    // cm is -0.5 inch, one east-west field is 0.5 inch, so the result is 1.00 W. One north-south
    // field is 0.375 inch, so -0.375 inch gives 1.00 S.
    for (const Case c : {Case{2.54, kUT_UnitCentimeters, kUT_UnitInches, "1.00 in"},
                         Case{1, kUT_UnitInches, kUT_UnitWorld, "416.67 wu"},
                         Case{-1.27, kUT_UnitCentimeters, kUT_UnitFieldsEW, "1.00 W"},
                         Case{1.27, kUT_UnitCentimeters, kUT_UnitFieldsEW, "1.00 E"},
                         Case{-0.375, kUT_UnitInches, kUT_UnitFieldsNS, "1.00 S"},
                         Case{-2, kUT_UnitCentimeters, kUT_UnitCentimeters, "-2.00 cm"}})
        EXPECT_EQ(Text(UT_NumberConverter::stringForValue(c.v, c.from, c.to)), c.expected) << c.expected;

    // With false no unit or direction word is added, so the sign returns as a minus, and precision
    // 3 gives three decimals.
    EXPECT_EQ(Text(UT_NumberConverter::stringForValue(-1.27, kUT_UnitCentimeters, kUT_UnitFieldsEW, false, 3)),
              "-1.000");
}

TEST_F(UnitConversionTest, JapaneseShowsSignedFieldValuesWithoutAWord)
{
    NSBundle_setPreferredLocalizations({"Japanese", "English"});
    // Under Japanese the direction word is empty, so the minus stays and only the separating space
    // remains.
    EXPECT_EQ(Text(UT_NumberConverter::stringForValue(-1.27, kUT_UnitCentimeters, kUT_UnitFieldsEW)), "-1.00 ");
}

TEST_F(UnitConversionTest, FollowsTheUsersDecimalSeparator)
{
    NSLocale_setDecimalSeparator(",");
    // The locale's separator is used both for output and for parsing.
    EXPECT_EQ(Text(UT_NumberConverter::stringForValue(1.5, kUT_UnitInches, kUT_UnitInches, true, 1)), "1,5 in");
    double value = 0;
    int unit = kUT_UnitInches;
    ASSERT_TRUE(UT_NumberConverter::parseString("2,25 cm", &value, &unit));
    EXPECT_EQ(value, 2.25);
    EXPECT_EQ(unit, kUT_UnitCentimeters);
}

TEST_F(UnitConversionTest, ParsesNumbersWithUnitAndDirectionWords)
{
    struct Case {
        const char* text;
        int unitInForce;
        bool ok;
        double value;
        int unit;
    };
    // W and S negate, E is positive, a unit word switches the unit, and a bare number keeps the
    // unit in force. A direction letter counts only under its own field unit, so E under
    // centimetres and N under east-west fields fail.
    const Case cases[] = {
        {"3 w", kUT_UnitFieldsEW, true, -3, kUT_UnitFieldsEW},
        {"3 e", kUT_UnitFieldsEW, true, 3, kUT_UnitFieldsEW},
        {"2.5S", kUT_UnitFieldsNS, true, -2.5, kUT_UnitFieldsNS},
        {"2 CM", kUT_UnitInches, true, 2, kUT_UnitCentimeters},
        {"2 inch", kUT_UnitFieldsEW, true, 2, kUT_UnitInches},
        {" -4 wu", kUT_UnitCentimeters, true, -4, kUT_UnitWorld},
        {"7", kUT_UnitFieldsFB, true, 7, kUT_UnitFieldsFB},
        {"7 %", kUT_UnitInches, true, 7, kUT_UnitInches},
        {"1e2 cm", kUT_UnitInches, true, 100, kUT_UnitCentimeters},
        // Long texts are read whole: the word after a long number counts.
        {"12345678901", kUT_UnitCentimeters, true, 12345678901, kUT_UnitCentimeters},
        {"123456789 W", kUT_UnitFieldsEW, true, -123456789, kUT_UnitFieldsEW},
        {"1234.5678 in", kUT_UnitCentimeters, true, 1234.5678, kUT_UnitInches},
        {"12345.67 wu", kUT_UnitCentimeters, true, 12345.67, kUT_UnitWorld},
        {"12345.67 xyz", kUT_UnitCentimeters, false, 0, 0},
        {"5 E", kUT_UnitCentimeters, false, 0, 0},
        {"5 N", kUT_UnitFieldsEW, false, 0, 0},
        {"cm", kUT_UnitCentimeters, false, 0, 0},
        {"", kUT_UnitCentimeters, false, 0, 0},
        {"-", kUT_UnitCentimeters, false, 0, 0},
    };
    for (const Case& c : cases) {
        double value = 99;
        int unit = c.unitInForce;
        EXPECT_EQ(UT_NumberConverter::parseString(c.text, &value, &unit), c.ok) << c.text;
        // On failure both outputs keep their starting values: 99 and the unit in force.
        EXPECT_EQ(value, c.ok ? c.value : 99) << c.text;
        EXPECT_EQ(unit, c.ok ? c.unit : c.unitInForce) << c.text;
    }
}

TEST_F(UnitConversionTest, SignWordsFollowTheUnit)
{
    UT_String pos, neg;
    // Field units have a pair of direction words and return true; other units give their unit name
    // for both and return false.
    EXPECT_TRUE(UT_NumberConverter::posStrNegStrForUnit(&pos, &neg, kUT_UnitFieldsFB));
    EXPECT_EQ(Text(pos), "F");
    EXPECT_EQ(Text(neg), "B");
    EXPECT_FALSE(UT_NumberConverter::posStrNegStrForUnit(&pos, &neg, kUT_UnitInches));
    EXPECT_EQ(Text(pos), "in");
    EXPECT_EQ(Text(neg), "in");
    // An unknown unit returns false and leaves the previous words in place.
    EXPECT_FALSE(UT_NumberConverter::posStrNegStrForUnit(&pos, &neg, 9));
    EXPECT_EQ(Text(pos), "in");

    // The current words are those of the last format.
    UT_NumberConverter::stringForValue(1, kUT_UnitInches, kUT_UnitFieldsNS);
    int unit = kUT_UnitInches;
    double sign = 0;
    // s is read as the negative word of the north-south unit from the last format, giving -1 while
    // the unit stays as passed.
    EXPECT_TRUE(UT_NumberConverter::unitSignForString(&unit, &sign, "s"));
    EXPECT_EQ(sign, -1.0);
    EXPECT_EQ(unit, kUT_UnitInches);
}

TEST_F(UnitConversionTest, ConversionTable)
{
    // Units on different axes have no conversion and give 0.
    EXPECT_EQ(UT_NumberConverter::convertionFromUnit(kUT_UnitFieldsEW, kUT_UnitFieldsNS), 0.0);
    EXPECT_EQ(UT_NumberConverter::doubleValue(3, kUT_UnitFieldsEW, kUT_UnitInches), 1.5);
    // One east-west field is 0.5 inch and one inch is 416.67 world units, so the result is
    // 208.333...
    EXPECT_EQ(UT_NumberConverter::doubleValue(1, kUT_UnitFieldsEW, kUT_UnitWorld), 208.33333333333334);
    EXPECT_NEAR(UT_NumberConverter::convertionFromUnit(kUT_UnitFieldsFB, kUT_UnitInches), 1.86525, 5e-6);
    EXPECT_NEAR(UT_NumberConverter::convertionFromUnit(kUT_UnitFieldsFB, kUT_UnitWorld), 777.188, 5e-4);
    // Converting there and back must multiply out to 1 within rounding.
    EXPECT_NEAR(UT_NumberConverter::doubleValue(10, kUT_UnitInches, kUT_UnitCentimeters) *
                    UT_NumberConverter::convertionFromUnit(kUT_UnitCentimeters, kUT_UnitInches),
                10, 1e-12);
    // A unit code missing from the table gives a factor of 0.
    EXPECT_EQ(UT_NumberConverter::convertionFromUnit(kUT_UnitCentimeters, 6), 0.0);
}

TEST_F(UnitConversionTest, Angles)
{
    // The factor is pi/180 written to 15 decimals and is compared exactly.
    EXPECT_EQ(UT_AngleConverter::doubleValue(180, kUT_UnitDegrees, kUT_UnitRadians), 180 * 0.0174532925199433);
    // 180 degrees is pi radians, shown with two decimals.
    EXPECT_EQ(Text(UT_AngleConverter::stringForValue(180, kUT_UnitDegrees, kUT_UnitRadians)), "3.14 rad");
    EXPECT_EQ(Text(UT_AngleConverter::stringForValue(-45, kUT_UnitDegrees, kUT_UnitDegrees, false, 1)), "-45.0");

    struct Case {
        const char* text;
        bool ok;
        double value;
        int unit;
    };
    // Direction letters mean nothing to angles, so 30 w fails; a long number followed by its unit
    // word is still read whole.
    for (const Case c : {Case{"90", true, 90, kUT_UnitDegrees}, Case{"1.5 RAD", true, 1.5, kUT_UnitRadians},
                         Case{"-30 deg", true, -30, kUT_UnitDegrees}, Case{"30 w", false, 0, 0},
                         Case{"x", false, 0, 0}, Case{"123456.789 rad", true, 123456.789, kUT_UnitRadians}}) {
        double value = 99;
        int unit = kUT_UnitDegrees;
        EXPECT_EQ(UT_AngleConverter::parseString(c.text, &value, &unit), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(unit, c.unit) << c.text;
        } else {
            EXPECT_EQ(value, 99) << c.text;
        }
    }
    UT_String name;
    EXPECT_TRUE(UT_AngleConverter::unitStrForUnit(&name, kUT_UnitRadians));
    EXPECT_EQ(Text(name), "rad");
    // A unit code with no angle name returns false.
    EXPECT_FALSE(UT_AngleConverter::unitStrForUnit(&name, 2));
}

} // namespace
