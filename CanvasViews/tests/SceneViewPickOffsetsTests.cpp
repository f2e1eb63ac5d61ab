/*
 * Checks the table of pointer offsets that the scene view's pick search walks. The first test
 * holds every entry inside the 5 by 5 square around the pointer, each one once, sorted by squared
 * distance. The second pins the order within ties. Two helpers measure an entry's squared distance
 * and find an offset's index.
 */
#include "SceneView/CSceneViewPickOffsets.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Squared distance keeps the ordering in integers; (1, -2) gives 1 + 4 = 5.
int PickOffsetsSquaredDistance(const CSceneViewPickOffset& o) { return o.dx * o.dx + o.dy * o.dy; }

int PickOffsetsIndexOf(int dx, int dy)
{
    for (int i = 0; i < kCSceneViewPickOffsetCount; ++i)
        if (kCSceneViewPickOffsets[i].dx == dx && kCSceneViewPickOffsets[i].dy == dy)
            return i;
    // Returns -1 for an offset not in the table.
    return -1;
}

} // namespace

TEST(SceneViewPickOffsets, CoverTheSquareAroundThePointerOnceNearestFirst)
{
    std::set<std::pair<int, int>> seen;
    for (const CSceneViewPickOffset& o : kCSceneViewPickOffsets) {
        EXPECT_TRUE(o.dx >= -2 && o.dx <= 2 && o.dy >= -2 && o.dy <= 2) << o.dx << "," << o.dy;
        // insert's second is false when the pair was already seen.
        EXPECT_TRUE(seen.insert({o.dx, o.dy}).second) << "twice: " << o.dx << "," << o.dy;
    }
    // 24 distinct offsets fill the 5 by 5 square but for one cell, and the next check makes that
    // cell the centre.
    EXPECT_EQ(seen.size(), 24u);
    EXPECT_EQ(seen.count({0, 0}), 0u);

    // Groups of 4, 4, 4, 8 and 4 at squared distances 1, 2, 4, 5, 8.
    std::multiset<int> distances;
    for (int i = 0; i < kCSceneViewPickOffsetCount; ++i) {
        distances.insert(PickOffsetsSquaredDistance(kCSceneViewPickOffsets[i]));
        // Each entry must be at least as far as the one before it, so nearer pixels are tried
        // first.
        if (i > 0)
            EXPECT_LE(PickOffsetsSquaredDistance(kCSceneViewPickOffsets[i - 1]),
                      PickOffsetsSquaredDistance(kCSceneViewPickOffsets[i]))
                << "entry " << i;
    }
    for (const auto& [d, n] : {std::pair{1, 4}, {2, 4}, {4, 4}, {5, 8}, {8, 4}})
        EXPECT_EQ(distances.count(d), static_cast<size_t>(n)) << d;
}

TEST(SceneViewPickOffsets, TiesGoTheWayThePickAlwaysWent)
{
    // Above the pointer before right of it; the last entry is (-2, -2).
    EXPECT_LT(PickOffsetsIndexOf(0, -1), PickOffsetsIndexOf(1, 0));
    EXPECT_EQ(PickOffsetsIndexOf(0, -1), 0);
    EXPECT_EQ(PickOffsetsIndexOf(-2, -2), kCSceneViewPickOffsetCount - 1);
    // (1, 1) at squared distance 2 comes before (2, 0) at 4.
    EXPECT_LT(PickOffsetsIndexOf(1, 1), PickOffsetsIndexOf(2, 0));
    EXPECT_LT(PickOffsetsIndexOf(2, 0), PickOffsetsIndexOf(0, -2));
    // Both are at squared distance 5, so only the tie order decides this.
    EXPECT_LT(PickOffsetsIndexOf(1, -2), PickOffsetsIndexOf(1, 2));
}
