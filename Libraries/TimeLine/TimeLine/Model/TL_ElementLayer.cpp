/*
 * Implements drawing-element rows and hands out the two frame symbols that all element tracks
 * share.
 */
#include "Model/TL_ElementLayer.h"

#include "Draw/TL_DrawingSymbol.h"

// Element rows are never bold.
TL_ElementLayer::TL_ElementLayer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart,
                                 int trackLength, const TL_Color& barColor, const TL_Color& rowColor,
                                 const std::string* note, bool excluded, bool image)
    : TL_Layer(name, depth, visible, collapsed, trackStart, trackLength, barColor, rowColor, note, false, excluded),
      m_image(image ? 1 : 0)
{
}

bool TL_ElementLayer::CanMoveTrack(const TL_CellsSelection& cells) const { return IsWholeTrackMovable(cells); }

TL_DrawingSymbol* TL_ElementLayer::GetKeySymbol()
{
    // Created on the first call and shared by every caller. Its selected state is whatever the
    // last SetSelected left, so it must be set before each Draw, as DrawSymbols does.
    static TL_DrawingSymbol key(1);
    return &key;
}

TL_DrawingSymbol* TL_ElementLayer::GetHoldSymbol()
{
    static TL_DrawingSymbol hold(2);
    return &hold;
}
