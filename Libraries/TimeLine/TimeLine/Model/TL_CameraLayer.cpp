/*
 * Implements the camera row, which draws an extent bar from its owning list's shown frames before
 * the ordinary row drawing.
 */
#include "Model/TL_CameraLayer.h"

#include "Model/TL_LayerList.h"

TL_CameraLayer::TL_CameraLayer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart,
                               int trackLength, const TL_Color& barColor, const TL_Color& rowColor,
                               const std::string* note, bool bold, bool excluded, TL_LayerList* owner)
    : TL_Layer(name, depth, visible, collapsed, trackStart, trackLength, barColor, rowColor, note, bold, excluded),
      m_owner(owner)
{
}

// Movable only when the layer is selected whole and its track has frames.
bool TL_CameraLayer::CanMoveTrack(const TL_CellsSelection& cells) const { return IsWholeTrackMovable(cells); }

void TL_CameraLayer::Draw(cairo_t* context, int x, int y, int columnWidth, bool selected, TL_CellsSelection cells,
                          bool drawMark, int firstColumn, int columnCount, const TL_IndexMapper& mapper)
{
    // The extent bar goes first so the layer's own bar, symbols and mark paint over it; without an
    // owner the row is drawn like any other layer.
    if (m_owner)
        DrawExtentBar(context, x, y, columnWidth, m_owner->GetFirstShownFrame(), m_owner->GetLastShownFrame(false),
                      mapper);
    TL_Layer::Draw(context, x, y, columnWidth, selected, cells, drawMark, firstColumn, columnCount, mapper);
}
