/*
 * Declares a leaf layer type that may sit under a parent but never takes children, reports the
 * type name "media_element" and overrides the test for moving its track.
 */
#pragma once

#include "Model/TL_Layer.h"

// A media link.
class TL_MediaLayer : public TL_Layer {
public:
    TL_MediaLayer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart, int trackLength,
                  const TL_Color& barColor, const TL_Color& rowColor, const std::string* note, bool excluded);

    const char* GetTypeName() const override { return "media_element"; }
    bool CanHaveChildren() const override { return false; }
    bool CanBeChild() const override { return true; }
    bool CanMoveTrack(const TL_CellsSelection& cells) const override;
};
