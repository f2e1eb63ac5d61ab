// The lattice carried with the perspective tool's state: the selection's
// stored form, then the corners, written in the archive's byte order and
// read back; counts that claim more than the bytes left are refused.

#include "support/DrawingSelectionTestSupport.h"

#include "Manipulators/DT_SelectableLatticeManipulator.h"

#include <gtest/gtest.h>

namespace {

// Saves a lattice together with a drawing selection into an in-memory archive and loads both back,
// checking the exact stored bytes and that loading refuses counts the data can't hold. SaveLattice
// returns the bytes written; LoadLattice reads them into a fresh lattice and selection, passing
// the fixture's context.
class LatticeStateTests : public DT_SelectionFixture {
public:
    std::string SaveLattice(const DT_SelectableLatticeManipulator& lattice, const DT_DrawingSelection& selection)
    {
        // The archive is detached before it leaves scope, and the file's position afterwards is
        // the number of bytes written.
        CMemFile file(1024);
        {
            DB_Archive archive(&file, DB_Archive::kModeTransfer);
            lattice.Save(archive, selection);
            archive.DetachFile();
        }
        std::string bytes(file.GetPosition(), '\0');
        file.SeekToBegin();
        file.Read(bytes.data(), uint32_t(bytes.size()));
        return bytes;
    }

    bool LoadLattice(DT_SelectableLatticeManipulator& lattice, DT_DrawingSelection& selection,
                     const std::string& bytes)
    {
        CMemFile file(std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end()), 1024);
        DB_Archive archive(&file, DB_Archive::kModeTransfer);
        // Detaches in a destructor so the file is let go even when Load throws, as the last test
        // makes it do.
        struct Detach {
            DB_Archive& archive;
            ~Detach() { archive.DetachFile(); }
        } detach{archive};
        return lattice.Load(archive, selection, &context);
    }
};

} // namespace

TEST_F(LatticeStateTests, SelectionAndBothLatticesRoundTripThroughTheStoredBytes)
{
    // One pen line from (0, 0) to (8, 0) in its own layer, selected by the stroke through its
    // point (4, 0).
    ASSERT_NE(AddLayer({DT_TestPenLine(0, 0, 8, 0, 11)}), nullptr);
    DT_DrawingSelection selection;
    selection.SelectStrokes(&Access(), {StrokeThrough(4, 0)});
    ASSERT_EQ(selection.GetStrokes().size(), 1u);

    const std::vector<GR_Point2d> current = {{-1, -1}, {0, 10.5}, {12, 9}, {10, 0.25}};
    const std::vector<GR_Point2d> reference = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    DT_SelectableLatticeManipulator lattice;
    lattice.SetCorners(current, reference);
    const std::string bytes = SaveLattice(lattice, selection);

    DT_TestBytes expected;
    // The selection's stored form comes first, ending in the stroke's two points; then the current
    // and reference corner counts, then each corner as two doubles, x before y, current before
    // reference.
    expected.U32(1).U32(0).U32(1).Points({{0, 0}, {8, 0}});
    expected.U32(4).U32(4);
    for (const GR_Point2d& p : current)
        expected.F64(p.x).F64(p.y);
    for (const GR_Point2d& p : reference)
        expected.F64(p.x).F64(p.y);
    EXPECT_EQ(bytes, expected.bytes);

    DT_SelectableLatticeManipulator restored;
    DT_DrawingSelection reselected;
    EXPECT_TRUE(LoadLattice(restored, reselected, bytes));
    EXPECT_EQ(restored.Corners(), current);
    EXPECT_EQ(restored.ReferenceCorners(), reference);
    ASSERT_EQ(reselected.GetStrokes().size(), 1u);
    // The fresh selection holds the same stroke as the one saved.
    EXPECT_EQ(reselected.GetStrokes().begin()->stroke, StrokeThrough(4, 0));
}

TEST_F(LatticeStateTests, CountsBeyondTheBytesLeftAreRefusedBeforeAnythingIsSized)
{
    DT_TestBytes hostile;
    // After the selection part, a current count of 0xFFFFFFFF with a single point behind it; Load
    // must throw DB_Exception instead of sizing for that count.
    hostile.U32(0).U32(0xFFFFFFFFu).U32(4).F64(1).F64(2);
    DT_SelectableLatticeManipulator lattice;
    DT_DrawingSelection selection;
    EXPECT_THROW(LoadLattice(lattice, selection, hostile.bytes), DB_Exception);
    DT_TestBytes truncated;
    // Counts of four with only one point left: the data ends too soon, which also throws.
    truncated.U32(0).U32(4).U32(4).F64(1).F64(2);
    EXPECT_THROW(LoadLattice(lattice, selection, truncated.bytes), DB_Exception);
}
