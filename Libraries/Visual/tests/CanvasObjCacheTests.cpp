// The display-list cache: lookup by scale, eviction past the byte budget,
// removals, staleness, its handles, and its invariants under random
// operation sequences checked against a plain reference model.

#include "support/RecordingCanvas.h"

#include "Cache/VS_CanvasObjManager.h"
#include "DisplayList/VS_Opcodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

namespace RL = VS_RecordLayout;

namespace {

// A list of exactly `bytes` bytes (an even number of at least 36).
VS_CanvasObj* MakeList(uint32_t bytes)
{
    // The list size is a base record length plus 12 bytes per vertex and 4 per colour. Sizes with
    // bytes % 4 == 2 use the indexed record, kIndexedLength + 2 with a one-entry index array; all
    // other sizes use the plain point record.
    auto* list = new VS_CanvasObj(nullptr);
    uint32_t base = RL::kPlainLength;
    VS_IndexArray* indices = nullptr;
    if (bytes % 4 == 2) {
        base = RL::kIndexedLength + 2;
        indices = new VS_IndexArray(1);
    }
    // The remainder splits into rest / 12 vertices and (rest % 12) / 4 colours; the EXPECT_EQ
    // below checks that the split comes out exact.
    const uint32_t rest = bytes - base;
    auto* vertices = new VS_VertexArray(rest / 12);
    auto* colors = new VS_ColorArray((rest % 12) / 4);
    if (indices)
        list->AppendIndexedPrimitive(VS_OpIndexedLines, vertices, colors, indices, nullptr, nullptr);
    else
        list->AppendPrimitive(VS_OpPoints, vertices, colors, nullptr, nullptr);
    EXPECT_EQ(list->ByteSize(), bytes);
    return list;
}

VS_CanvasObjRef Wrap(uint32_t bytes)
{
    return VS_CanvasObjRef(MakeList(bytes));
}

} // namespace

TEST(CanvasObjRef, StrongHandlesOwnTheList)
{
    VS_CanvasObjRef empty(nullptr);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetControlBlock(), nullptr);

    VS_CanvasObjRef a(MakeList(40));
    EXPECT_TRUE(a.IsValid());
    EXPECT_EQ(a.GetControlBlock()->shares, 1);
    EXPECT_EQ(a.GetControlBlock()->strong, 1);
    {
        // Copy construction, assignment and self-assignment: three handles give shares and strong
        // counts of 3, and the self-assignment must leave them at 3.
        VS_CanvasObjRef b = a;
        VS_CanvasObjRef c;
        c = b;
        c = c;
        EXPECT_EQ(a.GetControlBlock()->shares, 3);
        EXPECT_EQ(a.GetControlBlock()->strong, 3);
    }
    EXPECT_EQ(a.GetControlBlock()->shares, 1);
    a = VS_CanvasObjRef();
    EXPECT_FALSE(a.IsValid());
}

TEST(CanvasObjCache, OwnerIdsStartAtOne)
{
    VS_CanvasObjManager cache;
    int32_t id = 0;
    cache.NewOwnerId(id);
    EXPECT_EQ(id, 1);
    cache.NewOwnerId(id);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(VS_CanvasObjManager::kByteBudget, 0x3ffffff);
}

TEST(CanvasObjCache, FindTable)
{
    RecordingCanvas a, b, c;
    VS_CanvasObjManager cache;
    std::map<const VS_CanvasObj*, std::string> names;
    auto store = [&](int32_t owner, VS_Canvas* canvas, float scale, const std::string& name) {
        VS_CanvasObjRef h = Wrap(40);
        names[h.Get()] = name;
        ASSERT_TRUE(cache.Store(owner, canvas, h, scale));
    };
    store(1, &a, 1.0f, "1A1");
    store(1, &a, 3.0f, "1A3");
    store(1, &a, 0.0f, "1A0");
    store(1, &b, 2.0f, "1B2");
    store(2, &a, 2.0f, "2A2");
    EXPECT_EQ(a.HasCachedObjects(), 1);
    EXPECT_EQ(c.HasCachedObjects(), 0);

    struct Case
    {
        int32_t owner;
        VS_Canvas* canvas;
        float scale;
        float tolerance;
        const char* expected; // "" for none
    };
    // The window runs from scale / tolerance to scale × tolerance. An exact scale wins; otherwise
    // the closest one does. For 5 and 2 the window is [2.5, 10], which gives 3. For 0.4 it is
    // [0.2, 0.8], which excludes 0 and 1. For 2.5 and 1.5 it is [1.67, 3.75], where 3 is closer.
    // For 2.9 and 1 only 2.9 itself would match.
    const std::vector<Case> cases = {
        {1, &a, 2.0f, 2.0f, "1A1"}, // 1 and 3 equally close: the lower wins
        {1, &a, 3.0f, 2.0f, "1A3"}, {1, &a, 1.0f, 2.0f, "1A1"}, {1, &a, 5.0f, 2.0f, "1A3"},
        {1, &a, 7.0f, 2.0f, ""},    {1, &a, 0.0f, 2.0f, "1A0"}, {1, &a, 0.4f, 2.0f, ""},
        {1, &a, 0.6f, 2.0f, "1A1"}, {3, &a, 1.0f, 2.0f, ""},    {1, &c, 1.0f, 2.0f, ""},
        {2, &a, 1.5f, 2.0f, "2A2"}, {2, &a, 0.9f, 2.0f, ""},    {1, &b, 1.0f, 2.0f, "1B2"},
        {1, &a, 2.9f, 1.0f, ""},    {1, &a, 2.5f, 1.5f, "1A3"}, {1, &a, 1.9f, 2.0f, "1A1"},
        {2, &b, 2.0f, 2.0f, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.owner << " " << k.scale << " " << k.tolerance);
        const VS_CanvasObjRef h = cache.Find(k.owner, k.canvas, k.scale, k.tolerance);
        EXPECT_EQ(h.IsValid() ? names[h.Get()] : std::string(), k.expected);
    }
}

TEST(CanvasObjCache, StoreKeepsAnEntryThatIsAlreadyThere)
{
    RecordingCanvas a;
    VS_CanvasObjManager cache;
    VS_CanvasObjRef first = Wrap(40);
    VS_CanvasObjRef second = Wrap(80);
    EXPECT_TRUE(cache.Store(1, &a, first, 1.0f));
    // The key is already present, so the second Store is refused, takes no share of the new list
    // and leaves the total at 40.
    EXPECT_FALSE(cache.Store(1, &a, second, 1.0f));
    EXPECT_EQ(cache.TotalBytes(), 40);
    EXPECT_EQ(cache.Find(1, &a, 1.0f, 2.0f).Get(), first.Get());
    EXPECT_EQ(second.GetControlBlock()->shares, 1);
}

TEST(CanvasObjCache, EvictsLeastRecentlyUsedPastTheBudget)
{
    RecordingCanvas a;
    VS_CanvasObjManager cache(1000);
    cache.Store(1, &a, Wrap(400), 0.0f);
    cache.Store(2, &a, Wrap(400), 0.0f);
    cache.Store(3, &a, Wrap(200), 0.0f);
    // At the budget exactly nothing goes.
    EXPECT_EQ(cache.TotalBytes(), 1000);
    // Eviction runs before the insert and only when the total is above the budget, so 1000 + 100
    // leaves the cache at 1100 until the next Store.
    cache.Store(4, &a, Wrap(100), 0.0f);
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_EQ(cache.TotalBytes(), 1100);

    // Finding 1 makes 2 the oldest.
    EXPECT_TRUE(cache.Find(1, &a, 0.0f, 2.0f).IsValid());
    // Since 1100 > 1000, the oldest entry, 2, goes first: 1100 − 400 + 100 = 800.
    cache.Store(5, &a, Wrap(100), 0.0f);
    EXPECT_FALSE(cache.Find(2, &a, 0.0f, 2.0f).IsValid());
    EXPECT_EQ(cache.TotalBytes(), 800);

    // Several go at once (3, 4 and the found 1) until the total is within
    // the budget again.
    cache.Store(6, &a, Wrap(900), 0.0f);
    // Entry 6 went in at 800 with no eviction, giving 1700. Storing 7 removes 200, 100 and 400
    // until the total reaches 1000, then adds 40.
    cache.Store(7, &a, Wrap(40), 0.0f);
    std::vector<int32_t> left;
    for (const VS_CanvasObjKey& k : cache.Keys())
        left.push_back(k.owner);
    EXPECT_EQ(left, (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(cache.TotalBytes(), 1040);
}

TEST(CanvasObjCache, TheRealBudgetIsJustUnder64MiB)
{
    RecordingCanvas a;
    VS_CanvasObjManager cache;
    // 0x3fffffe is one under the budget, so storing 3 evicts nothing and leaves the total 40 over.
    // Storing 4 then evicts the oldest entry, 1.
    cache.Store(1, &a, Wrap(0x3fffffe - 46), 0.0f);
    cache.Store(2, &a, Wrap(46), 0.0f);
    ASSERT_EQ(cache.TotalBytes(), 0x3fffffe);
    cache.Store(3, &a, Wrap(40), 0.0f);
    EXPECT_EQ(cache.Count(), 3u);
    cache.Store(4, &a, Wrap(40), 0.0f);
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_FALSE(cache.Find(1, &a, 0.0f, 2.0f).IsValid());
    EXPECT_EQ(cache.TotalBytes(), 46 + 40 + 40);
}

TEST(CanvasObjCache, EvictedListLivesOnWhileSomeoneHoldsIt)
{
    RecordingCanvas a;
    VS_CanvasObjManager cache(10);
    // Storing 2 drops entry 1, since 40 > 10, yet keeps 2 although it is over budget. The caller's
    // handle keeps the evicted list alive, and shares back at 1 shows the cache released its
    // reference.
    VS_CanvasObjRef held = Wrap(40);
    cache.Store(1, &a, held, 0.0f);
    cache.Store(2, &a, Wrap(40), 0.0f);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_TRUE(held.IsValid());
    EXPECT_EQ(held.GetControlBlock()->shares, 1);
}

TEST(CanvasObjCache, RemovalsByOwnerCanvasAndScale)
{
    RecordingCanvas a, b;
    VS_CanvasObjManager cache;
    for (int32_t owner : {1, 2})
        for (VS_Canvas* c : {static_cast<VS_Canvas*>(&a), static_cast<VS_Canvas*>(&b)})
            for (float s : {0.0f, 1.0f, 2.0f})
                cache.Store(owner, c, Wrap(40), s);
    ASSERT_EQ(cache.Count(), 12u);

    // RemoveScaledForCanvas(&a) removes the four scaled entries on a, leaving 8.
    // RemoveUnscaledForCanvas(&b) removes the two unscaled entries on b, leaving 6.
    // RemoveOwnerOnCanvas(1, &b) removes owner 1's two left on b, leaving 4. RemoveOwner(2)
    // removes the three owner-2 entries. Only owner 1's unscaled entry on a is left for
    // RemoveCanvas.
    cache.RemoveScaledForCanvas(&a);
    EXPECT_EQ(cache.Count(), 8u);
    EXPECT_TRUE(cache.Find(1, &a, 0.0f, 2.0f).IsValid());
    EXPECT_FALSE(cache.Find(1, &a, 1.0f, 2.0f).IsValid());
    cache.RemoveUnscaledForCanvas(&b);
    EXPECT_EQ(cache.Count(), 6u);
    cache.RemoveOwnerOnCanvas(1, &b);
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_TRUE(cache.Find(2, &b, 1.0f, 2.0f).IsValid());
    cache.RemoveOwner(2);
    EXPECT_EQ(cache.Count(), 1u);
    cache.RemoveCanvas(&a);
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.TotalBytes(), 0);

    cache.Store(5, &a, Wrap(40), 1.0f);
    // Take removes the entry and returns its list, so the total drops with it and a second Take
    // finds nothing.
    VS_CanvasObjRef taken = cache.Take(5, &a, 1.0f);
    EXPECT_TRUE(taken.IsValid());
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.TotalBytes(), 0);
    EXPECT_FALSE(cache.Take(5, &a, 1.0f).IsValid());
}

TEST(CanvasObjCache, StaleListsAreFoundUntilTheirCanvasIsSwept)
{
    RecordingCanvas a, b;
    VS_CanvasObjManager cache;
    cache.Store(1, &a, Wrap(40), 0.0f);
    cache.Store(1, &b, Wrap(40), 0.0f);
    cache.Store(2, &a, Wrap(40), 0.0f);
    // Marked entries can still be found, and their lists report IsStale 1, while owner 2's list
    // reports 0.
    cache.MarkOwnerStale(1);
    VS_CanvasObjRef stale = cache.Find(1, &a, 0.0f, 2.0f);
    ASSERT_TRUE(stale.IsValid());
    EXPECT_EQ(stale.Get()->IsStale(), 1);
    EXPECT_EQ(cache.Find(2, &a, 0.0f, 2.0f).Get()->IsStale(), 0);

    // The sweep removes stale entries only on the canvas it is given.
    cache.RemoveStaleForCanvas(&a);
    EXPECT_FALSE(cache.Find(1, &a, 0.0f, 2.0f).IsValid());
    EXPECT_TRUE(cache.Find(1, &b, 0.0f, 2.0f).IsValid());
    EXPECT_TRUE(cache.Find(2, &a, 0.0f, 2.0f).IsValid());
}

// ---- invariants against a reference model ----

namespace {

// lastUse comes from the model's single clock, so no two entries ever share a value.
struct ModelEntry
{
    const VS_CanvasObj* list;
    uint32_t bytes;
    uint64_t lastUse;
    bool stale = false;
};

// The cache's rules restated as plainly as possible.
class ReferenceCache
{
public:
    explicit ReferenceCache(int64_t budget) : m_budget(budget) {}

    // Eviction comes before the duplicate check, so even a Store that is then refused can drop
    // entries. A refused Store leaves the existing entry's lastUse unchanged.
    bool Store(const VS_CanvasObjKey& k, const VS_CanvasObj* list, uint32_t bytes)
    {
        while (Total() > m_budget && !m_entries.empty()) {
            auto oldest = std::min_element(m_entries.begin(), m_entries.end(), [](const auto& x, const auto& y) {
                return x.second.lastUse < y.second.lastUse;
            });
            m_entries.erase(oldest);
        }
        if (m_entries.count(k))
            return false;
        m_entries[k] = ModelEntry{list, bytes, ++m_clock};
        return true;
    }

    // A scale of 0 makes both bounds 0, so only unscaled entries match. On equal distances the
    // strict < keeps whichever candidate comes first in map order.
    const VS_CanvasObj* Find(int32_t owner, VS_Canvas* canvas, float scale, float tolerance)
    {
        const float low = scale / tolerance;
        const float high = scale * tolerance;
        std::optional<VS_CanvasObjKey> best;
        for (auto& [k, e] : m_entries) {
            if (k.owner != owner || k.canvas != canvas || k.scale < low || k.scale > high)
                continue;
            if (k.scale == scale) {
                best = k;
                break;
            }
            if (!best || std::fabs(k.scale - scale) < std::fabs(best->scale - scale))
                best = k;
        }
        if (!best)
            return nullptr;
        // Only a successful Find refreshes an entry's lastUse; Take and the removals never evict.
        ModelEntry& e = m_entries[*best];
        e.lastUse = ++m_clock;
        return e.list;
    }

    const VS_CanvasObj* Take(const VS_CanvasObjKey& k)
    {
        auto it = m_entries.find(k);
        if (it == m_entries.end())
            return nullptr;
        const VS_CanvasObj* list = it->second.list;
        m_entries.erase(it);
        return list;
    }

    template <typename Pred>
    void RemoveIf(Pred pred)
    {
        // erase returns the next iterator, which lets the loop remove entries while walking the
        // map.
        for (auto it = m_entries.begin(); it != m_entries.end();)
            it = pred(it->first, it->second) ? m_entries.erase(it) : std::next(it);
    }

    void MarkStale(int32_t owner)
    {
        for (auto& [k, e] : m_entries)
            if (k.owner == owner)
                e.stale = true;
    }

    int64_t Total() const
    {
        int64_t t = 0;
        for (const auto& [k, e] : m_entries)
            t += e.bytes;
        return t;
    }

    // Map order, so the cache's Keys must list keys in the same order as std::map sorts them.
    std::vector<VS_CanvasObjKey> Keys() const
    {
        std::vector<VS_CanvasObjKey> keys;
        for (const auto& [k, e] : m_entries)
            keys.push_back(k);
        return keys;
    }

    // Oldest use first; this is compared with the cache's EvictionOrder.
    std::vector<VS_CanvasObjKey> UseOrder() const
    {
        std::vector<std::pair<uint64_t, VS_CanvasObjKey>> byUse;
        for (const auto& [k, e] : m_entries)
            byUse.emplace_back(e.lastUse, k);
        std::sort(byUse.begin(), byUse.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<VS_CanvasObjKey> keys;
        for (const auto& p : byUse)
            keys.push_back(p.second);
        return keys;
    }

private:
    std::map<VS_CanvasObjKey, ModelEntry> m_entries;
    int64_t m_budget;
    uint64_t m_clock = 0;
};

} // namespace

// Runs 20 seeds of 400 random steps each over 3 owners, 3 canvases and 8 scales with a 2000-byte
// budget. After every step the keys, the byte total and the eviction order must equal the model's.
TEST(CanvasObjCache, RandomOperationSequencesMatchTheReferenceModel)
{
    RecordingCanvas canvases[3];
    const float scales[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f, 8.0f};
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // rng() % n with a fixed seed per run, so every failing sequence can be repeated.
        auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
        VS_CanvasObjManager cache(2000);
        ReferenceCache model(2000);
        for (int step = 0; step < 400; ++step) {
            const int32_t owner = 1 + pick(3);
            VS_Canvas* canvas = &canvases[pick(3)];
            const float scale = scales[pick(8)];
            // Rolls 0–2 store, 3–4 find, 5 takes, 6 removes an owner on a canvas, 7 removes scaled
            // or unscaled entries, 8 marks stale, and 9 removes an owner or sweeps stale entries.
            switch (pick(10)) {
            case 0:
            case 1:
            case 2: {
                // 36 + 4k for k from 0 to 99 gives 36 to 432 bytes, always a multiple of 4, so
                // these are plain point lists.
                const uint32_t bytes = 36 + 4 * pick(100);
                VS_CanvasObjRef h = Wrap(bytes);
                const bool stored = cache.Store(owner, canvas, h, scale);
                EXPECT_EQ(stored, model.Store(VS_CanvasObjKey{owner, canvas, scale}, h.Get(), bytes));
                break;
            }
            case 3:
            case 4: {
                // Either 2 or 1.5, so the window edges are exercised at more than one width.
                const float tolerance = pick(2) ? 2.0f : 1.5f;
                const VS_CanvasObjRef h = cache.Find(owner, canvas, scale, tolerance);
                EXPECT_EQ(h.Get(), model.Find(owner, canvas, scale, tolerance));
                break;
            }
            case 5: {
                const VS_CanvasObjRef h = cache.Take(owner, canvas, scale);
                EXPECT_EQ(h.Get(), model.Take(VS_CanvasObjKey{owner, canvas, scale}));
                break;
            }
            case 6:
                cache.RemoveOwnerOnCanvas(owner, canvas);
                model.RemoveIf([&](const VS_CanvasObjKey& k, const ModelEntry&) {
                    return k.owner == owner && k.canvas == canvas;
                });
                break;
            case 7:
                if (pick(2)) {
                    cache.RemoveScaledForCanvas(canvas);
                    model.RemoveIf([&](const VS_CanvasObjKey& k, const ModelEntry&) {
                        return k.canvas == canvas && k.scale != 0.0f;
                    });
                } else {
                    cache.RemoveUnscaledForCanvas(canvas);
                    model.RemoveIf([&](const VS_CanvasObjKey& k, const ModelEntry&) {
                        return k.canvas == canvas && k.scale == 0.0f;
                    });
                }
                break;
            case 8:
                cache.MarkOwnerStale(owner);
                model.MarkStale(owner);
                break;
            default:
                if (pick(4) == 0) {
                    cache.RemoveOwner(owner);
                    model.RemoveIf([&](const VS_CanvasObjKey& k, const ModelEntry&) { return k.owner == owner; });
                } else {
                    cache.RemoveStaleForCanvas(canvas);
                    model.RemoveIf(
                        [&](const VS_CanvasObjKey& k, const ModelEntry& e) { return k.canvas == canvas && e.stale; });
                }
                break;
            }
            // An ASSERT failure ends the whole test at the first step that differs; SCOPED_TRACE
            // adds the seed to the message.
            ASSERT_EQ(cache.Keys(), model.Keys()) << "step " << step;
            ASSERT_EQ(cache.TotalBytes(), model.Total()) << "step " << step;
            ASSERT_EQ(cache.EvictionOrder(), model.UseOrder()) << "step " << step;
        }
    }
}
