/*
 * Keeps recorded display lists in a map ordered by owner, canvas and scale, plus an index from use
 * stamp to entry that runs from least to most recently used. Store evicts from the front of that
 * index while over budget, and Find moves a hit to the back through Touch. Removals serve model
 * and canvas changes by owner, canvas, scale kind or stale flag, and all go through Erase, which
 * keeps the byte total and the index in step with the entry map.
 */
#include "Cache/VS_CanvasObjManager.h"

#include "Canvas/VS_Canvas.h"
#include "DisplayList/VS_CanvasObj.h"
#include "Renderers/VS_RenderingServices.h"

#include <cmath>
#include <cstdlib>

namespace {

VS_CanvasObjManager* g_canvasObjManager = nullptr;

}

// Owner sorts first and canvas address second, so each owner's entries, and within them each
// canvas's, form one run ordered by scale.
bool operator<(const VS_CanvasObjKey& a, const VS_CanvasObjKey& b)
{
    if (a.owner != b.owner)
        return a.owner < b.owner;
    const auto ca = reinterpret_cast<uintptr_t>(a.canvas);
    const auto cb = reinterpret_cast<uintptr_t>(b.canvas);
    if (ca != cb)
        return ca < cb;
    return a.scale < b.scale;
}

VS_CanvasObjManager::~VS_CanvasObjManager()
{
    m_useIndex.clear();
    m_entries.clear();
}

VS_CanvasObjManager& VS_CanvasObjManager::Instance()
{
    if (!g_canvasObjManager) {
        // Layers take their owner ids through the model's rendering services.
        VS_RenderingServices::Install();
        g_canvasObjManager = new VS_CanvasObjManager();
        std::atexit(&VS_CanvasObjManager::DestroyInstance);
    }
    return *g_canvasObjManager;
}

void VS_CanvasObjManager::DestroyInstance()
{
    delete g_canvasObjManager;
    g_canvasObjManager = nullptr;
}

void VS_CanvasObjManager::NewOwnerId(int32_t& out)
{
    out = static_cast<int32_t>(++m_lastOwnerId);
}

bool VS_CanvasObjManager::Store(int32_t owner, VS_Canvas* canvas, const VS_CanvasObjRef& handle, float scale)
{
    // Eviction comes first, so the total may pass the budget by the list
    // stored now; the next Store brings it back.
    while (m_totalBytes > m_byteBudget && !m_useIndex.empty())
        Erase(m_useIndex.begin()->second);
    if (canvas)
        canvas->SetHasCachedObjects();

    // A key already present leaves the cache as it was apart from the eviction and the canvas flag
    // above.
    auto [it, inserted] = m_entries.try_emplace(VS_CanvasObjKey{owner, canvas, scale});
    if (!inserted)
        return false;
    Entry& entry = it->second;
    entry.handle = handle;
    entry.stamp = ++m_useCounter;
    // An empty handle is stored with a size of 0 and never counts toward the budget.
    if (VS_CanvasObj* list = handle.Get()) {
        list->SetUseStamp(entry.stamp);
        entry.bytes = list->ByteSize();
        m_totalBytes += static_cast<int32_t>(entry.bytes);
    }
    m_useIndex.emplace(entry.stamp, it);
    return true;
}

VS_CanvasObjRef VS_CanvasObjManager::Touch(EntryMap::iterator it)
{
    Entry& entry = it->second;
    // Moves the entry to the back of the use order: the old stamp leaves the index and a fresh,
    // highest one goes in.
    m_useIndex.erase(entry.stamp);
    entry.stamp = ++m_useCounter;
    if (VS_CanvasObj* list = entry.handle.Get())
        list->SetUseStamp(entry.stamp);
    m_useIndex.emplace(entry.stamp, it);
    return entry.handle;
}

VS_CanvasObjManager::EntryMap::iterator VS_CanvasObjManager::Erase(EntryMap::iterator it)
{
    // The entry's size is taken back before the map erase, and the next iterator is returned so
    // callers can keep walking.
    m_totalBytes -= static_cast<int32_t>(it->second.bytes);
    m_useIndex.erase(it->second.stamp);
    return m_entries.erase(it);
}

VS_CanvasObjRef VS_CanvasObjManager::Find(int32_t owner, VS_Canvas* canvas, float scale, float tolerance)
{
    const float low = scale / tolerance;
    const float high = scale * tolerance;
    // Keys between {owner, canvas, low} and {owner, canvas, high} are this list's scales in range.
    // Example: scale 2, tolerance 1.5 gives [1.33, 3]; with entries at 1.5 and 2.6 the distances
    // are 0.5 and 0.6, so 1.5 wins.
    auto first = m_entries.lower_bound(VS_CanvasObjKey{owner, canvas, low});
    if (first == m_entries.end())
        return VS_CanvasObjRef();
    const auto last = m_entries.upper_bound(VS_CanvasObjKey{owner, canvas, high});
    auto sameList = [&](const VS_CanvasObjKey& k) { return k.owner == owner && k.canvas == canvas; };

    auto best = first;
    for (auto it = first; it != last; ++it) {
        const VS_CanvasObjKey& k = it->first;
        if (sameList(k) && k.scale == scale)
            return Touch(it);
        if (sameList(k) && std::fabs(k.scale - scale) < std::fabs(best->first.scale - scale))
            best = it;
    }
    // When the range is empty, best is still first, which may belong to another list or lie above
    // high; this check rejects both.
    if (sameList(best->first) && best->first.scale <= high)
        return Touch(best);
    return VS_CanvasObjRef();
}

VS_CanvasObjRef VS_CanvasObjManager::Take(int32_t owner, VS_Canvas* canvas, float scale)
{
    auto it = m_entries.find(VS_CanvasObjKey{owner, canvas, scale});
    if (it == m_entries.end())
        return VS_CanvasObjRef();
    // The handle is copied before Erase, since erasing drops the entry's handle and would delete
    // the list if that was its last strong one.
    VS_CanvasObjRef handle = it->second.handle;
    Erase(it);
    return handle;
}

template <typename Match>
void VS_CanvasObjManager::EraseIf(Match match)
{
    for (auto it = m_entries.begin(); it != m_entries.end();)
        it = match(it->first, it->second) ? Erase(it) : std::next(it);
}

void VS_CanvasObjManager::RemoveOwner(int32_t owner)
{
    auto it = m_entries.lower_bound(VS_CanvasObjKey{owner, nullptr, 0.0f});
    while (it != m_entries.end() && it->first.owner == owner)
        it = Erase(it);
}

void VS_CanvasObjManager::RemoveOwnerOnCanvas(int32_t owner, VS_Canvas* canvas)
{
    auto it = m_entries.lower_bound(VS_CanvasObjKey{owner, canvas, 0.0f});
    while (it != m_entries.end() && it->first.owner == owner && it->first.canvas == canvas)
        it = Erase(it);
}

void VS_CanvasObjManager::RemoveCanvas(VS_Canvas* canvas)
{
    EraseIf([canvas](const VS_CanvasObjKey& k, const Entry&) { return k.canvas == canvas; });
}

void VS_CanvasObjManager::RecolorCanvas(VS_Canvas* canvas, const VS_CanvasObj::ColorResolver& resolve)
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first.canvas != canvas) {
            ++it;
            continue;
        }
        VS_CanvasObj* list = it->second.handle.Get();
        std::unique_ptr<VS_CanvasObj> patched;
        const VS_CanvasObj::Recolor outcome =
            list ? list->Recolored(resolve, patched) : VS_CanvasObj::Recolor::kMustRecord;
        if (outcome == VS_CanvasObj::Recolor::kMustRecord) {
            it = Erase(it);
            continue;
        }
        if (outcome == VS_CanvasObj::Recolor::kPatched)
            it->second.handle = VS_CanvasObjRef(patched.release());
        ++it;
    }
}

void VS_CanvasObjManager::RemoveScaledForCanvas(VS_Canvas* canvas)
{
    EraseIf([canvas](const VS_CanvasObjKey& k, const Entry&) { return k.canvas == canvas && k.scale != 0.0f; });
}

void VS_CanvasObjManager::RemoveUnscaledForCanvas(VS_Canvas* canvas)
{
    EraseIf([canvas](const VS_CanvasObjKey& k, const Entry&) { return k.canvas == canvas && k.scale == 0.0f; });
}

void VS_CanvasObjManager::MarkOwnerStale(int32_t owner)
{
    for (auto& [key, entry] : m_entries) {
        // Stale lists stay cached until RemoveStaleForCanvas runs for a canvas; this scan flags
        // the owner's entries on every canvas.
        if (key.owner == owner && entry.handle.IsValid())
            entry.handle.Get()->SetStale(1);
    }
}

void VS_CanvasObjManager::RemoveStaleForCanvas(VS_Canvas* canvas)
{
    EraseIf([canvas](const VS_CanvasObjKey& k, const Entry& e) {
        return k.canvas == canvas && e.handle.IsValid() && e.handle.Get()->IsStale();
    });
}

std::vector<VS_CanvasObjKey> VS_CanvasObjManager::Keys() const
{
    std::vector<VS_CanvasObjKey> keys;
    for (const auto& [key, entry] : m_entries)
        keys.push_back(key);
    return keys;
}

std::vector<VS_CanvasObjKey> VS_CanvasObjManager::EvictionOrder() const
{
    std::vector<VS_CanvasObjKey> keys;
    for (const auto& [stamp, it] : m_useIndex)
        keys.push_back(it->first);
    return keys;
}
