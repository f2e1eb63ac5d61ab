// Drawing objects on the clipboard come from outside: payloads that lie about
// their counts, repeat or invent group numbers, end early or carry paths the
// drawing code cannot walk paste nothing, record nothing and leave the
// drawing as it was.

#include "support/SelectEditTestSupport.h"

#include "Archive/DB_Archive.h"
#include "Files/CMemFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

class ClipboardHostileTests : public DT_SelectEditFixture {
protected:
    static std::string Written(const std::function<void(DB_Archive&)>& write)
    {
        CMemFile file(1024);
        {
            DB_Archive archive(&file, DB_Archive::kModeTransfer);
            write(archive);
            archive.DetachFile();
        }
        std::string bytes(file.GetPosition(), '\0');
        file.SeekToBegin();
        file.Read(bytes.data(), uint32_t(bytes.size()));
        return bytes;
    }

    static std::string Marker(const char* text = DT_ClipboardForm::kMarker)
    {
        return Written([&](DB_Archive& a) { a << std::string(text); });
    }
    static std::string U32(uint32_t v)
    {
        return Written([&](DB_Archive& a) { a << v; });
    }
    static std::string I64(int64_t v)
    {
        return Written([&](DB_Archive& a) { a.WriteInt64(v); });
    }
    static std::string Record(const GR_StrokeData& data)
    {
        return Written([&](DB_Archive& a) { data.Save(a); });
    }
    // One group: its number and one stroke record.
    static std::string Group(int32_t number, const std::string& record)
    {
        return U32(uint32_t(number)) + U32(1) + record;
    }

    // Paste copies the bytes into a fresh 1024-block memory file and reads them in transfer mode.
    // Detach is declared after the archive, so its destructor runs first and detaches the file on
    // every return from PasteSelection.
    bool Paste(const std::string& bytes)
    {
        CMemFile file(std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end()), 1024);
        DB_Archive archive(&file, DB_Archive::kModeTransfer);
        struct Detach {
            DB_Archive& archive;
            ~Detach() { archive.DetachFile(); }
        } detach{archive};
        return Tool()->PasteSelection(archive, Context());
    }
};

TEST_F(ClipboardHostileTests, MalformedPayloadsPasteNothingAndChangeNothing)
{
    BuildMarkedLayers(2);
    const std::string order = LayerOrder();
    const std::string line = Record(DT_TestLine(0, 0, 10, 0));
    GR_StrokeData notANumber = DT_TestLine(0, 0, 10, 0);
    // Only the second end point becomes NaN, so the record still has a valid shape apart from that
    // value.
    notANumber.path.points[1].x = std::numeric_limits<float>::quiet_NaN();
    GR_StrokeData degreeFive;
    // Six points with anchors only at 0 and 5 describe a single segment with six control points,
    // that is, degree five.
    for (int i = 0; i <= 5; ++i)
        degreeFive.path.points.push_back(UT_Point2f{float(i), float(i % 2)});
    degreeFive.path.anchors = {0, 5};
    GR_StrokeData noAnchor = DT_TestLine(0, 0, 10, 0);
    noAnchor.path.anchors.clear();
    // The all-ones value serves as an impossible length or count. Read as a signed 32-bit count,
    // the same bits are -1, which gives the "negative colour count" case.
    const uint32_t huge = std::numeric_limits<uint32_t>::max();

    struct Case {
        const char* name;
        std::string bytes;
    };
    // A well-formed payload is the marker, a group count, each group, then a colour count (the
    // trailing U32(0)). Each case below breaks exactly one of these parts.
    const Case cases[] = {
        {"another marker", Marker("CSelectTooX") + U32(1) + Group(0, line) + U32(0)},
        {"marker length beyond the bytes", U32(huge) + "CSelectTool"},
        {"group count beyond the bytes", Marker() + U32(huge)},
        {"stroke count beyond the bytes", Marker() + U32(1) + U32(0) + U32(huge)},
        {"repeated group number", Marker() + U32(2) + Group(0, line) + Group(0, line) + U32(0)},
        {"group number past the count", Marker() + U32(1) + Group(5, line) + U32(0)},
        {"negative group number", Marker() + U32(1) + Group(-1, line) + U32(0)},
        {"a point that is not a number", Marker() + U32(1) + Group(0, Record(notANumber)) + U32(0)},
        {"a segment of degree five", Marker() + U32(1) + Group(0, Record(degreeFive)) + U32(0)},
        {"points without anchors", Marker() + U32(1) + Group(0, Record(noAnchor)) + U32(0)},
        {"colour count beyond the bytes", Marker() + U32(1) + Group(0, line) + U32(0x7fffffffu)},
        {"negative colour count", Marker() + U32(1) + Group(0, line) + U32(huge)},
        {"colour entry cut short", Marker() + U32(1) + Group(0, line) + U32(1) + I64(5)},
        {"no group", Marker() + U32(0) + U32(0)},
    };
    // Each case must be refused, leave the layer order exactly as captured, and add no undo step.
    // The cases run in order on the same drawing, so any leftover change would also show up in
    // later cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Paste(c.bytes));
        EXPECT_EQ(LayerOrder(), order);
        EXPECT_TRUE(History().IsUndoEmpty());
    }
    // The well-formed payload the cases were cut from does paste.
    EXPECT_TRUE(Paste(Marker() + U32(1) + Group(0, line) + U32(0)));
    // The two marked layers plus the one pasted group make three layers.
    EXPECT_EQ(drawing->GetLayerCount(), 3u);
}

TEST_F(ClipboardHostileTests, EveryCutOfARealPayloadIsRefused)
{
    const uint64_t pens[4] = {7, 8, 9, 10};
    AddLayer(DT_SelectionFixture::Square(0, 0, pens, 42));
    AddLayer({DT_TestPenLine(20, 0, 30, 5, 11)});
    Selection().Clear();
    manager->SelectAll();
    // The copy covers both layers: the square with its four pens and group number 42, and the pen
    // line.
    const std::string payload = Written([&](DB_Archive& a) { Tool()->CopySelection(a); });
    const std::string order = LayerOrder();
    // Lengths run from 0 to size − 1, so the whole payload is never tried here. ASSERT stops at
    // the first prefix that pastes or changes the layer order.
    for (size_t length = 0; length < payload.size(); ++length) {
        SCOPED_TRACE(length);
        ASSERT_FALSE(Paste(payload.substr(0, length)));
        ASSERT_EQ(LayerOrder(), order);
    }
    EXPECT_TRUE(History().IsUndoEmpty());
    // Only the full payload pastes. This shows the refusals come from the cuts and not from the
    // content itself.
    EXPECT_TRUE(Paste(payload));
}

} // namespace
