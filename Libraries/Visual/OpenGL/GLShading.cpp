/*
 * Draws smooth-shaded gradients with immediate-mode OpenGL in a unit shading space. GLShading_Draw
 * packs the colour function, the optional warp and the step count into a record, then calls a
 * shader. Linear bands run from x = −1 to 1, and radial rings run from the centre out to radius 1.
 * GLShading_ApplyTransform maps that space onto the area's axis or circle. The colour function
 * answers the position of stop i and fills its RGBA, and each shader draws one band between each
 * pair of consecutive stops.
 */
#include "OpenGL/GLShading.h"

#include <GL/gl.h>

#include <cmath>

float GLShading_NoWarp(void*, float, float)
{
    return 0.0f;
}

int32_t GLShading_RadialSteps(float steps)
{
    int32_t k = static_cast<int32_t>(steps);
    if (k <= 3)
        k = 3;
    if (k > 1024)
        k = 1024;
    return k;
}

void GLShading_Draw(GLShading_Shader shader, float steps, GLShading_ColorFunction color, void* colorData,
                    GLShading_WarpFunction warp, void* warpData)
{
    GLShading_Record record;
    record.color = color;
    record.colorData = colorData;
    // With no warp given, the offset is zero, so every scale factor (warp + 1) is 1.
    record.warp = warp ? warp : GLShading_NoWarp;
    record.warpData = warpData;
    // Steps are clamped to at least 1, so the linear shader never divides by zero.
    record.steps = steps < 1.0f ? 1.0f : steps;
    // The bands blend their stops across: a canvas may have left flat
    // shading on.
    glShadeModel(GL_SMOOTH);
    // Without both a shader and a colour function nothing is drawn, though smooth shading has
    // already been set.
    if (shader && color)
        shader(record);
}

void GLShading_Linear(const GLShading_Record& record)
{
    const int32_t k = static_cast<int32_t>(record.steps);
    const float h = 1.0f / static_cast<float>(k);
    float c0[4], c1[4];
    float p0 = record.color(record.colorData, 0, c0);
    // The band loop stops only once a stop's position reaches 1, so the colour function must
    // eventually answer at least 1.
    for (int32_t i = 1;; ++i) {
        const float p1 = record.color(record.colorData, i, c1);
        glBegin(GL_QUAD_STRIP);
        float y = -1.0f;
        for (int32_t r = 0; r <= k; ++r) {
            const float t = static_cast<float>(r) * h;
            // The warp bends each band edge along its height. The factor (warp + 1) scales x about
            // the centre.
            const float a = record.warp(record.warpData, p0, t) + 1.0f;
            const float b = record.warp(record.warpData, p1, t) + 1.0f;
            glColor4fv(c0);
            // Position 0..1 maps to x −1..1.
            glVertex2f((2.0f * p0 - 1.0f) * a, y);
            glColor4fv(c1);
            glVertex2f((2.0f * p1 - 1.0f) * b, y);
            // There are k + 1 rows spanning y = −1 to 1. With 4 steps, for example, the rows sit
            // at −1, −0.5, 0, 0.5 and 1.
            y += 2.0f * h;
        }
        glEnd();
        if (p1 >= 1.0f)
            break;
        for (int j = 0; j < 4; ++j)
            c0[j] = c1[j];
        p0 = p1;
    }
}

void GLShading_Radial(const GLShading_Record& record)
{
    // Rings need at least 3 sides and get at most 1024. For example, 2.5 steps becomes 3.
    const int32_t k = GLShading_RadialSteps(record.steps);
    const float h = 1.0f / static_cast<float>(k);
    const float theta = static_cast<float>(h * (2.0 * 3.141592653589793));
    const float c = std::cos(theta), s = std::sin(theta);
    float c0[4], c1[4];
    float p0 = record.color(record.colorData, 0, c0);
    for (int32_t i = 1;; ++i) {
        const float p1 = record.color(record.colorData, i, c1);
        float dx = 1.0f, dy = 0.0f;
        glBegin(GL_QUAD_STRIP);
        for (int32_t r = 0; r < k; ++r) {
            const float t = static_cast<float>(r) * h;
            const float r0 = (record.warp(record.warpData, p0, t) + 1.0f) * p0;
            const float r1 = (record.warp(record.warpData, p1, t) + 1.0f) * p1;
            glColor4fv(c0);
            glVertex2f(dx * r0, dy * r0);
            glColor4fv(c1);
            glVertex2f(dx * r1, dy * r1);
            // The direction is rotated by a fixed angle each step using a precomputed cos and sin,
            // so no trigonometric call is made per vertex.
            const float nx = dx * c - dy * s;
            dy = dx * s + dy * c;
            dx = nx;
        }
        // The last pair is written at exactly angle 0 with t = 1, not at the rotated direction.
        // This closes the ring even after float drift.
        glColor4fv(c0);
        glVertex2f((record.warp(record.warpData, p0, 1.0f) + 1.0f) * p0, 0.0f);
        glColor4fv(c1);
        glVertex2f((record.warp(record.warpData, p1, 1.0f) + 1.0f) * p1, 0.0f);
        glEnd();
        if (p1 >= 1.0f)
            break;
        for (int j = 0; j < 4; ++j)
            c0[j] = c1[j];
        p0 = p1;
    }
}

void GLShading_ApplyTransform(GLShading_Shader shader, float x0, float y0, float x1, float y1, float width,
                              float)
{
    const float dx = x1 - x0, dy = y1 - y0;
    float angle = std::atan2(dy, dx);
    float tx = 0.0f, ty = 0.0f, sx = 1.0f, sy = 1.0f;
    if (shader == GLShading_Linear) {
        const float l2 = dx * dx + dy * dy;
        if (l2 != 0.0f) {
            const float l = std::sqrt(l2);
            // (nx, ny) is the unit normal of the axis. Both endpoints have the same projection d
            // onto it.
            const float nx = -dy / l, ny = dx / l;
            const float d = nx * x1 + ny * y1;
            // The midpoint minus its normal part gives the translation. For the axis (0,0)–(10,0),
            // d = 0, the translation is (5,0) and sx = 5, so x −1..1 covers 0..10.
            tx = (x0 + x1) / 2.0f - d * nx;
            ty = (y0 + y1) / 2.0f - d * ny;
            sx = l / 2.0f;
            // Stretches the bands far across the axis so they cover the area.
            sy = 32000.0f;
        } else {
            // No axis: across the area's width from its left edge.
            tx = x0 + width / 2.0f;
            ty = y0;
            sx = width / 2.0f;
            sy = 32000.0f;
            angle = 0.0f;
        }
    } else if (shader == GLShading_Radial) {
        tx = x0;
        ty = y0;
        // The centre is the first point and the radius is the distance to the second, so position
        // 1 reaches that point.
        sx = sy = std::sqrt(dx * dx + dy * dy);
    } else {
        return;
    }
    glTranslatef(tx, ty, 0.0f);
    glRotatef(angle * 180.0f / 3.14159265f, 0.0f, 0.0f, 1.0f);
    glScalef(sx, sy, 1.0f);
}
