#pragma once

// Images for engine tests: named images are names, and what
// is composited into an image while it has the focus is recorded.

#include "Images/NSImageRef.h"

#include <string>
#include <vector>

struct RecordedComposite {
    std::string name;
    float x, y;
    int operation;
    bool operator==(const RecordedComposite& other) const
    {
        return name == other.name && x == other.x && y == other.y && operation == other.operation;
    }
};

class RecordingImage : public NSImageObject {
public:
    RecordingImage(std::string n, float w, float h) : name(std::move(n)), width(w), height(h) {}
    std::string name;
    float width, height;
    std::vector<RecordedComposite> drawn;
    int focusLocks = 0;
};

inline RecordingImage* RecordingImage_of(NSImageRef image) { return static_cast<RecordingImage*>(image); }
