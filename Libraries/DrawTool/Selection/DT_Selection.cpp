#include "Selection/DT_Selection.h"

#include "Tool/DT_ToolContext.h"

#include "Archive/DB_Archive.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

namespace {

bool DT_SelectionSamePath(const GR_BezierPath2d& a, const GR_BezierPath2d& b)
{
    if (a.anchors != b.anchors || a.points.size() != b.points.size())
        return false;
    for (size_t i = 0; i < a.points.size(); ++i) {
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y)
            return false;
    }
    return true;
}

} // namespace

void DT_Selection::CacheForClipboard()
{
    m_cache.clear();
    for (GR_VectorStroke* stroke : m_strokes)
        m_cache.push_back(stroke->data);
}

void DT_Selection::SelectMatching(GR_VectorDrawingObj* drawing, const std::vector<GR_StrokeData>& form)
{
    m_strokes.clear();
    if (!drawing || form.empty())
        return;
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
        for (GR_VectorStroke* stroke : drawing->GetLayer(uint32_t(i))->Strokes()) {
            for (const GR_StrokeData& data : form) {
                if (DT_SelectionSamePath(stroke->GetPath(), data.path)) {
                    m_strokes.insert(stroke);
                    break;
                }
            }
        }
    }
}

void DT_Selection::RestoreFromCache(DT_VectorToolContext& context)
{
    SelectMatching(context.GetDrawingAccess().GetDrawing(), m_cache);
}

void DT_Selection::Save(DB_Archive& archive) const
{
    archive << uint32_t(m_strokes.size());
    for (GR_VectorStroke* stroke : m_strokes)
        stroke->data.Save(archive);
}

void DT_Selection::Load(DB_Archive& archive, DT_VectorToolContext* context)
{
    uint32_t count = 0;
    archive >> count;
    std::vector<GR_StrokeData> form;
    // Every record takes more than one byte.
    for (uint32_t i = 0; i < count && archive.GetRemaining() > 0; ++i) {
        form.emplace_back();
        form.back().Load(archive);
    }
    SelectMatching(context ? context->GetDrawingAccess().GetDrawing() : nullptr, form);
}
