#pragma once

#include "Geometry/UT_Vector3.h"

class BM_Bitmap;
class CGraphicOps;
class GR_BitmapDrawingObj;

// Drawing a bitmap drawing into a view: its picture in the placement
// rectangle (5000 units wide, centred on the origin), one pickable area in
// a picking pass, and dimmed by a dark overlay while a colour transform
// other than the normal one is installed.
void GR_DrawBitmapDrawingPicture(GR_BitmapDrawingObj& drawing, CGraphicOps& ops);
// The picture into the rectangle of the corners C0 (lower left) to C3
// (upper right): a Cairo canvas draws the pixel map itself; any other
// canvas draws the unit-square bitmap object under a placement matrix.
void GR_DrawBitmapInCorners(const BM_Bitmap& bitmap, CGraphicOps& ops, const UT_Vector3& c0, const UT_Vector3& c1,
                            const UT_Vector3& c2, const UT_Vector3& c3);
