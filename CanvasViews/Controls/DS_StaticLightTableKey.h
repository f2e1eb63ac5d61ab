#pragma once

#include <cstdint>

// Names one drawing of a drawing level by identifiers that outlive the
// objects: a removed level or scene that an undo puts back answers to the
// same key. Ordered scene, level, drawing, signed.
struct DS_StaticLightTableKey {
    int32_t sceneId = 0;
    int32_t levelId = 0;
    int32_t drawingKey = 0;

    friend bool operator<(const DS_StaticLightTableKey& a, const DS_StaticLightTableKey& b)
    {
        if (a.sceneId != b.sceneId)
            return a.sceneId < b.sceneId;
        if (a.levelId != b.levelId)
            return a.levelId < b.levelId;
        return a.drawingKey < b.drawingKey;
    }
    friend bool operator==(const DS_StaticLightTableKey&, const DS_StaticLightTableKey&) = default;
};
