#pragma once
// Which shapes of a movie move, and which are plain bitmap rectangles.

#include "MovieImport/FL_ImportWarnings.h"

#include <map>

class flaMovie;
class flaShape;
class flaShapeGroup;
class flaStyle;

// Every placed shape, true when any of its placements differs from the
// identity (position, depth-free z, scales and rotation compared exactly).
std::map<const flaShape*, bool> FL_ClassifyShapes(const flaMovie& movie);

// The group a bitmap rectangle is drawn from: the shape itself when it has
// paths and no nested group, its one nested group when it has neither paths
// of its own nor another group; otherwise null.
const flaShapeGroup* FL_SingleGroup(const flaShape& shape);
// The first path style's bitmap fill (its second fill, else its first).
const flaStyle* FL_FindBitmapFill(const flaShapeGroup& group);
// One path of five points on the group's bounds, filled with a bitmap whose
// matrix scales (a zero or non-finite scale is no rectangle). A bitmap fill
// of any other shape records code 5 when a warning list is given.
bool FL_IsBitmapRectangle(const flaShape& shape, FL_WarningList* warnings);
