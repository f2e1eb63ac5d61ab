/*
 * Builds the list of sounds a playback starts, in the frame numbers of the rendered range. Collect
 * picks the cells by mode: each visible scene end to end (mode 2), the current scene whole (mode
 * 3), or else the current cell's scene or range. AddSoundsInRange gathers the records of the
 * iterator's playback levels, filters them against from and to, and shifts the rest by base.
 */
#include "Playback/MMX_SoundCollector.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Cells/AS_CellIterator.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Every sound of the iterator's levels (from its first level on) whose node
// takes part in playback, where its own level places it.
void MMX_GatherSounds(AS_CellIterator& iterator, std::vector<MMX_PlaybackRecord>& records)
{
    const AS_CompositionOrder* order = iterator.GetOrder();
    if (!order || iterator.GetShownCount() == 0)
        return;
    iterator.GoToFirstLevel();
    // A continue in a do-while jumps to the NextLevel condition, so a level whose order flag is
    // off is passed over without stalling the loop.
    do {
        if (!order->GetFlag4At(iterator.GetLevelPosition()))
            continue;
        AS_DopeSheetLevelObj* level = iterator.GetLevel();
        if (const auto* sounds = dynamic_cast<const AS_SoundLevel*>(level)) {
            std::vector<int32_t> ids;
            sounds->GetSoundIds(ids);
            for (int32_t id : ids)
                records.emplace_back(id, 0, 0, std::numeric_limits<uint32_t>::max());
        } else if (const auto* link = dynamic_cast<const AS_MediaLinkLevelObj*>(level)) {
            link->CollectSounds(records);
        }
    } while (iterator.NextLevel());
}

std::unique_ptr<AS_SPCompositionOrder> MMX_PlaybackOrderOf(CDopeSheetObj* scene)
{
    // Works on a copy, so setting flag 5 on every node leaves the scene's own composition order
    // untouched.
    auto copy = std::make_unique<AS_SPCompositionOrder>(*scene->GetSPCompositionOrder());
    for (int32_t node = 0; node < copy->GetNodeCount(); ++node)
        copy->SetNodeFlag5(node, 1);
    return copy;
}

// The scene's sounds, whole scene, from playback frame `base`; answers the
// scene's frame count.
uint32_t MMX_CollectScene(CDopeSheetObj* scene, uint32_t base, std::vector<MMX_PlaybackRecord>& list)
{
    std::unique_ptr<AS_SPCompositionOrder> order = MMX_PlaybackOrderOf(scene);
    AS_CellIterator cells(scene, order.get());
    cells.SetWholeScene(1);
    // The scene length counts from frame 0, so a length of 99 gives 100 frames; this count is also
    // the caller's next base.
    const uint32_t frames = uint32_t(cells.GetSceneLength()) + 1;
    MMX_SoundCollector::AddSoundsInRange(cells, base, 0, frames, list);
    return frames;
}

} // namespace

void MMX_SoundCollector::AddSoundsInRange(AS_CellIterator& iterator, uint32_t base, uint32_t from, uint32_t to,
                                          std::vector<MMX_PlaybackRecord>& list)
{
    std::vector<MMX_PlaybackRecord> found;
    MMX_GatherSounds(iterator, found);
    for (MMX_PlaybackRecord record : found) {
        if (!record.Plays())
            continue;
        // With from 10 and to 20: first 5, end 10 is dropped; first 5, end 12 is kept; first 20,
        // end 30 is dropped.
        if (record.first < from && record.end <= from)
            continue;
        if (record.first >= to && record.end > to)
            continue;
        record.first += base;
        record.end += base;
        list.push_back(record);
    }
}

void MMX_SoundCollector::Collect(CAnimationSetObj* set, int32_t mode, std::vector<MMX_PlaybackRecord>& list)
{
    list.clear();
    if (!set)
        return;
    if (mode == 2) {
        uint32_t base = 0;
        for (int32_t i = 0; i < set->GetSceneCount(); ++i) {
            CDopeSheetObj* scene = set->GetSceneAt(i);
            if (scene && scene->IsVisible() && scene->GetSPCompositionOrder())
                base += MMX_CollectScene(scene, base, list);
        }
        return;
    }
    if (mode == 3) {
        CDopeSheetObj* scene = set->GetCurrentScene();
        if (scene && scene->GetSPCompositionOrder())
            MMX_CollectScene(scene, 0, list);
        return;
    }
    AS_CellIterator cells(AS_GetCurrentCell());
    if (!cells.GetScene())
        return;
    // Mode 0 or an untouched default range takes the whole scene; mode 0 also starts at frame 0,
    // not at the range start.
    if (mode == 0 || cells.IsDefaultRange())
        cells.SetWholeScene(1);
    const uint32_t from = mode == 0 ? 0 : uint32_t(std::max(cells.GetRangeStart().frame, 0));
    // Negative range frames clamp to 0; to is one past the last frame, the exclusive end
    // AddSoundsInRange filters against.
    const uint32_t to = uint32_t(std::max(cells.GetRangeEnd().frame, 0)) + 1;
    AddSoundsInRange(cells, 0, from, to, list);
}
