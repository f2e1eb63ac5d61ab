/*
 * Records which layers one edit added, removed or changed. Each Change record, kept oldest first,
 * names a level key, a drawing key and a layer index, and holds the layer's archived content.
 * AddChange folds repeated announcements so that each layer keeps at most one record. FindChange
 * maps a current index back through later records, and RemoveChange renumbers the records that
 * follow. Execute undoes the records newest first, builds the redo command through AddChange, and
 * then restores the tool manager's saved state.
 */
#include "Command/DT_VectorDrawingCommand.h"

#include "Manager/DT_DrawingToolManager.h"

#include "Base/DC_SnapshotArchive.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Files/CMemFile.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

namespace {

constexpr int32_t kDT_CommandSnapshotGrowth = 1024;
// Fixed cost of one record in GetMemoryCost, added to the length of its snapshot.
constexpr uint32_t kDT_CommandRecordCost = 20;

} // namespace

DT_VectorDrawingCommand::DT_VectorDrawingCommand(std::unique_ptr<CMemFile> toolSnapshot,
                                                 CAnimationSetObj* animationSet, int32_t sceneId)
    : DC_Command(animationSet, 0, 0, sceneId), m_toolSnapshot(std::move(toolSnapshot))
{
}

DT_VectorDrawingCommand::~DT_VectorDrawingCommand() = default;

DT_VectorDrawingCommand::Locator DT_VectorDrawingCommand::LocateDrawing(GR_VectorDrawingObj* drawing) const
{
    CDopeSheetObj* scene = GetContextScene();
    AS_CompositionOrder* order = scene ? scene->GetDSCompositionOrder() : nullptr;
    if (!order)
        return {};
    // Keys are stored rather than positions, and ResolveDrawing looks them up again with FindNode
    // and GetDrawingByKey. The first match wins, and layerIndex stays 0.
    for (int32_t node = 0; node < order->GetCount(); ++node) {
        const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(order->GetNodeLevel(node));
        if (!level)
            continue;
        for (int32_t frame = 0; frame < level->GetCellCount(); ++frame) {
            const AS_DopeSheetDrawingObj* cell = level->GetDrawingAt(frame);
            // A drawing that is not loaded cannot be the one being edited.
            if (!cell || !cell->IsLoaded())
                continue;
            if (cell->GetDrawing() == drawing)
                return {order->GetNodeKey(node), cell->GetKey(), 0};
        }
    }
    return {};
}

DT_VectorDrawingCommand::Locator DT_VectorDrawingCommand::LocateLayer(GR_VectorDrawingObj* drawing,
                                                                      GR_Layer* layer) const
{
    Locator locator = LocateDrawing(drawing);
    // A drawing that is not found still yields keys of -1. ResolveDrawing returns null for such a
    // record, so Execute skips it.
    locator.layerIndex = int32_t(layer->index);
    return locator;
}

std::list<DT_VectorDrawingCommand::Change>::iterator DT_VectorDrawingCommand::FindChange(Locator locator)
{
    // i starts as the layer's current index. Walking from newest to oldest, it is carried back
    // over each later add or remove of the same drawing. Example: with a kAdded record at 2, a
    // query for 3 finds no match and i becomes 2. A kRemoved record is never returned, because ++i
    // leaves i above its index.
    int32_t i = locator.layerIndex;
    for (auto it = m_changes.end(); it != m_changes.begin();) {
        --it;
        if (it->levelKey != locator.levelKey || it->drawingKey != locator.drawingKey)
            continue;
        const bool below = i >= it->layerIndex;
        if (below && it->kind == kRemoved)
            ++i;
        if (it->layerIndex == i)
            return it;
        if (below && it->kind == kAdded)
            --i;
    }
    return m_changes.end();
}

void DT_VectorDrawingCommand::RemoveChange(std::list<Change>::iterator record)
{
    // Only adds and removes change the numbering. j follows the dropped record's position through
    // the later records, and later records of the same drawing above it shift back. Example:
    // kAdded at 1 followed by kChanged at 3; dropping the add turns 3 into 2.
    if (record->kind != kChanged) {
        int32_t j = record->layerIndex;
        for (auto it = std::next(record); it != m_changes.end(); ++it) {
            if (it->levelKey != record->levelKey || it->drawingKey != record->drawingKey)
                continue;
            if (it->layerIndex > j) {
                it->layerIndex += record->kind == kAdded ? -1 : 1;
            } else {
                j += it->kind == kRemoved ? -1 : (it->kind == kAdded ? 1 : 0);
            }
        }
    }
    m_changes.erase(record);
}

void DT_VectorDrawingCommand::AddChange(GR_VectorDrawingObj* drawing, GR_Layer* layer, int32_t kind)
{
    const Locator locator = LocateLayer(drawing, layer);
    auto append = [&](int32_t k, std::unique_ptr<CMemFile> snapshot) {
        Change change;
        change.levelKey = locator.levelKey;
        change.drawingKey = locator.drawingKey;
        change.layerIndex = locator.layerIndex;
        change.kind = k;
        change.layerSnapshot = std::move(snapshot);
        m_changes.push_back(std::move(change));
    };
    // A new layer has no earlier content to save and is never merged with an existing record.
    if (kind == kAdded) {
        append(kAdded, nullptr);
        return;
    }
    const auto found = FindChange(locator);
    // This is the first mention of the layer, so its content at this call is archived with the
    // record.
    if (found == m_changes.end()) {
        append(kind, SaveLayerSnapshot(*layer));
        return;
    }
    // A further change adds nothing: the record already holds the saved content, or the layer was
    // added in this edit.
    if (kind == kChanged)
        return;
    if (found->kind == kChanged) {
        // The removal is appended as the newest event and carries the content saved with the
        // change record. Dropping that kChanged record afterwards renumbers nothing.
        append(kRemoved, std::move(found->layerSnapshot));
        RemoveChange(found);
    } else if (found->kind == kAdded) {
        // A layer both added and removed in one edit leaves no record, and later records are
        // renumbered.
        RemoveChange(found);
    } else {
        append(kRemoved, SaveLayerSnapshot(*layer));
    }
}

std::unique_ptr<CMemFile> DT_VectorDrawingCommand::SaveLayerSnapshot(GR_Layer& layer)
{
    auto file = std::make_unique<CMemFile>(kDT_CommandSnapshotGrowth);
    DC_SnapshotArchive archive(*file);
    layer.Save(archive.Get());
    return file;
}

GR_Layer* DT_VectorDrawingCommand::LoadLayerSnapshot(CMemFile& snapshot)
{
    auto layer = std::make_unique<GR_Layer>();
    DC_SnapshotArchive archive(snapshot);
    layer->Load(archive.Get());
    // The caller owns the returned layer.
    return layer.release();
}

std::unique_ptr<CMemFile> DT_VectorDrawingCommand::TakeToolSnapshot(DT_DrawingToolManager* manager)
{
    // Without a manager or a current tool there is no snapshot, and RestoreToolSnapshot skips the
    // same cases.
    if (!manager || !manager->GetCurrentTool())
        return nullptr;
    auto file = std::make_unique<CMemFile>(kDT_CommandSnapshotGrowth);
    DC_SnapshotArchive archive(*file);
    manager->SaveToolState(archive.Get());
    return file;
}

void DT_VectorDrawingCommand::RestoreToolSnapshot(DT_DrawingToolManager* manager, CMemFile& snapshot)
{
    if (!manager || !manager->GetCurrentTool())
        return;
    DC_SnapshotArchive archive(snapshot);
    manager->RestoreToolState(archive.Get());
}

GR_VectorDrawingObj* DT_VectorDrawingCommand::ResolveDrawing(const Change& record, bool makeCurrent) const
{
    CDopeSheetObj* scene = GetContextScene();
    AS_CompositionOrder* order = scene ? scene->GetDSCompositionOrder() : nullptr;
    if (!order || record.levelKey < 0)
        return nullptr;
    const int32_t node = order->FindNode(record.levelKey);
    const auto* level = node < 0 ? nullptr : dynamic_cast<const AS_DrawingLevelObj*>(order->GetNodeLevel(node));
    const AS_DopeSheetDrawingObj* cell = level ? level->GetDrawingByKey(record.drawingKey) : nullptr;
    auto* drawing = cell ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawing()) : nullptr;
    if (!drawing || !makeCurrent)
        return drawing;
    // The current cell is moved only when it shows the same scene; the drawing is returned either
    // way.
    AS_CellIteratorObservable& current = AS_GetCurrentCell();
    if (current.GetScene() != scene)
        return drawing;
    // Each shown position is probed with a copy of the current iterator. At the first position
    // whose level key matches, the first frame showing the cell becomes the current cell and
    // range.
    for (int32_t position = 0; position < current.GetShownCount(); ++position) {
        AS_CellIterator probe(current);
        probe.SetWholeScene(0);
        probe.SetCell(0, position);
        if (probe.GetLevelKey() != record.levelKey)
            continue;
        for (int32_t frame = 0; frame < level->GetCellCount(); ++frame) {
            if (level->GetDrawingAt(frame) != cell)
                continue;
            current.SetRange({frame, position}, {frame, position});
            current.SetCell(frame, position);
            return drawing;
        }
    }
    return drawing;
}

std::unique_ptr<UT_Command> DT_VectorDrawingCommand::Execute()
{
    // An empty command undoes nothing and yields no redo step.
    if (m_changes.empty())
        return nullptr;
    DT_DrawingToolManager* manager = DT_DrawingToolManager::GetInstance();
    // The redo command keeps the tool state from before this undo, and is filled by AddChange as
    // each record is undone.
    auto inverse = std::make_unique<DT_VectorDrawingCommand>(TakeToolSnapshot(manager), GetAnimationSet(),
                                                             GetSceneId());
    m_skipped = 0;
    bool first = true;
    // Newest first, because each record's index is in the numbering left by the records before it.
    // Only the first record moves the current cell.
    for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it) {
        GR_VectorDrawingObj* drawing = ResolveDrawing(*it, first);
        first = false;
        const int32_t count = drawing ? int32_t(drawing->GetLayerCount()) : 0;
        // A removed layer may go back one past the end: with 3 layers, index 3 is valid only for
        // kRemoved.
        const bool known = it->layerIndex >= 0 && it->layerIndex < (it->kind == kRemoved ? count + 1 : count);
        // The level or the drawing is gone (or no longer has the layer):
        // that record is skipped, the others are still put back.
        if (!drawing || !known) {
            ++m_skipped;
            continue;
        }
        const uint32_t index = uint32_t(it->layerIndex);
        if (it->kind == kAdded) {
            GR_Layer* layer = drawing->GetLayer(index);
            // Recorded before RemoveLayer, while the layer can still be located and archived. It
            // is deleted only if the drawing gave it up.
            inverse->AddChange(drawing, layer, kRemoved);
            if (drawing->RemoveLayer(layer))
                delete layer;
        } else if (it->kind == kChanged) {
            GR_Layer* layer = drawing->GetLayer(index);
            inverse->AddChange(drawing, layer, kChanged);
            // With no snapshot, an empty layer is put back. Whichever layer loses the swap is
            // deleted.
            GR_Layer* restored = it->layerSnapshot ? LoadLayerSnapshot(*it->layerSnapshot) : new GR_Layer();
            // The drawing finds its layers by their index.
            restored->index = index;
            if (drawing->ReplaceLayer(layer, restored))
                delete layer;
            else
                delete restored;
        } else {
            GR_Layer* restored = it->layerSnapshot ? LoadLayerSnapshot(*it->layerSnapshot) : new GR_Layer();
            drawing->InsertLayer(restored, index);
            inverse->AddChange(drawing, restored, kAdded);
        }
    }
    if (manager)
        manager->EndTool();
    AS_GetCurrentCell().Broadcast(AS_CellIteratorObserverData{1, -1}, nullptr);
    // The tool state saved when this command was made is put back after the tool is ended.
    if (m_toolSnapshot && manager)
        RestoreToolSnapshot(manager, *m_toolSnapshot);
    return inverse;
}

uint32_t DT_VectorDrawingCommand::GetMemoryCost() const
{
    uint32_t cost = 0;
    // Example: two records, one with a 500-byte snapshot, cost 20 + 500 + 20 = 540.
    for (const Change& change : m_changes)
        cost += kDT_CommandRecordCost + (change.layerSnapshot ? change.layerSnapshot->GetLength() : 0);
    return cost;
}
