#pragma once

class DT_CurrentDrawingAccess;
class DT_DrawingSelection;

// Inside an open edit: takes the paint off the selected regions (and the
// islands nested in them) and the line off the selected strokes, so that
// the edit's merge drops them, then empties the selection. The tools run it
// on the source objects of a move, scale, rotate or nudge before the
// manipulated copies take their place.
void DT_ClearSelectionPaint(DT_CurrentDrawingAccess& access, DT_DrawingSelection& selection);
