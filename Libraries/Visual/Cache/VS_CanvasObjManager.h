#pragma once

#include "Cache/VS_CanvasObjRef.h"
#include "DisplayList/VS_CanvasObj.h"

#include <cstdint>
#include <cstddef>
#include <map>
#include <vector>

class VS_Canvas;

// What a cached display list draws, where, and at which view scale (0 for
// lists that do not depend on it).
struct VS_CanvasObjKey
{
    int32_t owner = 0;
    VS_Canvas* canvas = nullptr;
    float scale = 0.0f;

    friend bool operator<(const VS_CanvasObjKey& a, const VS_CanvasObjKey& b);
    friend bool operator==(const VS_CanvasObjKey& a, const VS_CanvasObjKey& b)
    {
        return a.owner == b.owner && a.canvas == b.canvas && a.scale == b.scale;
    }
};

// The process-wide cache of recorded display lists, by owner, canvas and
// scale, within a byte budget; the least recently stored or found lists go
// first when the budget is exceeded.
class VS_CanvasObjManager
{
public:
    static constexpr int32_t kByteBudget = 0x3ffffff;

    explicit VS_CanvasObjManager(int32_t byteBudget = kByteBudget) : m_byteBudget(byteBudget) {}
    VS_CanvasObjManager(const VS_CanvasObjManager&) = delete;
    VS_CanvasObjManager& operator=(const VS_CanvasObjManager&) = delete;
    virtual ~VS_CanvasObjManager();

    static VS_CanvasObjManager& Instance();
    static void DestroyInstance();

    // Owner ids start at 1 and are never reused.
    void NewOwnerId(int32_t& out);
    // False when the key is present already: the present entry stays and
    // the given list is not stored.
    bool Store(int32_t owner, VS_Canvas* canvas, const VS_CanvasObjRef& handle, float scale);
    // The exact scale first, else the closest in [scale / tolerance,
    // scale * tolerance] (the lower of two equally close ones).
    VS_CanvasObjRef Find(int32_t owner, VS_Canvas* canvas, float scale, float tolerance);
    VS_CanvasObjRef Take(int32_t owner, VS_Canvas* canvas, float scale);
    void RemoveOwner(int32_t owner);
    void RemoveOwnerOnCanvas(int32_t owner, VS_Canvas* canvas);
    void RemoveCanvas(VS_Canvas* canvas);
    // After a palette change: the canvas's lists whose colours can be
    // brought to the palette's (VS_CanvasObj::Recolored) are patched, each
    // patched one under a new handle (so no picture made of the old one is
    // found), the others removed to be recorded again.
    void RecolorCanvas(VS_Canvas* canvas, const VS_CanvasObj::ColorResolver& resolve);
    void RemoveScaledForCanvas(VS_Canvas* canvas);
    void RemoveUnscaledForCanvas(VS_Canvas* canvas);
    void MarkOwnerStale(int32_t owner);
    void RemoveStaleForCanvas(VS_Canvas* canvas);

    int32_t TotalBytes() const { return m_totalBytes; }
    size_t Count() const { return m_entries.size(); }
    // Keys in key order, and in eviction order (least recently used first).
    std::vector<VS_CanvasObjKey> Keys() const;
    std::vector<VS_CanvasObjKey> EvictionOrder() const;

private:
    struct Entry
    {
        VS_CanvasObjRef handle;
        uint32_t stamp = 0;
        // The size added to the total, taken back when the entry goes.
        uint32_t bytes = 0;
    };
    using EntryMap = std::map<VS_CanvasObjKey, Entry>;

    VS_CanvasObjRef Touch(EntryMap::iterator it);
    EntryMap::iterator Erase(EntryMap::iterator it);
    template <typename Match>
    void EraseIf(Match match);

    EntryMap m_entries;
    uint32_t m_lastOwnerId = 0;
    // Use stamp -> entry; the front is the least recently used entry.
    std::map<uint32_t, EntryMap::iterator> m_useIndex;
    uint32_t m_useCounter = 0;
    int32_t m_totalBytes = 0;
    int32_t m_byteBudget;
};
