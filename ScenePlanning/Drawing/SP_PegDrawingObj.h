#pragma once

#include "Drawing/SP_DrawingObj.h"

#include <cstdint>
#include <vector>

class AS_BaseLevelElement;
class AS_PegLevelObj;
class C3DCurvePoint;
class C3DFunctionPoint;
class CGraphicOps;
class UT_Matrix4;
struct UT_Vector3;
class VS_Canvas;

// The scene-planning drawing of a peg, embedded in the peg level, which sets
// itself as the owner when it is constructed: the motion path with all its
// passes, the position ring and, by the display options, the pivot path,
// the frame ticks, the ghosts of the carried elements and the key points.
// In a picking pass each of these is its own pickable.
//
// The drawing itself lives in the scene-planning drawing library, above the
// document model that embeds the object: the model only constructs it.
class SP_PegDrawingObj : public SP_DrawingObj {
public:
    SP_PegDrawingObj() = default;
    ~SP_PegDrawingObj() override = default;

    AS_PegLevelObj* GetOwner() const { return m_owner; }
    void SetOwner(AS_PegLevelObj* owner) { m_owner = owner; }

    // The canvas model-view holds the peg's placement and the picking flag
    // has been set. The options come from the scene-planning settings;
    // `toolShowsPathPoints` is set while the control-point tool is current.
    void Draw(CGraphicOps& ops, int32_t pivotPath, int32_t pegGhosts, int32_t showFrames, int32_t frame,
              int32_t toolShowsPathPoints, int32_t selected);

    // How many passes of a path of `cycle` frames a peg of `length` frames
    // (repetitions included) shows: one for a path of a single frame.
    static int32_t PassCount(int32_t length, int32_t cycle);

private:
    using Samples = std::vector<C3DCurvePoint>;

    void DrawTrajectory(CGraphicOps& ops, VS_Canvas& canvas, const Samples& samples, int32_t selected);
    void DrawPasses(VS_Canvas& canvas, CGraphicOps& ops, const Samples& samples, uint32_t laterRgb);
    void DrawPathCycle(VS_Canvas& canvas, const Samples& samples, int32_t count, const UT_Vector3& offset);
    void DrawPivotPath(CGraphicOps& ops, VS_Canvas& canvas, const Samples& samples, int32_t toolShowsPathPoints,
                       int32_t selected);
    void DrawPivotArms(CGraphicOps& ops, VS_Canvas& canvas, int32_t toolShowsPathPoints);
    void DrawFrameMarks(CGraphicOps& ops, VS_Canvas& canvas, int32_t selectedFrame, int32_t toolShowsPathPoints);
    void DrawFrameMark(CGraphicOps& ops, VS_Canvas& canvas, int32_t frame, int32_t highlighted);
    void DrawFrameTick(CGraphicOps& ops, VS_Canvas& canvas, int32_t frame, const UT_Matrix4& placement,
                       const UT_Vector3& q);
    void DrawPickableFrameTick(CGraphicOps& ops, VS_Canvas& canvas, int32_t frame, const UT_Vector3& q);
    void DrawPathPoints(CGraphicOps& ops, VS_Canvas& canvas, int32_t frame, int32_t selectedPoint,
                        int32_t toolShowsPathPoints);
    void DrawLockedKeyMarker(CGraphicOps& ops, VS_Canvas& canvas, const C3DFunctionPoint& key, int32_t selected);
    void DrawFreeKeyMarker(CGraphicOps& ops, VS_Canvas& canvas, const C3DFunctionPoint& key, int32_t selected);
    void DrawKeyMarker(CGraphicOps& ops, VS_Canvas& canvas, const C3DFunctionPoint* key, const UT_Vector3& position,
                       uint32_t rgb, int32_t square, int32_t pickable);
    void DrawPositionRing(CGraphicOps& ops, VS_Canvas& canvas, int32_t frame, int32_t radius);
    void DrawGhosts(CGraphicOps& ops, VS_Canvas& canvas, const Samples& samples, int32_t frame);
    bool GhostPlacement(AS_BaseLevelElement& element, int32_t frame, const UT_Matrix4& pegMatrix,
                        UT_Vector3& anchor);
    // The key point of the path at a whole frame of the first pass, when the
    // control-point tool shows key markers there instead of ticks.
    bool KeyMarkerAt(int32_t frame, int32_t toolShowsPathPoints) const;

    AS_PegLevelObj* m_owner = nullptr;
};
