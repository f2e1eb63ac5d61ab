#include "ColorUI/PathAxisUnits.h"

#include "Units/UT_NumberConverter.h"

#include <cmath>

namespace {

// The scene preference's coordinate unit for fields: each axis in its own
// field unit.
constexpr int32_t kFieldsMode = 3;

struct AxisSuffixes {
    const char* positive;
    const char* negative;
};
constexpr AxisSuffixes kAxisSuffixes[3] = {{" E", " W"}, {" N", " S"}, {" F", " B"}};

bool KnownAxis(int32_t axis) { return axis >= 0 && axis < 3; }

} // namespace

double PathAxis_displayFactor(int32_t mode, int32_t axis)
{
    // A unit the converter does not know converts with 0, which would divide
    // the least range by zero: such a unit shows world units, as its caption
    // says.
    const int unit = mode == kFieldsMode ? axis + kUT_UnitFieldsEW : mode;
    const double f = UT_NumberConverter::convertionFromUnit(kUT_UnitWorld, unit);
    return std::isfinite(f) && f > 0 ? f : 1.0;
}

const char* PathAxis_unitCaptionKey(int32_t mode)
{
    switch (mode) {
    case kUT_UnitCentimeters: return "FE_Centimeters";
    case kUT_UnitInches: return "FE_Inches";
    case kFieldsMode: return "FE_Fields";
    default: return "FE_WorldUnits";
    }
}

const char* PathAxis_positiveSuffix(int32_t axis) { return KnownAxis(axis) ? kAxisSuffixes[axis].positive : ""; }

const char* PathAxis_negativeSuffix(int32_t axis) { return KnownAxis(axis) ? kAxisSuffixes[axis].negative : ""; }
