#pragma once

struct UT_Vector3;
class VS_CanvasObjBuilder;

// A band of `lineWidth` along the edges of an axis-aligned rectangle centred
// on `centre` (in its z plane): one triangle strip of ten vertices, inner
// and outer corners alternating, closed by the first two again.
void DT_DrawRectFrame(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, float width, float height,
                      float lineWidth);
