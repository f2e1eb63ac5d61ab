#pragma once

#include <cstdint>

// The user defaults keep the coordinate unit as its place in the
// preferences window's list (0 centimetres, 1 inches, 2 fields); the engine
// as its unit number (0, 1, 3 east-west fields).

// The engine unit of a stored place, or `current` for a place that names none.
inline int32_t PR_UnitFromStoredIndex(int32_t stored, int32_t current)
{
    switch (stored) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 3;
    default:
        return current;
    }
}

inline int32_t PR_StoredIndexFromUnit(int32_t unit)
{
    return unit == 0 || unit == 1 ? unit : 2;
}
