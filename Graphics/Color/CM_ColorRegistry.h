#pragma once

#include <cstdint>
#include <map>

class CM_BaseColorObj;

// Colour id → colour, through which every drawing resolves its colours.
// Ordered by the id read as a signed 64-bit integer.
using CM_ColorRegistry = std::map<int64_t, CM_BaseColorObj*>;

// Enters the colour under its id unless the id is taken; true when entered.
bool CM_RegisterColor(CM_ColorRegistry& registry, CM_BaseColorObj* color);
// Erases the colour's entry, but only when the entry is this colour: a
// colour that shares its id with the registered one (a duplicate, or a
// loaded colour carrying a fixed id) must not take the registered one out.
void CM_UnregisterColor(CM_ColorRegistry& registry, const CM_BaseColorObj* color);
