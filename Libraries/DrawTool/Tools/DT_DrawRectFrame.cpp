/*
 * Emits the frame band of DT_DrawRectFrame as one triangle strip through the canvas builder, with
 * no shared state.
 */
#include "Tools/DT_DrawRectFrame.h"

#include "Canvas/VS_CanvasObjBuilder.h"
#include "Geometry/UT_Vector3.h"

void DT_DrawRectFrame(VS_CanvasObjBuilder& builder, const UT_Vector3& centre, float width, float height,
                      float lineWidth)
{
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    const float hl = lineWidth * 0.5f;
    const float cx = centre.x;
    const float cy = centre.y;
    const float z = centre.z;
    // Each pair is an inner corner (inset by hl) then an outer one (outset by hl), going (-x,-y),
    // (+x,-y), (+x,+y), (-x,+y); e.g. width 10 and lineWidth 2 at cx 0 give inner x -4 and outer x
    // -6.
    const UT_Vector3 corners[8] = {
        {cx - hw + hl, cy - hh + hl, z}, {cx - hw - hl, cy - hh - hl, z}, {cx + hw - hl, cy - hh + hl, z},
        {cx + hw + hl, cy - hh - hl, z}, {cx + hw - hl, cy + hh - hl, z}, {cx + hw + hl, cy + hh + hl, z},
        {cx - hw + hl, cy + hh - hl, z}, {cx - hw - hl, cy + hh + hl, z},
    };
    builder.BeginTriangleStrip();
    for (const UT_Vector3& v : corners)
        builder.Vertex(v);
    builder.Vertex(corners[0]);
    builder.Vertex(corners[1]);
    builder.End();
}
