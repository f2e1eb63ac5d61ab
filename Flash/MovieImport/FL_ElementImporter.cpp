/*
 * Imports one element kind, given by its drawing type, into a scene. The constructor counts the
 * slots, creates one drawing level and clones it once for each further slot, lets FL_DepthSlots
 * choose the canonical order, and makes the peg import. ProcessFrame must then be called for each
 * frame from index 0 in order, and FinishFrames and CollectLevels after the last.
 * FL_FrameDepthDrawing applies the importer's drawing type to a frame for FL_DepthSlots, so slot
 * counting, ordering and per-frame assignment all use one test of which shapes belong to the kind.
 */
#include "MovieImport/FL_ElementImporter.h"

#include "MovieImport/FL_DrawingType.h"
#include "MovieImport/FL_FrameDepthDrawing.h"
#include "MovieImport/FL_ImportPeg.h"

#include "Composition/AS_CompositionOrder.h"
#include "Drawing/GR_DrawingObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "LevelCommands/DC_CreateLevelCommand.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Scene/CDopeSheetObj.h"
#include "String/UT_String.h"

#include <algorithm>

void FL_FrameDepthDrawing::GetFrameObjects(const flaFrame& frame, std::vector<FL_DepthPair>& pairs) const
{
    const FL_DrawingType& type = m_importer.GetDrawingType();
    for (int i = 0; i < frame.GetShapeCount(); ++i) {
        const flaShape* shape = frame.GetShape(i);
        const flaPlacement* placement = frame.GetShapePlacement(i);
        // A shape counts only when it has a placement and the type accepts it. CountFrameObjects
        // and CountSlots apply the same test, so a frame's count always equals its number of
        // pairs.
        if (shape && placement && type.Accepts(shape))
            pairs.emplace_back(shape->GetId(), placement->GetDepth());
    }
}

int FL_FrameDepthDrawing::CountFrameObjects(const flaFrame& frame) const
{
    const FL_DrawingType& type = m_importer.GetDrawingType();
    int count = 0;
    for (int i = 0; i < frame.GetShapeCount(); ++i)
        count += frame.GetShape(i) && frame.GetShapePlacement(i) && type.Accepts(frame.GetShape(i));
    return count;
}

int FL_ElementImporter::CountSlots(const flaMovie& movie, const FL_DrawingType& type)
{
    int most = 0;
    for (int f = 0; f < movie.GetFrameCount(); ++f) {
        const flaFrame* frame = movie.GetFrame(f);
        int count = 0;
        // A missing frame counts as zero, and a movie without frames gives zero slots.
        for (int i = 0; frame && i < frame->GetShapeCount(); ++i)
            count += frame->GetShape(i) && frame->GetShapePlacement(i) && type.Accepts(frame->GetShape(i));
        most = std::max(most, count);
    }
    return most;
}

FL_ElementImporter::FL_ElementImporter(CDopeSheetObj& scene, const char* name, const flaMovie& movie,
                                       const UT_Matrix4& placement, FL_DrawingType& type)
    : m_scene(scene), m_type(type), m_depthSlots(m_slotLevels)
{
    const int slots = CountSlots(movie, type);
    // A kind that no frame shows makes no levels and no peg, and every later call does nothing.
    if (slots == 0)
        return;
    int kind = 0;
    type.GetLevelKind(kind);
    const UT_String levelName = scene.MakeUniqueLevelName(UT_String(name ? name : ""));
    // The new level goes at the end of the composition order.
    const int position = scene.GetCompositionOrder() ? scene.GetCompositionOrder()->GetCount() : 0;
    std::vector<int32_t> ids;
    DC_CreateLevels(scene, 1, levelName, kind, position, movie.GetFrameCount(), ids);
    // Any number of created levels other than exactly one leaves the importer without slots.
    if (ids.size() != 1)
        return;
    m_slotLevels.push_back(ids[0]);
    for (int k = 1; k < slots; ++k) {
        // Further slots are clones of the first level; a clone id the scene cannot find is
        // dropped.
        const int32_t clone = scene.CloneLevel(ids[0], -1, false);
        if (scene.FindLevel(clone))
            m_slotLevels.push_back(clone);
    }
    // A clone that could not be made leaves fewer slots than objects: the
    // objects of the fullest frames beyond them are not imported.
    m_depthSlots.ChooseOrder(movie, FL_FrameDepthDrawing(*this));
    // The peg receives the slot levels and depth slots by reference, as well as the final slot
    // count.
    m_peg = std::make_unique<FL_ImportPeg>(scene, name, movie, int(m_slotLevels.size()), m_slotLevels, m_depthSlots,
                                           placement);
}

FL_ElementImporter::~FL_ElementImporter() = default;

void FL_ElementImporter::CreateEmptyCells(int frameCount)
{
    // Skipped when frameCount is zero, which would otherwise give index -1.
    for (int32_t id : m_slotLevels)
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_scene.FindLevel(id)); level && frameCount > 0)
            level->SetCellKey(-1, frameCount - 1);
}

void FL_ElementImporter::ProcessFrame(const flaFrame& frame, int frameIndex, int frameCount,
                                      FL_ValueCompactor& compactor)
{
    if (m_slotLevels.empty())
        return;
    // The empty cells are made only on frame 0, so the frames must start there.
    if (frameIndex == 0)
        CreateEmptyCells(frameCount);
    // The depth map must be rebuilt before Find is asked about this frame's depths.
    m_depthSlots.AssignFrame(frame, FL_FrameDepthDrawing(*this));

    std::vector<FL_PlacementRecord> records;
    for (int i = 0; i < frame.GetShapeCount(); ++i) {
        const flaShape* shape = frame.GetShape(i);
        const flaPlacement* placement = frame.GetShapePlacement(i);
        if (!shape || !placement || !m_type.Accepts(shape))
            continue;
        // A depth with no slot, or a level that is not a drawing level, skips the object.
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_scene.FindLevel(m_depthSlots.Find(placement->GetDepth())));
        if (!level)
            continue;
        // A shape drawn before is exposed again through the cell key stored when it was first
        // drawn, so each shape is drawn once.
        if (const auto cached = m_drawingCache.find(shape); cached != m_drawingCache.end()) {
            level->SetCellKey(cached->second, frameIndex);
        } else if (GR_DrawingObj* drawing = m_type.MakeDrawing(*shape)) {
            level->SetCellDrawing(level->NextDrawingName(), frameIndex);
            AS_DopeSheetDrawingObj* cell = level->GetDrawingAt(frameIndex);
            // With no cell to hold the new drawing, nothing owns it, so it is deleted here.
            if (!cell) {
                delete drawing;
                continue;
            }
            drawing->SetModified();
            cell->SetDrawing(drawing);
            m_drawingCache[shape] = level->GetCellKey(frameIndex);
        }
        if (!m_peg)
            continue;
        // The record is built from whatever the cell shows, so a shape whose drawing could not be
        // made adds no placement.
        AS_DopeSheetDrawingObj* shown = level->GetDrawingAt(frameIndex);
        if (!shown || !shown->GetDrawing())
            continue;
        FL_PlacementRecord record{shape->GetId(), *placement};
        // The placement is copied and adjusted for the drawing, which leaves the frame's own
        // placement untouched.
        m_type.AdjustPlacement(*shape, record.placement, *shown->GetDrawing());
        records.push_back(record);
    }
    // The peg gets the frame's records even when there are none.
    if (m_peg)
        m_peg->RecordFrame(records, frameIndex, compactor);
}

void FL_ElementImporter::FinishFrames(int frameCount)
{
    // Curves are built only once every frame has been recorded.
    if (m_peg)
        m_peg->BuildCurves(frameCount);
}

void FL_ElementImporter::CollectLevels(std::vector<int32_t>& ids) const
{
    ids.insert(ids.end(), m_slotLevels.begin(), m_slotLevels.end());
    if (m_peg)
        m_peg->AppendPegLevels(ids);
}
