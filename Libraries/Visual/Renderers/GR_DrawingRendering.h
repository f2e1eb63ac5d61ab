#pragma once

class CGraphicOps;
class GR_BitmapDrawingObj;
class GR_VectorDrawingObj;

// Drawing the drawings of the model into a view: the layers of a vector
// drawing whose frames meet the visible area go to the target canvas's
// layer renderer; a bitmap drawing draws its picture through the canvas.
void GR_DrawVectorDrawing(GR_VectorDrawingObj& drawing, CGraphicOps& ops);
// Records the lists of the layers GR_DrawVectorDrawing would draw into the
// display-list cache where none fits yet, drawing nothing.
void GR_RecordVectorDrawing(GR_VectorDrawingObj& drawing, CGraphicOps& ops);
void GR_DrawBitmapDrawing(GR_BitmapDrawingObj& drawing, CGraphicOps& ops);
