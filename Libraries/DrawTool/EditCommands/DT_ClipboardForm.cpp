/*
 * Turns drawing copies into clipboard bytes and back, checking everything it reads. Write emits
 * the marker, then the stroke groups numbered from 0, then a colour table built from the selected
 * regions' fills and the strokes' side colours. Read checks the marker, then loads the groups and
 * the colours under one load scope, throwing on anything malformed. After Read, the caller takes
 * the groups and calls RecoverColors so the palette list can adopt the colours it lacks.
 */
#include "EditCommands/DT_ClipboardForm.h"

#include "Selection/DT_DrawingSelection.h"

#include "Archive/DB_Archive.h"
#include "Color/CM_BaseColorObj.h"
#include "Color/CM_PaletteList.h"
#include "Vector/GR_ColorArchiving.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_StrokeData.h"

#include <cmath>
#include <string>

namespace {

// A stroke record is at least its line-style type, the two colour-reference
// flags and the point count.
constexpr uint32_t kDT_ClipboardFormMinStrokeBytes = 7;
// A group is its number and its stroke count.
constexpr uint32_t kDT_ClipboardFormMinGroupBytes = 8;
// A colour entry is its id and a class tag.
constexpr uint32_t kDT_ClipboardFormMinColorBytes = 10;

void DT_ClipboardFormEnterSide(GR_ColorTable& table, void* context, const GR_ColorRef& color)
{
    // A null reference, such as an unpainted side, adds nothing to the table.
    if (color)
        GR_EnterColor(table, context, color->GetColorId());
}

} // namespace

DT_ClipboardForm::DT_ClipboardForm() = default;
DT_ClipboardForm::~DT_ClipboardForm() = default;

void DT_ClipboardForm::Write(DB_Archive& archive, const DT_DrawingSelection& selection, CopyMap& copies)
{
    GR_ColorTable table;
    void* context = archive.GetContext();
    // The selected regions' fills go into the table before any stroke, even though regions are not
    // themselves written as groups.
    for (const auto& entry : selection.GetContours()) {
        // A selected region may be unpainted: it names no colour.
        const GR_ColorRef fill = entry.contour ? entry.contour->GetFillColor() : GR_ColorRef();
        DT_ClipboardFormEnterSide(table, context, fill);
    }
    // The marker comes first so that Read can reject foreign bytes before reading any count.
    archive << std::string(kMarker);
    archive << uint32_t(copies.size());
    // Groups are renumbered in map order, which is ascending source layer. For example, layers 2
    // and 5 become groups 0 and 1, the dense numbering ReadGroups demands.
    int32_t number = 0;
    for (auto& [layer, strokes] : copies) {
        archive << number++;
        archive << uint32_t(strokes.size());
        for (GR_StrokeData*& data : strokes) {
            // Each record is saved, its side colours are entered, then it is freed and its slot
            // nulled, so an exception part way leaves no pointer to freed data.
            data->Save(archive);
            DT_ClipboardFormEnterSide(table, context, data->leftColor);
            DT_ClipboardFormEnterSide(table, context, data->rightColor);
            delete data;
            data = nullptr;
        }
    }
    // Emptied so the caller cannot free the stroke data a second time.
    copies.clear();
    // The colour table is written after all groups, the order ReadColors expects.
    GR_WriteColorTable(archive, table);
}

bool DT_ClipboardForm::Read(DB_Archive& archive)
{
    // Earlier results are dropped first, so a marker mismatch leaves the form empty.
    m_groups.clear();
    m_colors.clear();
    std::string marker;
    archive >> marker;
    if (marker != kMarker)
        return false;
    // Stroke records share their colour references by number across the
    // whole payload; the scope keeps what nobody takes alive until the end.
    GR_LoadScope scope;
    ReadGroups(archive);
    ReadColors(archive);
    return true;
}

void DT_ClipboardForm::ReadGroups(DB_Archive& archive)
{
    uint32_t groupCount = 0;
    archive >> groupCount;
    // CheckCount weighs the count against the bytes left at the minimum group size. A claim of
    // 1,000 groups needs at least 8,000 bytes, so a huge count throws before any allocation.
    archive.CheckCount(groupCount, kDT_ClipboardFormMinGroupBytes);
    for (uint32_t g = 0; g < groupCount; ++g) {
        int32_t number = 0;
        uint32_t strokeCount = 0;
        archive >> number >> strokeCount;
        // Numbers must lie in 0 to groupCount - 1 and be unique. With a count of 3, the order 2,
        // 0, 1 passes, but a repeated 0 or a 3 throws.
        if (number < 0 || uint32_t(number) >= groupCount || m_groups.count(number))
            archive.ThrowUnexpectedData();
        archive.CheckCount(strokeCount, kDT_ClipboardFormMinStrokeBytes);
        auto& group = m_groups[number];
        group.reserve(strokeCount);
        for (uint32_t s = 0; s < strokeCount; ++s) {
            auto data = std::make_unique<GR_StrokeData>();
            data->Load(archive);
            // Checked straight after loading, so no path the drawing code cannot walk ever enters
            // a group.
            if (!IsWellFormed(*data))
                archive.ThrowUnexpectedData();
            group.push_back(std::move(data));
        }
    }
}

void DT_ClipboardForm::ReadColors(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
    archive.CheckCount(count, kDT_ClipboardFormMinColorBytes);
    for (int32_t i = 0; i < count; ++i) {
        const int64_t id = archive.ReadInt64();
        // An object that is not a palette colour is freed by the unique_ptr when this iteration
        // ends. For an id seen twice, reset frees the earlier colour and keeps the later one.
        std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
        if (auto* color = dynamic_cast<CM_BaseColorObj*>(object.get())) {
            object.release();
            m_colors[id].reset(color);
        }
    }
}

void DT_ClipboardForm::RecoverColors(void* context)
{
    auto* list = static_cast<CM_PaletteList*>(context);
    if (list && !m_colors.empty()) {
        CM_ColorMap colors;
        for (auto& [id, color] : m_colors)
            colors[id] = color.get();
        list->RecoverColors(colors);
        // Recovery keeps the colours it takes out of the map.
        for (auto& [id, color] : m_colors)
            if (!colors.count(id))
                color.release();
    }
    // Deletes the colours still owned here: those recovery left in the map, or all of them when
    // there is no list or the map was empty. Released entries are nulled, so clear does not free
    // them.
    m_colors.clear();
}

bool DT_ClipboardForm::IsWellFormed(const GR_StrokeData& data)
{
    const GR_BezierPath2d& path = data.path;
    // The path needs at least one point, and its first anchor must be point 0.
    if (path.points.empty() || path.anchors.empty() || path.anchors.front() != 0)
        return false;
    for (size_t i = 1; i < path.anchors.size(); ++i) {
        // Each anchor gap is a segment's degree. Anchors 0, 3, 4 pass (a cubic, then a line), but
        // 0, 4 fails.
        const int gap = int(path.anchors[i]) - int(path.anchors[i - 1]);
        if (gap < 1 || gap > 3)
            return false;
    }
    // NaN or infinite coordinates are refused as well, since they would spread into the bounds and
    // offsets computed at paste.
    for (const auto& p : path.points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    return true;
}
