/*
 * Implements the list's row helpers: a rectangular frame selection over consecutive rows, clearing
 * the marks of selected rows, the frame span of a layer's subtree, and finding a layer's row by a
 * linear scan of GetRowLayer.
 */
#include "Model/TL_LayerList.h"

#include "Model/TL_Layer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// Frames and rows may come in either order. The rows must exist, since each row's layer is used
// without a null check. The new selection replaces the old one.
void TL_LayerList::SelectRange(int rowA, int frameA, int rowB, int frameB)
{
    const int lo = std::min(frameA, frameB);
    const int hi = std::max(frameA, frameB);
    const int step = rowB >= rowA ? 1 : -1;
    const int rows = std::abs(rowA - rowB) + 1;
    TL_Selection selection;
    for (int i = 0; i < rows; ++i) {
        const int row = rowA + i * step;
        const TL_Track& track = GetRowLayer(row)->GetTrack();
        const int start = track.GetStart();
        const int end = start + track.GetLength();
        // The rectangle ends at the first row whose bar lies wholly outside
        // the frames, even if later rows would meet them.
        if (lo < start) {
            if (hi < start)
                break;
            selection.AddWithCells(row, TL_CellsSelection(0, std::min(hi + 1, end) - start));
        } else {
            if (end <= lo)
                break;
            // Cells are offsets from the track start, clipped to its end. Example: start 10,
            // length 5 and frames 12 to 20 give cells at offset 2, count 3, that is frames 12 to
            // 14.
            selection.AddWithCells(row, TL_CellsSelection(lo - start, std::min(hi + 1, end) - lo));
        }
    }
    SetRowSelection(selection);
}

void TL_LayerList::ClearMovePreviews()
{
    TL_Selection selection = GetRowSelection();
    // Clears any mark, not only move marks, on each selected row.
    for (int row = selection.First(); row != -1; row = selection.Next())
        GetRowLayer(row)->ClearMark();
}

// Outputs 0 and 0 when the layer is not listed or when no bar in it or its subtree has frames. The
// subtree is the run of following rows deeper than the layer. Example: an empty peg whose children
// span 5 to 9 and 12 to 13 gives first 5 and count 9.
void TL_LayerList::GetSubtreeFrames(const TL_Layer* layer, int* first, int* count) const
{
    *first = 0;
    *count = 0;
    const int row = FindLayerRow(layer);
    if (row < 0)
        return;
    // Only bars with frames count, the peg's own included.
    int low = INT_MAX;
    int high = INT_MIN;
    if (!layer->GetTrack().IsEmpty()) {
        low = layer->GetTrack().GetStart();
        high = layer->GetLastFrame(false);
    }
    const int rows = GetRowCount();
    for (int r = row + 1; r < rows; ++r) {
        const TL_Layer* child = GetRowLayer(r);
        if (child->GetDepth() <= layer->GetDepth())
            break;
        if (child->GetTrack().IsEmpty())
            continue;
        low = std::min(low, child->GetTrack().GetStart());
        high = std::max(high, child->GetLastFrame(false));
    }
    if (high < low)
        return;
    *first = low;
    *count = high - low + 1;
}

int TL_LayerList::GetLayerRow(const TL_Layer* layer) const
{
    const int rows = GetRowCount();
    for (int row = 0; row < rows; ++row) {
        if (GetRowLayer(row) == layer)
            return row;
    }
    // When the layer is not found, answers the row count, one past the last row; FindLayerRow
    // turns that into -1.
    return rows;
}

int TL_LayerList::FindLayerRow(const TL_Layer* layer) const
{
    const int row = GetLayerRow(layer);
    return row < GetRowCount() ? row : -1;
}
