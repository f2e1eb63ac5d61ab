/*
 * Caches one picture per scene, level and drawing key, each with a stamp from the drawing
 * content's change counter. GetThumbnail redraws through the drawer passed at construction when
 * the stamp no longer matches; IsUpToDate compares stamps and Invalidate shifts one without
 * drawing. InstallDrawer and DrawInstalled use a separate process-wide drawer, not the instance's.
 */
#include "SheetCaches/DS_ThumbnailCache.h"

#include "Archive/DB_Exception.h"
#include "Drawing/GR_DrawingObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Images/NSObjectHolder.h"

#include <stdexcept>

DS_ThumbnailCache::DS_ThumbnailCache(Drawer drawer) : m_drawer(std::move(drawer)) {}

namespace {

// A function-local static is built on first use, so it exists whenever InstallDrawer or
// DrawInstalled first runs.
DS_ThumbnailCache::Drawer& DS_ThumbnailCacheInstalledDrawer()
{
    static DS_ThumbnailCache::Drawer drawer;
    return drawer;
}

} // namespace

void DS_ThumbnailCache::InstallDrawer(Drawer drawer) { DS_ThumbnailCacheInstalledDrawer() = std::move(drawer); }

void DS_ThumbnailCache::DrawInstalled(NSObjectHolder& holder, AS_DopeSheetDrawingObj* drawing, int32_t color,
                                      int32_t width, int32_t height, CM_PaletteList* palettes)
{
    // An empty std::function tests false, so nothing is drawn before installation.
    if (const Drawer& drawer = DS_ThumbnailCacheInstalledDrawer())
        drawer(holder, drawing, color, width, height, palettes);
}

DS_ThumbnailCache::~DS_ThumbnailCache() = default;

int32_t DS_ThumbnailCache::ContentStamp(AS_DopeSheetDrawingObj* drawing, bool* hasContent)
{
    *hasContent = false;
    if (!drawing)
        return 0;
    GR_DrawingObj* content = nullptr;
    try {
        content = drawing->GetDrawing();
    } catch (const DB_Exception&) {
        // A drawing whose file cannot be read shows as empty; the sheet's
        // refresh must not fail on it.
        content = nullptr;
    } catch (const std::exception&) {
        content = nullptr;
    }
    if (!content)
        return 0;
    *hasContent = true;
    return static_cast<int32_t>(content->GetChangeCounter());
}

NSObjectHolder* DS_ThumbnailCache::GetThumbnail(int32_t sceneId, int32_t levelId, AS_DopeSheetDrawingObj* drawing,
                                                CM_PaletteList* palettes)
{
    if (!drawing)
        return nullptr;
    const Key key{sceneId, levelId, drawing->GetKey()};
    auto at = m_entries.find(key);
    // A new entry starts at stamp 0, which equals the stamp of empty content, so creation alone
    // must force the first draw.
    const bool created = at == m_entries.end();
    if (created) {
        at = m_entries.emplace(key, Entry{}).first;
        at->second.image = std::make_unique<NSObjectHolder>();
    }
    Entry& entry = at->second;
    bool hasContent = false;
    const int32_t stamp = ContentStamp(drawing, &hasContent);
    // E.g. stored 7 with the counter still 7: the holder comes back untouched; counter 8: it is
    // redrawn and the stamp is set to 8.
    if (created || !hasContent || stamp != entry.stamp) {
        if (m_drawer)
            m_drawer(*entry.image, drawing, -1, 50, 50, palettes);
        // A drawing without content is drawn on every request, but the
        // picture just drawn is current: a forced drawing must not leave it
        // stale for ever.
        entry.stamp = stamp;
    }
    return entry.image.get();
}

int32_t DS_ThumbnailCache::IsUpToDate(int32_t sceneId, int32_t levelId, AS_DopeSheetDrawingObj* drawing)
{
    if (!drawing)
        return 1;
    const Entry* entry = Find(sceneId, levelId, drawing->GetKey());
    if (!entry)
        return 1;
    bool hasContent = false;
    // An entry drawn while empty holds 0 and so reports up to date here, though GetThumbnail would
    // redraw it.
    return entry->stamp == ContentStamp(drawing, &hasContent) ? 1 : 0;
}

void DS_ThumbnailCache::Invalidate(int32_t sceneId, int32_t levelId, AS_DopeSheetDrawingObj* drawing)
{
    if (!drawing)
        return;
    if (Entry* entry = Find(sceneId, levelId, drawing->GetKey()))
        entry->stamp = static_cast<int32_t>(static_cast<uint32_t>(entry->stamp) - 1u);
}

void DS_ThumbnailCache::RemoveLevel(int32_t sceneId, int32_t levelId)
{
    // erase returns the next iterator, keeping the walk valid while dropping every drawing key of
    // that scene and level.
    for (auto at = m_entries.begin(); at != m_entries.end();) {
        if (at->first.sceneId == sceneId && at->first.levelId == levelId)
            at = m_entries.erase(at);
        else
            ++at;
    }
}

DS_ThumbnailCache::Entry* DS_ThumbnailCache::Find(int32_t sceneId, int32_t levelId, int32_t drawingKey)
{
    const auto at = m_entries.find(Key{sceneId, levelId, drawingKey});
    return at == m_entries.end() ? nullptr : &at->second;
}

void DS_ThumbnailCache::Clear()
{
    m_entries.clear();
}
