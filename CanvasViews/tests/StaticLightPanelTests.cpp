// The static light table panel's engine side: where its cells go, which
// drawings a selection pins and in which order, and which pins a removed
// level takes with it.
#include "support/DrawingViewTestScene.h"

#include "Controls/DS_SLTViewBridges.h"
#include "Controls/DS_SLTViewImpl.h"
#include "Controls/DS_SLTViewImplEntryPoints.h"
#include "Controls/DS_StaticLightTableControl.h"
#include "Controls/DS_StaticLightTableElement.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Color/CM_Color.h"
#include "Color/CM_ColorEditorObservable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each case gives the expected grid for a cell pitch of 112 (110 plus 2 of spacing). A 274-high
// frame fits two whole rows, so 5 entries need 3 columns. Rows never exceed the entry count: 3
// entries in a 1000-high frame stay one column of 3 rows. A frame shorter than one cell, or of
// zero height, still gets one row. No entries give an empty 0 by 0 grid.
TEST(StaticLightPanelLayout, CellsRunDownColumnsAndAShortFrameStillHasOneRow)
{
    struct Case {
        const char* name;
        int32_t count;
        double frameHeight;
        int32_t rows, columns;
    };
    // Cells 110 high with 2 of spacing.
    const Case cases[] = {
        {"room for 2 rows", 5, 2 * 112 + 50, 2, 3},
        {"room for more rows than entries", 3, 1000, 3, 1},
        {"shorter than one cell", 3, 50, 1, 3},
        {"no height at all", 2, 0, 1, 2},
        {"no entries", 0, 1000, 0, 0},
        {"no entries, shorter than one cell", 0, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DS_SLTLayout layout = DS_SLTLayout_compute(c.count, c.frameHeight, 110, 2);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.columns, c.columns);
        // Whatever the frame height, the grid must hold every entry.
        EXPECT_GE(layout.rows * layout.columns, c.count);
    }
    // Cells fill down each column before moving right. With 2 rows, entry 4 lands in row 0 of
    // column 2 and entry 3 in row 1 of column 1.
    const DS_SLTLayout five = DS_SLTLayout_compute(5, 2 * 112 + 50, 110, 2);
    EXPECT_EQ(five.RowOf(4), 0);
    EXPECT_EQ(five.ColumnOf(4), 2);
    EXPECT_EQ(five.RowOf(3), 1);
    EXPECT_EQ(five.ColumnOf(3), 1);
}

namespace {

class StaticLightPanelTests : public ::testing::Test {
protected:
    // Builds levels a, b and c in columns 0 to 2. Each has drawing name1 exposed over frames 0 to
    // 1 and name2 over frames 2 to 3, so every level holds two runs of two frames. The panel lists
    // each pin as level-drawing, for example a-a1.
    void SetUp() override
    {
        red = scene.AddColor(200, 30, 30);
        for (const char* name : {"a", "b", "c"}) {
            AS_VectorGraphicLevelObj* level = scene.AddLevel(name);
            scene.Expose(level, (std::string(name) + "1").c_str(), 0, 1, red, {{-100, 100, 0, 10}});
            scene.Expose(level, (std::string(name) + "2").c_str(), 2, 3, red, {{-100, 100, 50, 10}});
            levels.push_back(level);
        }
        scene.SetCurrentCell(0, 0);
    }
    // Detaches first, so the panel stops using the shared control. It then drops any reference a
    // test left behind, so the next test's Acquire finds a reference count of zero.
    void TearDown() override
    {
        panel.SetDocument(nullptr);
        while (DS_StaticLightTableControl::GetReferenceCount() > 0)
            DS_StaticLightTableControl::Release();
    }
    // Lists the panel's entries in its own display order, separated by spaces.
    std::string Names() const
    {
        std::string out;
        for (int32_t i = 0; i < panel.Count(); ++i)
            out += (out.empty() ? "" : " ") + std::string(panel.GetElement(i)->GetName().c_str());
        return out;
    }
    // Lists the shared control's pins in its map's iteration order, which the panel's swaps must
    // not change.
    std::string KeyOrder() const
    {
        std::string out;
        for (const auto& [key, element] : DS_StaticLightTableControl::GetInstance()->GetElements())
            out += (out.empty() ? "" : " ") + std::string(element->GetName().c_str());
        return out;
    }

    DrawingViewTestScene scene;
    uint64_t red = 0;
    std::vector<AS_VectorGraphicLevelObj*> levels;
    // The panel has no view and stays unattached until a test calls SetDocument.
    DS_SLTViewImpl panel;
};

} // namespace

// A range over frames 0 to 3 and columns 0 to 2 spans two runs in each of three columns. The
// result is six pins, listed column by column. Each two-frame run is pinned only once.
TEST_F(StaticLightPanelTests, ARangeOfThreeColumnsPinsEachRunOnceInColumnOrder)
{
    panel.SetDocument(&scene.set);
    AS_GetCurrentCell().SetRange({0, 0}, {3, 2});
    // The current cell lies inside the range, and the range alone decides what gets pinned.
    AS_GetCurrentCell().SetCell(2, 1);
    panel.AddSelection();
    EXPECT_EQ(Names(), "a-a1 a-a2 b-b1 b-b2 c-c1 c-c2");
    // Adding the same selection again pins nothing new, because every drawing is already pinned.
    panel.AddSelection();
    EXPECT_EQ(panel.Count(), 6);

    // Without a range only the current cell's drawing.
    panel.RemoveAll();
    // Setting the cell through the scene leaves no range. Frame 3 of column 1 then pins only b's
    // second drawing.
    scene.SetCurrentCell(3, 1);
    panel.AddSelection();
    EXPECT_EQ(Names(), "b-b2");
}

// Swapping reorders only the panel's list. The control's key order stays as it was.
TEST_F(StaticLightPanelTests, SwappingEntriesKeepsTheDrawingOrder)
{
    panel.SetDocument(&scene.set);
    AS_GetCurrentCell().SetRange({0, 0}, {3, 1});
    panel.AddSelection();
    ASSERT_EQ(Names(), "a-a1 a-a2 b-b1 b-b2");
    const std::string layering = KeyOrder();
    panel.Swap(0, 3);
    EXPECT_EQ(Names(), "b-b2 a-a2 b-b1 a-a1");
    EXPECT_EQ(KeyOrder(), layering);
    // Index 4 is past the fourth entry, so the swap changes nothing.
    panel.Swap(0, 4); // not an entry
    EXPECT_EQ(Names(), "b-b2 a-a2 b-b1 a-a1");
    // Reattaching starts again in key order.
    panel.SetDocument(&scene.set);
    // Attaching the same document again rebuilds the list from the control's key order. The
    // reference count stays at 1, so reattaching does not acquire a second reference.
    EXPECT_EQ(Names(), layering);
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 1);
}

// The twin shares level a's id but lives in the second scene, so its pin's key differs only in the
// scene id. It is pinned straight on the control before the panel attaches, and the panel then
// shows it beside a1, a2, b1 and b2.
TEST_F(StaticLightPanelTests, RemovingALevelKeepsThePinsOfAnotherScenesLevelWithTheSameId)
{
    // A second scene whose level has the first scene's level id.
    auto* second = new CDopeSheetObj();
    second->Init(scene.set.NewSceneId(), "Second", scene.set.GetPaletteList());
    scene.set.AddScene(second, -1);
    AS_VectorGraphicLevelObj* twin = AS_CreateVectorLevel("twin", levels[0]->GetLevelId());
    second->AddLevel(twin);
    twin->SetCellDrawing("t1", 0);
    DS_StaticLightTableControl* pins = DS_StaticLightTableControl::Acquire();
    AS_DopeSheetDrawingObj* drawing = twin->GetDrawingAt(0);
    ASSERT_NE(pins->Add(drawing, {second->GetSceneId(), twin->GetLevelId(), drawing->GetKey()}, "t1",
                        scene.palettes, true),
              nullptr);

    panel.SetDocument(&scene.set);
    AS_GetCurrentCell().SetRange({0, 0}, {3, 1});
    panel.AddSelection();
    ASSERT_EQ(panel.Count(), 5);

    // A level-will-be-removed notice for level a drops both of a's pins from the panel and the
    // control. The twin's pin stays because its scene id does not match.
    AS_DopeSheetUpdateData removed;
    removed.kind = AS_DopeSheetUpdateData::kLevels;
    removed.reason = AS_DopeSheetUpdateData::kLevelWillBeRemoved;
    removed.object = levels[0];
    panel.OnDopeSheetUpdate(removed);
    EXPECT_EQ(Names(), "t1 b-b1 b-b2");
    EXPECT_EQ(pins->GetElements().size(), 3u);
    // Balances the Acquire at the top of this test.
    DS_StaticLightTableControl::Release();
}

TEST_F(StaticLightPanelTests, DetachingTheDocumentEmptiesThePanelAndReleasesTheControl)
{
    panel.SetDocument(&scene.set);
    // No range is set, so only the drawing at cell (0, 0) is pinned.
    panel.AddSelection();
    ASSERT_EQ(panel.Count(), 1);
    ASSERT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 1);
    panel.SetDocument(nullptr);
    EXPECT_EQ(panel.Count(), 0);
    // An index past the end gives null instead of an entry.
    EXPECT_EQ(panel.GetElement(0), nullptr);
    // The attached panel held exactly one reference to the control, and detaching returns it.
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 0);
    // Commands on a detached panel do nothing.
    panel.AddSelection();
    panel.Remove();
    EXPECT_EQ(panel.Count(), 0);
}

TEST_F(StaticLightPanelTests, SelectedEntryCommandsIgnoreAnIndexPastTheEnd)
{
    // Drives the same panel through its C entry points, with no view behind it.
    DS_SLTViewImpl* impl = DS_SLTViewImpl_create(nullptr);
    DS_SLTViewImpl_setDocument(impl, &scene.set);
    // Frames 0 to 3 of column 0 give a's two runs, so there are two entries.
    AS_GetCurrentCell().SetRange({0, 0}, {3, 0});
    DS_SLTViewImpl_addDopeSheetSelection(impl);
    ASSERT_EQ(DS_SLTViewImpl_count(impl), 2);
    DS_StaticLightTableElement* second = DS_SLTViewImpl_getElement(impl, 1);
    DS_SLTViewImpl_setSelection(impl, 1);
    DS_SLTViewImpl_overlayUnderlay(impl);
    EXPECT_TRUE(DS_StaticLightTableElement_isOverlay(second));
    // Removes the selected entry at index 1 and leaves one entry.
    DS_SLTViewImpl_remove(impl);
    EXPECT_EQ(DS_SLTViewImpl_count(impl), 1);
    // The selection now points past the end until the next one is made.
    DS_SLTViewImpl_showHideElement(impl);
    DS_SLTViewImpl_remove(impl);
    EXPECT_EQ(DS_SLTViewImpl_count(impl), 1);
    EXPECT_TRUE(DS_StaticLightTableElement_isVisible(DS_SLTViewImpl_getElement(impl, 0)));
    // Deleting the panel gives back its reference to the control.
    DS_SLTViewImpl_delete(impl);
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 0);
}

TEST_F(StaticLightPanelTests, AColourChangeRendersThePinsAgainOnlyWhileAttached)
{
    // The recalc hook takes a plain function pointer, so the lambda cannot capture. It counts
    // through a static, which is reset here so earlier runs don't add to it.
    static int recalcs = 0;
    recalcs = 0;
    StaticLightMatrix_setRecalc([](void*) { ++recalcs; });
    int view = 0;
    // The panel is given a view pointer, which the recalc hook receives as its argument.
    auto* attached = new DS_SLTViewImpl(&view);
    attached->SetDocument(&scene.set);
    attached->AddSelection();
    ASSERT_EQ(attached->Count(), 1);
    // A change to the colour a pin uses triggers exactly one re-render.
    CM_ColorEditorObservable::Instance().Notify(OB_ObservableUpdateData{int64_t(red)});
    EXPECT_EQ(recalcs, 1);
    // Neither a detached panel nor a deleted one hears colour changes.
    attached->SetDocument(nullptr);
    CM_ColorEditorObservable::Instance().Notify(OB_ObservableUpdateData{int64_t(red)});
    // Reattaching and then deleting checks that destruction stops the panel listening as well.
    attached->SetDocument(&scene.set);
    delete attached;
    CM_ColorEditorObservable::Instance().Notify(OB_ObservableUpdateData{int64_t(red)});
    EXPECT_EQ(recalcs, 1);
    // Uninstalls the hook, so later tests don't call into this lambda.
    StaticLightMatrix_setRecalc(nullptr);
}

// The colour panels' swatch matrix takes the colours of a palette one by one
// through the append that its window side installs beside the light table's.
TEST(StaticLightPanelBridges, ColoursReachTheSwatchMatrixInOrderOnlyThroughAnInstalledAppend)
{
    // Stands in for a swatch view. The installed append receives its address as the view and fills
    // the vector.
    struct Swatches {
        std::vector<CM_BaseColorObj*> colours;
    };
    Swatches matrix;
    Swatches other;
    CM_Color red("Red", 0, 1, 1);
    CM_Color green("Green", 0, 2, 1);
    CM_Color blue("Blue", 0, 3, 1);

    // Nothing is installed yet: the colours go nowhere.
    ColorMatrix_add(&matrix, &red);
    EXPECT_TRUE(matrix.colours.empty());

    // Installs an append that pushes each colour onto the given view's list.
    ColorMatrix_setAdd(
        [](void* view, CM_BaseColorObj* colour) { static_cast<Swatches*>(view)->colours.push_back(colour); });
    for (CM_BaseColorObj* colour : {static_cast<CM_BaseColorObj*>(&red), static_cast<CM_BaseColorObj*>(&green),
                                    static_cast<CM_BaseColorObj*>(&blue)})
        ColorMatrix_add(&matrix, colour);
    // Each view collects only the colours sent to it. A null view or a null colour reaches neither
    // list.
    ColorMatrix_add(&other, &green);
    ColorMatrix_add(nullptr, &blue);
    ColorMatrix_add(&matrix, nullptr);
    EXPECT_EQ(matrix.colours, (std::vector<CM_BaseColorObj*>{&red, &green, &blue}));
    EXPECT_EQ(other.colours, (std::vector<CM_BaseColorObj*>{&green}));

    // Uninstalling the append stops delivery again, so the matrix keeps its three colours.
    ColorMatrix_setAdd(nullptr);
    ColorMatrix_add(&matrix, &red);
    EXPECT_EQ(matrix.colours.size(), 3u);
}
