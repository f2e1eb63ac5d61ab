#pragma once

#include <cstdint>

// Smooth shading drawn as quad strips in immediate mode from any colour
// callback: stop i lies at a position (0 at the start of the shading, 1 at
// its end) with a colour. A linear shading puts position p on the line
// x = 2p - 1 of shading space, strips running from y = -1 to 1; a radial one
// puts it on the circle of radius p. Drawing stops after the first stop at
// position 1 or beyond.

// Writes the i-th stop's colour (0..1) and answers its position.
using GLShading_ColorFunction = float (*)(void* data, int32_t index, float out[4]);
// An offset added to 1 to scale a stop's position along the strip.
using GLShading_WarpFunction = float (*)(void* data, float position, float t);

struct GLShading_Record
{
    GLShading_ColorFunction color = nullptr;
    void* colorData = nullptr;
    GLShading_WarpFunction warp = nullptr;
    void* warpData = nullptr;
    float steps = 1.0f;
};

using GLShading_Shader = void (*)(const GLShading_Record& record);

void GLShading_Linear(const GLShading_Record& record);
void GLShading_Radial(const GLShading_Record& record);
float GLShading_NoWarp(void* data, float position, float t);
// Quads per ring of a radial shading for the given steps (3 to 1024).
int32_t GLShading_RadialSteps(float steps);

void GLShading_Draw(GLShading_Shader shader, float steps, GLShading_ColorFunction color, void* colorData,
                    GLShading_WarpFunction warp, void* warpData);
// Multiplies the current matrix so that shading space lands on the axis
// (x0, y0)-(x1, y1): position 0 at the first point, 1 at the second (the
// centre and the radius of a radial shading). A linear axis of no length
// spans the area of the given width from its left edge `x0`, unrotated.
void GLShading_ApplyTransform(GLShading_Shader shader, float x0, float y0, float x1, float y1, float width,
                              float height);
