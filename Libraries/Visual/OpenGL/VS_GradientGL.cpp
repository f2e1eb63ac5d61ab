/*
 * Fills a palette colour's gradient into the current OpenGL context through the GLShading shaders,
 * after checking the viewport, markers and type, and feeds the shaders stop colours through a
 * callback.
 */
#include "OpenGL/VS_GradientGL.h"

#include "OpenGL/GLShading.h"

#include "Canvas/VS_GradientStops.h"
#include "Color/CM_Color.h"
#include "Color/GR_Color.h"

namespace {

// Turns the shader's untyped data pointer back into the stop data and returns the colour of the
// indexed stop.
float VS_GradientGLStop(void* data, int32_t index, float out[4])
{
    return VS_GradientStopColor(*static_cast<const VS_GradientStopData*>(data), index, out);
}

} // namespace

bool VS_DrawGradientGL(const CM_Color* color, GR_GraphicOpsColorTransform* transform,
                       const GR_GradientGeometry& axis, const float area[4], int32_t viewportWidth,
                       int32_t viewportHeight)
{
    if (static_cast<uint32_t>(viewportWidth) <= 1 || static_cast<uint32_t>(viewportHeight) <= 1)
        return false;
    if (VS_GradientStopMarkerCount(color) == 0)
        return false;
    const int32_t type = color->GetGradientType();
    if (type < 0 || type > 2)
        return false;
    const GLShading_Shader shader = type == 2 ? GLShading_Radial : GLShading_Linear;
    VS_GradientStopData data;
    data.color = color;
    data.transform = transform;
    // Linear gradients span -32000 to 32000, so their end colours run far to both sides; radial
    // ones start at 0, the centre.
    data.start = type == 2 ? 0.0f : -32000.0f;
    data.end = 32000.0f;
    GLShading_ApplyTransform(shader, static_cast<float>(axis.x0), static_cast<float>(axis.y0),
                             static_cast<float>(axis.x1), static_cast<float>(axis.y1), area[2], area[3]);
    // The shader gets a callback plus a pointer to this local data and reads each stop colour
    // through them.
    GLShading_Draw(shader, type == 2 ? 60.0f : 1.0f, VS_GradientGLStop, &data, nullptr, nullptr);
    return true;
}
