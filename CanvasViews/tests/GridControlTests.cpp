// The grid's state: its commands and menu states through its responder,
// what each command does to the two caches, the field fitting and the size
// limit of the Cairo bitmap cache.
#include "Controls/CGridControl.h"
#include "Controls/GridResponder.h"

#include "Bitmap/BM_PixelMap.h"
#include "Bundle/NSBundleRef.h"
#include "Interface/CCmdUI.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "Responder/ExtendedValidatedUIItem.h"
#include "TestViewGraphics.h"
#include "Types/WinRect.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// A menu item whose action is chosen per call; it keeps the state and title that validation writes
// into it.
class GridControlTestsItem : public NSValidatedUserInterfaceItem {
public:
    explicit GridControlTestsItem(std::string action) : m_action(std::move(action)) {}
    std::string action() const override { return m_action; }
    int tag() const override { return 0; }
    bool isMenuItem() const override { return true; }
    bool setTag(int) override { return false; }
    std::optional<int> state() const override { return m_state; }
    bool setState(int state) override
    {
        m_state = state;
        return true;
    }
    std::optional<std::string> title() const override { return m_title; }
    bool setTitle(const std::string& title) override
    {
        m_title = title;
        return true;
    }

    // The values -1 and "untouched" show that nothing was written, as with the "somethingElse:"
    // row, which expects -1.
    int m_state = -1;
    std::string m_title = "untouched";

private:
    std::string m_action;
};

struct GridControlTestsAnswer {
    bool enabled;
    int state;
    std::string title;
};

// Each call builds its own item, so the state and title it returns come from this one validation.
// The enabled flag is the responder's return value.
GridControlTestsAnswer GridControlTestsValidate(NSResponder* responder, const std::string& action)
{
    GridControlTestsItem item(action);
    const bool enabled = responder->validateUserInterfaceItem(&item);
    return {enabled, item.m_state, item.m_title};
}

// ASSERT_TRUE leaves only this helper when the responder does not handle the action; the calling
// test goes on after the failure is recorded.
void GridControlTestsPerform(NSResponder* responder, const std::string& action)
{
    GridControlTestsItem sender(action);
    ASSERT_TRUE(responder->performAction(action, &sender)) << action;
}

} // namespace

TEST(GridControl, StartsAsAVisible12FieldGuideUnderTheDrawing)
{
    CGridControl grid;
    EXPECT_TRUE(grid.IsVisible());
    EXPECT_EQ(grid.GetKind(), CGridControl::kFieldGuide);
    EXPECT_EQ(grid.GetFieldCount(), 12);
    EXPECT_EQ(grid.GetPosition(), CGridControl::kUnder);
    EXPECT_FALSE(grid.HasInsetLines());
    EXPECT_FALSE(grid.HasWideFrameLines());
    EXPECT_FALSE(grid.IsDisplayListValid());
    EXPECT_TRUE(grid.IsBitmapStale());
    CGridControl other;
    // Owner ids must differ between controls, because cached display lists are keyed by owner and
    // two grids would otherwise share them.
    EXPECT_NE(grid.GetOwnerId(), other.GetOwnerId()) << "each control keys its own cached lists";
}

TEST(GridControl, MenuStatesFollowTheStateAndAHiddenGridEnablesOnlyItsSwitch)
{
    CGridControl grid;
    NSResponder* responder = grid.GetResponder();
    ASSERT_NE(responder, nullptr);
    // The responder is created on first request and the same pointer comes back after that.
    EXPECT_EQ(grid.GetResponder(), responder) << "made once and kept";

    struct Row {
        const char* action;
        bool enabled;
        int state;
    };
    // For a visible 12-field guide under the drawing, the on/off, underlay and 12-field items are
    // checked. The overlay/underlay toggle reads 0 while the grid is under.
    const std::vector<Row> visible = {
        {"onGridOnOff:", true, 1},    {"onOverlayGrid:", true, 0},   {"onUnderlayGrid:", true, 1},
        {"onOverlayUnderlayGrid:", true, 0}, {"on12fieldGrid:", true, 1}, {"on16fieldGrid:", true, 0},
        {"onPixelGrid:", true, 0},    {"somethingElse:", false, -1},
    };
    for (const Row& r : visible) {
        const GridControlTestsAnswer a = GridControlTestsValidate(responder, r.action);
        EXPECT_EQ(a.enabled, r.enabled) << r.action;
        EXPECT_EQ(a.state, r.state) << r.action;
    }
    // The on/off title names the action: TurnGridOff while the grid shows. The toggle's title
    // names where the grid would go: OverlayGrid while it lies under.
    EXPECT_EQ(GridControlTestsValidate(responder, "onGridOnOff:").title, NSBundle_localizedString("TurnGridOff"));
    EXPECT_EQ(GridControlTestsValidate(responder, "onOverlayUnderlayGrid:").title,
              NSBundle_localizedString("OverlayGrid"));

    // Once hidden, only the on/off item stays enabled. Its title flips to TurnGridOn and its state
    // to 0.
    GridControlTestsPerform(responder, "onGridOnOff:");
    EXPECT_FALSE(grid.IsVisible());
    for (const Row& r : visible) {
        const GridControlTestsAnswer a = GridControlTestsValidate(responder, r.action);
        EXPECT_EQ(a.enabled, std::string(r.action) == "onGridOnOff:") << r.action;
    }
    EXPECT_EQ(GridControlTestsValidate(responder, "onGridOnOff:").title, NSBundle_localizedString("TurnGridOn"));
    EXPECT_EQ(GridControlTestsValidate(responder, "onGridOnOff:").state, 0);
}

TEST(GridControl, CommandsChangeTheStateAndTheCachesAsTheyShould)
{
    // Each row: the command, then the state and the two cache flags after it,
    // starting from a grid whose caches are both fresh.
    struct Row {
        const char* action;
        int kind, fields, position;
        bool bitmapStale, listValid;
    };
    // In the rows, kind 1 is the field guide and 0 the pixel grid, and position 0 is under and 1
    // over. The overlay/underlay toggle swaps the position each time. 12-field on a 12-field guide
    // drops only the display list. The pixel grid drops the list even when chosen twice.
    const std::vector<Row> rows = {
        {"onOverlayGrid:", 1, 12, 1, true, true},
        {"onOverlayGrid:", 1, 12, 1, false, true},      // already over: nothing to rebuild
        {"onOverlayUnderlayGrid:", 1, 12, 0, true, true},
        {"onOverlayUnderlayGrid:", 1, 12, 1, true, true},
        {"onUnderlayGrid:", 1, 12, 0, true, true},
        {"on12fieldGrid:", 1, 12, 0, false, false},     // same kind: the bitmap stays, the list goes
        {"on16fieldGrid:", 1, 16, 0, true, false},
        {"onPixelGrid:", 0, 16, 0, true, false},        // the field count is kept
        {"onPixelGrid:", 0, 16, 0, false, false},
        {"on16fieldGrid:", 1, 16, 0, true, false},
        {"onGridOnOff:", 1, 16, 0, false, true},        // visibility costs no rebuild
    };
    CGridControl grid;
    CGraphicOps ops;
    // A 64 x 48 view with field size 5000 at zoom 0.1 keeps the bitmap the grid draws small.
    ops.SetViewRect(RECT{0, 0, 64, 48});
    ops.SetFieldSize(5000);
    ops.SetZoom(0.1);
    ops.UpdateViewMatrices();
    // A Cairo canvas that draws makes the bitmap; one without a drawer
    // takes the recorded form, which marks the display list fresh.
    VS_CoreBitmapCanvas view;
    view.SetBitmap(new BM_PixelMap<BM_PixelRgba32>(64, 48), true);
    view.SetViewport(0, 0, 64, 48);
    VS_CoreCanvas recorder;
    NSResponder* responder = grid.GetResponder();
    for (const Row& r : rows) {
        // Both caches are made fresh before every command, so each row's flags show only what that
        // one command did. Draw on the bitmap canvas refreshes the bitmap, and DrawGrid on the
        // recorder validates the list.
        ops.SetCanvas(&view);
        ASSERT_TRUE(view.BeginDrawing(nullptr, 1));
        grid.Draw(ops);
        view.EndDrawing(0);
        ops.SetCanvas(&recorder);
        grid.DrawGrid(ops);
        ASSERT_FALSE(grid.IsBitmapStale());
        ASSERT_TRUE(grid.IsDisplayListValid());

        GridControlTestsPerform(responder, r.action);
        EXPECT_EQ(grid.GetKind(), r.kind) << r.action;
        EXPECT_EQ(grid.GetFieldCount(), r.fields) << r.action;
        EXPECT_EQ(grid.GetPosition(), r.position) << r.action;
        EXPECT_EQ(grid.IsBitmapStale(), r.bitmapStale) << r.action;
        EXPECT_EQ(grid.IsDisplayListValid(), r.listValid) << r.action;
    }
}

TEST(GridControl, InsetAndWideFrameLinesToggleAndRebuildBothCaches)
{
    using Command = void (*)(CGridControl*);
    using Update = void (*)(CGridControl*, CCmdUI*);
    struct Row {
        Command command;
        Update update;
        // This is a pointer to the const getter that reports the line option the row's command
        // toggles.
        bool (CGridControl::*flag)() const;
    };
    for (const Row& r : {Row{GridControl_onInsetLines, GridControl_updateInsetLines, &CGridControl::HasInsetLines},
                         Row{GridControl_onWideFrameLines, GridControl_updateWideFrameLines,
                             &CGridControl::HasWideFrameLines}}) {
        CGridControl grid;
        GridControlTestsItem item("");
        ExtendedValidatedUIItem wrapper(&item);
        // Two toggles take the option on and back off, and each must drop both caches. The update
        // handler reports 1 or 0 and stays enabled while the grid is visible.
        for (bool expected : {true, false}) {
            r.command(&grid);
            EXPECT_EQ((grid.*r.flag)(), expected);
            EXPECT_TRUE(grid.IsBitmapStale());
            EXPECT_FALSE(grid.IsDisplayListValid());
            CCmdUI cmdui(&wrapper);
            r.update(&grid, &cmdui);
            EXPECT_EQ(item.m_state, expected ? 1 : 0);
            EXPECT_TRUE(cmdui.IsEnabled());
        }
        // Once the grid is hidden, the line options' update handlers disable their items.
        GridControl_onGridOnOff(&grid);
        CCmdUI hidden(&wrapper);
        r.update(&grid, &hidden);
        EXPECT_FALSE(hidden.IsEnabled());
    }
}

TEST(GridControl, EveryCommandAsksTheAttachedListForARedraw)
{
    CGridControl grid;
    GridControl_on16FieldGrid(&grid); // no list attached: nothing to ask
    CCanvasObjList list;
    int view = 0;
    // The list's target is the address of an int. The redraw counter is keyed by that address,
    // read back as the view handle.
    list.SetTarget(&view, nullptr);
    grid.SetCanvasObjList(&list);
    // The counter is reset after the list is attached so that it counts only the commands below,
    // one request each.
    TestViewGraphics_Reset();
    using Command = void (*)(CGridControl*);
    int expected = 0;
    for (Command c : {GridControl_onGridOnOff, GridControl_onOverlayGrid, GridControl_onUnderlayGrid,
                      GridControl_on12FieldGrid, GridControl_on16FieldGrid, GridControl_onPixelGrid,
                      GridControl_onInsetLines, GridControl_onWideFrameLines}) {
        c(&grid);
        EXPECT_EQ(TestViewGraphics_NeedsDisplayCount(static_cast<NSViewRef>(static_cast<void*>(&view))), ++expected);
    }
    // With the list detached, a command asks for nothing and the count stays where it was.
    grid.SetCanvasObjList(nullptr);
    GridControl_onGridOnOff(&grid);
    EXPECT_EQ(TestViewGraphics_NeedsDisplayCount(static_cast<NSViewRef>(static_cast<void*>(&view))), expected);
}

TEST(GridControl, EachLayerDrawsOnlyInItsPositionAndOnlyWhileVisible)
{
    struct Row {
        bool hide;
        bool over;
        bool underlayDraws, overlayDraws;
    };
    // Each layer draws only in its own position and only while the grid is visible. The bitmap
    // left on the canvas shows whether a layer drew at all.
    for (const Row& r : {Row{false, false, true, false}, Row{false, true, false, true}, Row{true, false, false, false},
                         Row{true, true, false, false}}) {
        CGridControl grid;
        if (r.hide)
            grid.OnGridOnOff();
        if (r.over)
            grid.OnOverlayGrid();
        VS_CoreBitmapCanvas view;
        view.SetBitmap(new BM_PixelMap<BM_PixelRgba32>(64, 48), true);
        view.SetViewport(0, 0, 64, 48);
        CGraphicOps ops;
        ops.SetViewRect(RECT{0, 0, 64, 48});
        ops.SetFieldSize(5000);
        ops.SetZoom(0.1);
        ops.UpdateViewMatrices();
        ops.SetCanvas(&view);
        ASSERT_TRUE(view.BeginDrawing(nullptr, 1));
        // On a Cairo canvas a drawn grid leaves its bitmap behind.
        grid.DrawOverlay(ops);
        EXPECT_EQ(grid.GetBitmap() != nullptr, r.overlayDraws);
        grid.DrawUnderlay(ops);
        EXPECT_EQ(grid.GetBitmap() != nullptr, r.overlayDraws || r.underlayDraws);
        view.EndDrawing(0);
    }
}

TEST(GridControl, FieldScaleFitsTheGridIntoTheViewWithAMargin)
{
    struct Row {
        bool pixelGrid;
        RECT bounds;
        double horizontal, vertical;
    };
    // 800 x 600 matches the guide's 4/3 aspect, and 0.93 x 800 = 1.24 x 600 = 744 pixels, a 7 %
    // margin. At 1000 x 600 the height still limits the grid to 744 pixels. Only the size of the
    // bounds counts, not its offset. The square pixel grid fits 93 % of the shorter side: 0.6975 x
    // 800 = 0.93 x 600 = 558.
    for (const Row& r : {Row{false, {0, 0, 800, 600}, 0.93, 1.24}, Row{false, {0, 0, 1000, 600}, 0.744, 1.24},
                         Row{false, {10, 20, 810, 620}, 0.93, 1.24}, Row{true, {0, 0, 800, 600}, 0.6975, 0.93},
                         Row{true, {0, 0, 600, 800}, 0.93, 0.6975}}) {
        CGridControl grid;
        if (r.pixelGrid)
            grid.OnPixelGrid();
        EXPECT_DOUBLE_EQ(grid.GetFieldAspect(), r.pixelGrid ? 1.0 : 4.0 / 3.0);
        double h = 0, v = 0;
        grid.GetFieldScale(r.bounds, &h, &v);
        EXPECT_NEAR(h, r.horizontal, 1e-6) << r.bounds.right;
        EXPECT_NEAR(v, r.vertical, 1e-6) << r.bounds.right;
        // The fitted grid is square in device pixels.
        const double width = r.bounds.right - r.bounds.left, height = r.bounds.bottom - r.bounds.top;
        EXPECT_NEAR(h * width, v * height, 1e-3);
    }
}

TEST(GridControl, TheBitmapCacheTakesGridsOfUpTo2097152Pixels)
{
    // A pixel grid of field size 1998 covers 2048 world units each way; at
    // zoom 1 in a 1998-pixel view that is 2048 pixels across, and the
    // vertical pixel scale sets the height, so that the extent is just over
    // the two whole pixel counts.
    struct Row {
        double pixels;
        bool cached;
    };
    // The extent is 2048 pixels wide and pixels/2048 high, so the first row is about 1024.00024
    // high with an area of 2097152.5. The second row's area of 2097153.5 is refused.
    for (const Row& r : {Row{2097152.5, true}, Row{2097153.5, false}, Row{1000.0, true}}) {
        CGridControl grid;
        grid.OnPixelGrid();
        VS_CoreBitmapCanvas view;
        // The canvas bitmap is only 16 x 16, so whether the grid is cached depends on its device
        // extent and not on the canvas size.
        view.SetBitmap(new BM_PixelMap<BM_PixelRgba32>(16, 16), true);
        view.SetViewport(0, 0, 16, 16);
        CGraphicOps ops;
        ops.SetViewRect(RECT{0, 0, 1998, 1998});
        ops.SetFieldSize(1998);
        const double height = r.pixels / 2048.0;
        // The vertical pixel scale turns the grid's 2048-unit height into `height` device pixels,
        // while the width stays 2048 at scale 1.
        ops.SetPixelScale(1.0, height / 2048.0);
        ops.UpdateViewMatrices();
        ops.SetCanvas(&view);
        const UT_Rect extent = grid.GetDeviceExtent(ops);
        ASSERT_NEAR(extent.Width(), 2048.0, 1e-6);
        ASSERT_NEAR(extent.Height(), height, 1e-6);
        // UseBitmapCache predicts the outcome, and Draw confirms it: a bitmap exists after the
        // frame only when caching was allowed.
        EXPECT_EQ(grid.UseBitmapCache(ops), r.cached) << r.pixels;
        ASSERT_TRUE(view.BeginDrawing(nullptr, 1));
        grid.Draw(ops);
        view.EndDrawing(0);
        ASSERT_EQ(grid.GetBitmap() != nullptr, r.cached) << r.pixels;
        if (r.cached) {
            // Whole pixels around the extent.
            EXPECT_NEAR(grid.GetBitmap()->GetWidth(), 2048.0, 1.0);
            EXPECT_NEAR(grid.GetBitmap()->GetHeight(), std::ceil(height), 1.0);
        }
    }
}
