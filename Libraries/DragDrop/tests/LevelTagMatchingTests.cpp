// Matching dragged level tags against the columns under the pointer.

#include "Drop/DS_CellRange.h"
#include "Tags/DD_LevelTagMatching.h"

#include <gtest/gtest.h>

namespace {

struct MatchCase {
    const char* dragged;
    const char* columns;
    int column;
    bool link;
    bool newColumns;
    bool tag;         // DD_MatchLevelTag
    bool orMediaLink; // DD_MatchLevelTagOrMediaLink
};

TEST(LevelTagMatchingTests, Table)
{
    const MatchCase cases[] = {
        // Two vector levels need two vector columns from the column on.
        {"VECVEC", "VECVECSND", 0, false, false, true, true},
        {"VECVEC", "VECVECSND", 1, false, false, false, false},
        {"VECVEC", "SNDVECVEC", 2, false, false, false, false},
        {"VECSND", "PEGVECSND", 1, false, false, true, true},
        // No column there.
        {"VEC", "VECVEC", 2, false, false, false, false},
        {"VEC", "", 0, false, false, false, false},
        // Empty dragged tags fit any existing column, unless linking.
        {"", "VEC", 0, false, false, true, true},
        {"", "MML", 0, true, false, false, false},
        // Linking: one level or file onto a media-link column only.
        {"BMP", "MMLBMP", 0, true, false, true, true},
        {"BMP", "MMLBMP", 1, true, false, false, false},
        {"BMPBMP", "MMLMML", 0, true, false, false, false},
        // One sound file onto a media-link column without a link.
        {"SND", "MML", 0, false, false, false, true},
        {"SNDSND", "MMLMML", 0, false, false, false, false},
        // New columns fit anywhere.
        {"VECVECVEC", "", 7, true, true, true, true},
        {"PEG", "VEC", 0, false, true, true, true},
    };
    for (const MatchCase& c : cases) {
        const DS_CellRange result(1, 0, c.link ? 1 : 0);
        EXPECT_EQ(DD_MatchLevelTag(result, c.newColumns, c.dragged, c.columns, c.column, 0), c.tag)
            << c.dragged << " on " << c.columns << " @" << c.column;
        EXPECT_EQ(DD_MatchLevelTagOrMediaLink(result, c.newColumns, c.dragged, c.columns, c.column, 0), c.orMediaLink)
            << c.dragged << " on " << c.columns << " @" << c.column;
    }
}

} // namespace
