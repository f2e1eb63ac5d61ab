#pragma once

#include "Manipulators/DT_SelectionManipulator.h"

#include <vector>

class DT_CurrentDrawingAccess;
class GR_Layer;

// Puts the copies of each source layer in a new layer directly above that
// layer, each its own edit. The source layers are all looked up before the
// first insertion, since every new layer moves the index of those above it.
// Returns the new layers that survived their merge, in key order; the
// copies are consumed.
std::vector<GR_Layer*> DT_AddCopiesAboveSources(DT_CurrentDrawingAccess& access, LayerStrokeMap& copies);
