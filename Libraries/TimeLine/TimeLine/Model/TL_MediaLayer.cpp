/*
 * Builds a media layer on the base layer's constructor, and lets its track move only when the base
 * class finds the whole track movable for the given cells.
 */
#include "Model/TL_MediaLayer.h"

TL_MediaLayer::TL_MediaLayer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart,
                             int trackLength, const TL_Color& barColor, const TL_Color& rowColor,
                             const std::string* note, bool excluded)
    : TL_Layer(name, depth, visible, collapsed, trackStart, trackLength, barColor, rowColor, note, false, excluded)
{
}

bool TL_MediaLayer::CanMoveTrack(const TL_CellsSelection& cells) const { return IsWholeTrackMovable(cells); }
