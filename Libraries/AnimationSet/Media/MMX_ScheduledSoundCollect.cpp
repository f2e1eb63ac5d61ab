/*
 * Walks the iterator's levels from its current one and appends a scheduled sound for each sound
 * that playback includes. Sound levels supply ids directly, while media-link levels supply records
 * from their runs.
 */
#include "Media/MMX_ScheduledSoundCollect.h"

#include "Cells/AS_CellIterator.h"
#include "Composition/AS_CompositionOrder.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "MMX_PlaybackRecord.h"

void MMX_ScheduledSound_Collect(AS_CellIterator& iterator, std::vector<MMX_ScheduledSound>& list)
{
    const AS_CompositionOrder* order = iterator.GetOrder();
    // Without an order no flag can be read, so nothing is appended.
    if (!order)
        return;
    // The current level is handled first, and continue jumps to NextLevel, so skipped levels still
    // advance.
    do {
        if (!order->GetFlag4At(iterator.GetLevelPosition()))
            continue;
        AS_DopeSheetLevelObj* level = iterator.GetLevel();
        if (const auto* sounds = dynamic_cast<const AS_SoundLevel*>(level)) {
            std::vector<int32_t> ids;
            sounds->GetSoundIds(ids);
            for (int32_t id : ids) {
                // Each record is built in place in the list and then initialised from its sound
                // id.
                list.emplace_back();
                list.back().Init(id);
            }
        } else if (const auto* link = dynamic_cast<const AS_MediaLinkLevelObj*>(level)) {
            std::vector<MMX_PlaybackRecord> records;
            link->CollectSounds(records);
            for (const MMX_PlaybackRecord& record : records)
                list.push_back(MMX_ScheduledSound::FromRecord(record));
        }
    } while (iterator.NextLevel());
}
