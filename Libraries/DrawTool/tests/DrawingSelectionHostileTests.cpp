// A stored selection may come from the clipboard: forms that lie about their
// counts or end early are refused with the archive's error, allocate nothing
// from a count, and leave the present selection as it was.

#include "support/DrawingSelectionTestSupport.h"

#include "Archive/DB_Exception.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class DrawingSelectionHostileTests : public DT_SelectionFixture {};

TEST_F(DrawingSelectionHostileTests, BadFormsAreRefusedAndTheSelectionStays)
{
    AddLayer({DT_TestLine(0, 0, 3, 0)});
    DT_DrawingSelection selection;
    GR_StyledStrokeData line(StrokeThrough(1, 0), 0);
    ASSERT_TRUE(selection.Add(&Access(), &line));

    const uint32_t huge = std::numeric_limits<uint32_t>::max();
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string truncatedCount = DT_TestBytes().U32(1).bytes.substr(0, 2);
    std::string truncatedPoints = DT_TestBytes().U32(1).U32(0).U32(1).Points({{0, 0}, {3, 0}}).bytes;
    truncatedPoints.resize(truncatedPoints.size() - 5);
    const Case cases[] = {
        {"layer count cut short", truncatedCount},
        {"layer count beyond the bytes", DT_TestBytes().U32(huge).U32(0).U32(0).bytes},
        {"stroke count beyond the bytes", DT_TestBytes().U32(1).U32(0).U32(huge).U32(2).bytes},
        {"negative point count", DT_TestBytes().U32(1).U32(0).U32(1).U32(0x80000000u).bytes},
        {"point count beyond the bytes", DT_TestBytes().U32(1).U32(0).U32(1).U32(0x7fffffffu).F64(0).bytes},
        {"points cut short", truncatedPoints},
        {"second layer missing", DT_TestBytes().U32(2).U32(0).U32(1).Points({{0, 0}, {3, 0}}).bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(LoadBytes(selection, c.bytes, &context), DB_Exception);
        ASSERT_EQ(selection.GetStrokes().size(), 1u);
        EXPECT_EQ(selection.GetStrokes().begin()->stroke, line.stroke);
    }
}

} // namespace
