#pragma once

#include "String/UT_String.h"

#include <cstdint>

// One named entry of an export's size report: a scene, a frame, a level, a
// shape or a media object, with the bits written for it and for everything
// below it.
struct FL_SizeReportItem {
    UT_String name;
    static constexpr int kNoParent = -1;
    // Index of the parent entry, or kNoParent. Not 0: sorting moves a real
    // entry to index 0, and its children must keep it.
    int parent = kNoParent;
    // 64 bits: a movie past 512 MB holds more bits than 32 count.
    uint64_t bits = 0;

    FL_SizeReportItem() = default;
    FL_SizeReportItem(const UT_String& itemName, int parentIndex) : name(itemName), parent(parentIndex) {}
};
