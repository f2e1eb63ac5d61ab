#pragma once

#include "Geometry/GR_BezierPath2d.h"
#include "Geometry/UT_Matrix4.h"
#include "Geometry/UT_Vector3.h"

#include <cstdint>
#include <vector>

// The growable arrays that primitives are built from and recorded with.
struct VS_TexCoord
{
    float s = 0.0f;
    float t = 0.0f;
};

using VS_VertexArray = std::vector<UT_Vector3>;
// Colour words: four bytes red, green, blue, alpha in memory order.
using VS_ColorArray = std::vector<uint32_t>;
using VS_IndexArray = std::vector<uint16_t>;
using VS_TexCoordArray = std::vector<VS_TexCoord>;
using VS_PathList = std::vector<GR_BezierPath2d>;

// Brings a path into device space: every point (x, y) becomes
// ((m0 x + m4 y + m12) / m15, (m1 x + m5 y + m13) / m15); anchors stay.
inline void VS_TransformPath(const UT_Matrix4& m, GR_BezierPath2d& path)
{
    if (!path.points.empty())
        m.TransformPoints2D(path.points);
}

// A texture made by a back end; recorded bitmap tiles own theirs.
class VS_CanvasTextureObj
{
public:
    virtual ~VS_CanvasTextureObj() = default;
};
