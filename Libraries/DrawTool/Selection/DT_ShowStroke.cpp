/*
 * Builds and draws the stroke display. Rebuild merges every stroke of the current vector drawing
 * into one new layer of a scratch drawing. CollectFromLayer then records each resulting stroke's
 * path, and AddJoint keeps a stroke end as a joint unless exactly two ends meet there. Draw paints
 * the paths as a band and the joints as handles, each filtered by the caller's flags, and both
 * stay until the next Rebuild clears them.
 */
#include "Selection/DT_ShowStroke.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Tool/DT_ToolContext.h"

#include "Canvas/VS_Canvas.h"
#include "Handles/SP_Handles.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

// AddJoint runs once from each end of a meeting, so the same point is recorded repeatedly;
// ordering by exact x, then y, then surrounded collapses those repeats into one entry.
bool DT_ShowStroke::ShownJointLess::operator()(const ShownJoint& a, const ShownJoint& b) const
{
    if (a.x != b.x)
        return a.x < b.x;
    if (a.y != b.y)
        return a.y < b.y;
    return a.surrounded < b.surrounded;
}

void DT_ShowStroke::Rebuild(CGraphicOps* owner)
{
    // Cleared first, so a drawing that is not vector or has no strokes leaves nothing stale on
    // screen.
    m_paths.clear();
    m_joints.clear();
    auto* source = dynamic_cast<GR_VectorDrawingObj*>(DT_GetCurrentDrawingObj());
    if (!source)
        return;
    std::vector<GR_StrokeData*> strokes;
    source->GetStrokeDataList(strokes);
    if (strokes.empty())
        return;
    // Merged into one scratch layer, every stroke is cut where it crosses a
    // stroke of any other layer.
    GR_VectorDrawingObj scratch;
    // The access is pointed at the scratch drawing, so the merge edits it and not the current
    // cell's drawing.
    DT_CurrentDrawingAccess access(owner);
    access.SetDrawing(&scratch);
    if (GR_Layer* merged = access.AddStrokesAsNewLayer(strokes, nullptr))
        CollectFromLayer(*merged);
}

void DT_ShowStroke::CollectFromLayer(const GR_Layer& layer)
{
    for (GR_VectorStroke* stroke : layer.Strokes()) {
        AddJoint(stroke, 0);
        AddJoint(stroke, 1);
        ShownPath shown;
        shown.path = stroke->GetPath();
        shown.betweenFills = stroke->data.leftColor && stroke->data.rightColor ? 1 : 0;
        m_paths.push_back(std::move(shown));
    }
}

void DT_ShowStroke::AddJoint(GR_VectorStroke* stroke, uint32_t end)
{
    // Walks the ring of ends meeting at this point with Next until it returns to the first or runs
    // out. For example, a free end counts 1 and three strokes meeting count 3, so both are kept.
    const GR_StrokeAccess first(stroke, end);
    ShownJoint joint;
    const GR_Point2d at = first.GetStartPoint();
    joint.x = at.x;
    joint.y = at.y;
    int ends = 0;
    GR_StrokeAccess cur = first;
    do {
        ++ends;
        if (!cur.stroke->data.leftColor || !cur.stroke->data.rightColor)
            joint.surrounded = 0;
        cur = cur.Next();
    } while (!cur.IsNull() && cur != first);
    // Two ends: the line simply goes on there.
    if (ends != 2)
        m_joints.insert(joint);
}

void DT_ShowStroke::Draw(CGraphicOps& ops, int showFilledStrokes, int showSurroundedJoints)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas || (m_paths.empty() && m_joints.empty()))
        return;
    if (GR_LayerRenderer* renderer = canvas->GetLayerRenderer(ops)) {
        // A band three pixels wide whatever the zoom.
        const double halfWidth = SP_PixelLengthToWorld(ops, 1.5);
        for (const ShownPath& shown : m_paths)
            if (showFilledStrokes || !shown.betweenFills)
                renderer->DrawStrokeWithColor(shown.path, GR_LayerRenderer::kHighlightBlue, 0, halfWidth, 1.0);
    }
    const uint8_t outline[4] = {255, 0, 0, 255};
    const uint8_t fill[4] = {128, 0, 0, 255};
    for (const ShownJoint& joint : m_joints)
        if (showSurroundedJoints || !joint.surrounded)
            SP_DrawRotatedSquareHandle(ops, UT_Vector3(joint.x, joint.y, 0.0), 0.0f, 3.0f, outline, fill);
}
