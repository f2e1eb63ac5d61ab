#pragma once

class AS_DopeSheetDrawingObj;
class GR_DrawingObj;

// The content of a drawing reference, loaded from its file on first use;
// null for no reference, an empty drawing, or a file that cannot be read
// (the drawing aids then leave a gap rather than stop drawing the frame).
GR_DrawingObj* CV_LoadedDrawing(const AS_DopeSheetDrawingObj* drawing);
