#pragma once

#include <cstdint>

// How one axis of a peg's path is shown: the path holds world units, the
// user reads the scene preference's coordinate unit, and in fields each
// axis has a field unit of its own. Axes: 0 east-west, 1 north-south, 2
// front-back.

// World units to the shown unit on the axis; never 0 or infinite, so that
// callers may divide by it.
double PathAxis_displayFactor(int32_t mode, int32_t axis);
// The "SceneUI" key of the shown unit's caption.
const char* PathAxis_unitCaptionKey(int32_t mode);
// The value labels' suffixes for positive and negative values; empty for
// an axis outside 0-2.
const char* PathAxis_positiveSuffix(int32_t axis);
const char* PathAxis_negativeSuffix(int32_t axis);
