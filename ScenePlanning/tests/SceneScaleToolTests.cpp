// The scale tool: the frame it draws around a level, the scales a handle
// drag gives, the oriented cursors, the arrow keys as one undoable step, and
// drags refused under a peg scaled to nothing.

#include "support/SceneLayerScene.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Cursors/CursorRegistry.h"
#include "Curves/CFunctionBase.h"
#include "Events/NSEventModifiers.h"
#include "Interactive/DC_InteractiveScaleCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Tools/SP_CanvasScaleTool.h"
#include "Tools/SP_SceneToolRedraw.h"
#include "Tools/SP_ScenePlanningToolManager.h"
#include "Tools/SP_ToolContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// An empty NSCursor subclass gives the registry distinct objects to return. SetUp allocates one
// per id, and SceneScaleToolTestsDrop releases each one on unload.
class SceneScaleToolTestsCursor : public NSCursor {};

// Holds the (cursor, id) pairs to register and the position of the next pair the enumerator hands
// out.
struct SceneScaleToolTestsCursors {
    std::vector<std::pair<NSCursorRef, uint32_t>> entries;
    size_t next = 0;
};

// Enumerator for CursorRegistry_Load, whose context must be a SceneScaleToolTestsCursors. Each
// call writes the pair at next and returns 1; once every pair has been given out it returns 0,
// which ends the load.
int SceneScaleToolTestsNext(NSCursorRef* cursor, uint32_t* id, void* context)
{
    auto* list = static_cast<SceneScaleToolTestsCursors*>(context);
    if (list->next == list->entries.size())
        return 0;
    *cursor = list->entries[list->next].first;
    *id = list->entries[list->next].second;
    ++list->next;
    return 1;
}

// Unload callback that releases each cursor the registry gives back; the id and context go unused.
void SceneScaleToolTestsDrop(NSCursorRef cursor, uint32_t, void*) { cursor->release(); }

// Hands the tool the handle the test names, as a pick in the camera view
// would.
class SceneScaleToolTestsManager : public SP_ScenePlanningToolManager {
public:
    void UpdateCameraLists() override {}
    void OnCameraListSelection() override {}
    // The point and flags are ignored. The preset handle goes to the tool as if it had been
    // picked, and with a handle below zero the tool gets no pick at all.
    void PickAndDispatch(SP_CanvasTool* tool, const POINT&, int32_t) override
    {
        if (handle >= 0)
            tool->OnPickHandle(handle);
    }
    // -1 means nothing is picked; a test sets it before its gesture.
    int32_t handle = -1;
};

class SceneScaleToolTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every id the cursor test looks up is among these 15, so CursorRegistry_Find finds a
        // registered object for each case.
        for (uint32_t id : {32512u, 32645u, 32646u, 5129u, 5130u, 5131u, 5132u, 5133u, 5134u, 5135u, 5136u, 5137u,
                            5138u, 5140u, 5141u})
            cursors.entries.emplace_back(new SceneScaleToolTestsCursor, id);
        CursorRegistry_Load(SceneScaleToolTestsNext, &cursors);
        // Clears modifiers an earlier test may have set, such as the shift the arrow-key test
        // leaves on.
        NSEventRef_clearCurrentEvent();
        // The selection is a program-wide singleton, so it is pointed at this fixture's scene set
        // before anything is selected.
        SP_SelectionMgrObservable::Instance().SetScene(&seeded.set);
        // An 800 by 600 view centred on the origin.
        ops.SetViewRect(RECT{-400, -300, 400, 300});
        ops.UpdateViewMatrices();
        ops.SetViewKind(1);
        context.SetAnimationSet(&seeded.set);
        // The context shares the seeded set's command history, so the steps the tool records are
        // the ones History() counts and undoes.
        context.SetCommandHistory(seeded.set.GetCommandHistory());
        context.SetGraphicOps(&ops);
        context.SetSettingsMgr(&seeded.settings);
        context.SetToolManager(&manager);
        tool.SetSettingsMgr(&seeded.settings);
    }
    void TearDown() override
    {
        NSEventRef_clearCurrentEvent();
        // Hands each registered cursor back to SceneScaleToolTestsDrop, which releases it.
        CursorRegistry_Unload(SceneScaleToolTestsDrop, nullptr);
    }
    UT_UndoRedoManager& History() { return *seeded.set.GetCommandHistory(); }
    // Makes one press, one drag step and a release at the drag's end point. The handle the tool
    // works on comes from manager.handle, which must be set beforehand.
    void Gesture(POINT from, POINT to)
    {
        tool.OnButtonDown(context, 0, &from, 1.0);
        tool.OnDrag(context, 0, &to, nullptr, 1);
        tool.OnButtonUp(context, 0, &to);
    }
    // Keys the peg's EW curve to the horizontal scale and its NS curve to the vertical scale, both
    // at frame 0.
    static void KeyScale(AS_PegLevelObj* peg, double horizontal, double vertical)
    {
        SP_KeyCurveAt(*peg->GetSharedData()->GetScaleEWCurve(), 0.0, horizontal);
        SP_KeyCurveAt(*peg->GetSharedData()->GetScaleNSCurve(), 0.0, vertical);
    }

    SceneScaleToolTestsCursors cursors;
    SceneLayerScene seeded;
    CGraphicOps ops;
    SP_ToolContext context;
    SceneScaleToolTestsManager manager;
    SP_CanvasScaleTool tool;
};

TEST_F(SceneScaleToolTests, FramesAreAtLeastFiveHundredUnitsAndTiesTakeTheRightAndTopEdges)
{
    // The cases trace the frame rules. 200 by 100 grows to 500 each way. An 800-wide box keeps its
    // 800 while its height still rises to 500. For the box centred on the pivot, the far edges
    // land on 300 and -300, the rect's right and top fields.
    const struct {
        RECT bounds;
        double width, height;
        double xFar, yFar;
    } cases[] = {
        {RECT{0, 0, 200, 100}, 500, 500, 500, 500},
        {RECT{0, 0, 800, 100}, 800, 500, 800, 500},
        // The pivot (the element's position) in the middle: a tie each way.
        {RECT{-300, -300, 300, 300}, 600, 600, 300, -300},
    };
    for (const auto& c : cases) {
        seeded.free->rect = c.bounds;
        seeded.free->SetPositionFB(0);
        SP_CanvasScaleTool::Frame f;
        // ASSERT ends the test at the first frame that cannot be computed.
        ASSERT_TRUE(SP_CanvasScaleTool::ComputeFrame(seeded.free, 0, f));
        // The streamed right edge tells which case failed.
        EXPECT_EQ(f.x1 - f.x0, c.width) << c.bounds.right;
        EXPECT_EQ(f.y1 - f.y0, c.height) << c.bounds.right;
        EXPECT_EQ(f.xFar, c.xFar) << c.bounds.right;
        EXPECT_EQ(f.yFar, c.yFar) << c.bounds.right;
    }
}

// A frame of 0..500 each way with the pivot at its origin: the far edges
// are x = 500 and y = 500.
TEST(SceneScaleToolScales, HandleDragsShiftRatioMirrorAndTheSmallestScale)
{
    SP_CanvasScaleTool::Frame f;
    f.x0 = 0, f.y0 = 0, f.x1 = 500, f.y1 = 500, f.xFar = 500, f.yFar = 500;
    const struct {
        const char* name;
        C3DPoint local;
        int32_t handle;
        double h, v; // current and start scales
        bool shift, keep;
        double horizontal, vertical;
    } cases[] = {
        {"vertical edge only", C3DPoint(300, 250, 0), 0, 1, 1, false, false, 1, 0.5},
        {"horizontal edge only", C3DPoint(300, 250, 0), 1, 1, 1, false, false, 0.6, 1},
        {"corner", C3DPoint(300, 250, 0), 2, 1, 1, false, false, 0.6, 0.5},
        // 2 x 1 at the button-down keeps 2 : 1 whichever way the drag leans.
        {"shift on a 2 x 1", C3DPoint(300, 100, 0), 2, 2, 1, true, false, 1.2, 0.6},
        {"shift on a 2 x 1, taller", C3DPoint(50, 400, 0), 0, 2, 1, true, false, 1.6, 0.8},
        {"kept proportions", C3DPoint(300, 100, 0), 1, 2, 1, false, true, 1.2, 1.2},
        {"across the pivot mirrors", C3DPoint(-250, 250, 0), 1, 1, 1, false, false, -0.5, 1},
        {"on the pivot: the smallest negative", C3DPoint(0, 250, 0), 1, 1, 1, false, false, -0.001, 1},
        {"near the pivot: the smallest", C3DPoint(0.1, 250, 0), 1, 1, 1, false, false, 0.001, 1},
    };
    for (const auto& c : cases) {
        double horizontal = 0, vertical = 0;
        // Current and start scales are passed equal, so each result is the ratio of the local
        // point to the far edge times the start scale: 300 / 500 = 0.6. With shift, the larger of
        // the two ratios (0.6 over 0.2, or 0.8 over 0.1) scales both start values, giving 2 x 0.6
        // = 1.2 and 1 x 0.6 = 0.6. With keep, the vertical scale follows the horizontal one to
        // 1.2. Ratios smaller than 0.001 in size become ±0.001, and exactly zero takes the
        // negative sign.
        SP_CanvasScaleTool::ComputeScales(f, c.local, c.handle, c.h, c.v, c.h, c.v, c.shift, c.keep, horizontal,
                                          vertical);
        EXPECT_NEAR(horizontal, c.horizontal, 1e-9) << c.name;
        EXPECT_NEAR(vertical, c.vertical, 1e-9) << c.name;
    }
}

TEST_F(SceneScaleToolTests, OrientedCursorsBySectorAndTheArrowForAnAngleThatIsNoNumber)
{
    // The cases put a sector edge at 7.5: -7.5 stays with 0 while 7.5 moves to the next cursor.
    // 82.5 and -83 share one cursor, and NaN gets the cursor registered as 32512.
    const struct {
        double degrees;
        uint32_t id;
    } cases[] = {{0, 5141},     {-7.5, 5141},  {7.5, 5130},   {30, 5131},   {45, 5132},
                 {60, 5133},    {75, 5134},    {82.5, 5135},  {-83, 5135},  {-10, 5136},
                 {-30, 5137},   {-45, 5138},   {-60, 5129},   {-75, 5140},
                 {std::numeric_limits<double>::quiet_NaN(), 32512}};
    // Each expected id names the object registered under it in SetUp, so the check compares cursor
    // identity.
    for (const auto& c : cases)
        EXPECT_EQ(SP_CanvasScaleTool::CursorForAngle(c.degrees), CursorRegistry_Find(c.id)) << c.degrees;
}

TEST_F(SceneScaleToolTests, ArrowKeysOnAPegAreOneScalePegStepThatUndoesToTheSameBytes)
{
    // pegB starts at 1.0 by 2.0, so a change to either scale shows.
    KeyScale(seeded.pegB, 1.0, 2.0);
    SP_SelectionMgrObservable::Instance().Select(seeded.pegB);
    // The whole set is saved, so the undo must restore every byte, not only the two scales.
    const Bytes before = SavedBytes(seeded.set);

    // Key 124 is used (returns 1) and raises the horizontal scale by 0.3, from 1.0 to 1.3. The
    // vertical scale stays at 2.0, and the change is one "Scale Peg" step.
    EXPECT_EQ(tool.OnKeyDown(context, 124, 1, 0), 1);
    EXPECT_NEAR(seeded.pegB->GetScaleXAt(0), 1.3, 1e-6);
    EXPECT_NEAR(seeded.pegB->GetScaleYAt(0), 2.0, 1e-6);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_STREQ(History().GetUndoTitle().c_str(), "Scale Peg");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(SavedBytes(seeded.set), before);

    // With shift, the same key also brings the vertical scale to the new horizontal one, from 2.0
    // to 1.3. The modifier stays on until the current event is next cleared.
    NSEventRef_setCurrentEventModifiers(kNSHostShift);
    EXPECT_EQ(tool.OnKeyDown(context, 124, 1, 0), 1);
    EXPECT_NEAR(seeded.pegB->GetScaleXAt(0), 1.3, 1e-6);
    EXPECT_NEAR(seeded.pegB->GetScaleYAt(0), 1.3, 1e-6);

    // Not an arrow, or nothing a scale applies to: not used.
    EXPECT_EQ(tool.OnKeyDown(context, 0, 1, 0), 0);
    // With the camera selected, the key is refused and returns 0.
    SP_SelectionMgrObservable::Instance().Select(seeded.camera);
    EXPECT_EQ(tool.OnKeyDown(context, 124, 1, 0), 0);
}

// Under a peg scaled to 0 the element's placement is only invertible through
// a stand-in scale: the drag must record nothing and leave no NaN. The same
// drag with the peg at full size records one step.
TEST_F(SceneScaleToolTests, AHandleDragUnderAPegScaledToNothingRecordsNothing)
{
    for (const double pegScale : {0.0, 1.0}) {
        // Clears the history so each pass counts only its own drag.
        History().ClearUndo();
        // Rekeys pegA on each pass, 0 then 1, so the second pass does not inherit the zero scale.
        KeyScale(seeded.pegA, pegScale, pegScale);
        SP_SelectionMgrObservable::Instance().Select(seeded.onA);
        // These are the element's scales before the drag, which a refused drag must leave exactly
        // as they are.
        const double h = seeded.onA->GetScaleEW(), v = seeded.onA->GetScaleNS();
        // Handle 2 is the corner, which changes both scales.
        manager.handle = 2;
        Gesture(POINT{10, 10}, POINT{60, 40});
        // Either way, the release ends tracking.
        EXPECT_FALSE(tool.IsTracking());
        EXPECT_TRUE(std::isfinite(seeded.onA->GetScaleEW()) && std::isfinite(seeded.onA->GetScaleNS()));
        if (pegScale == 0.0) {
            EXPECT_EQ(History().GetUndoCount(), 0u);
            EXPECT_EQ(seeded.onA->GetScaleEW(), h);
            EXPECT_EQ(seeded.onA->GetScaleNS(), v);
        } else {
            EXPECT_EQ(History().GetUndoCount(), 1u);
        }
        // The first pass records nothing, so the left side short-circuits; the second pass undoes
        // its one step.
        ASSERT_TRUE(!History().GetUndoCount() || History().Undo());
    }
}

TEST_F(SceneScaleToolTests, FinishTrackingRecordsWhatAButtonUpAtTheLastPointWould)
{
    SP_SelectionMgrObservable::Instance().Select(seeded.free);
    // Handle 1 drags only the horizontal scale, and the drag moves only along x, from 10 to 80.
    manager.handle = 1;
    const POINT down{10, 10}, to{80, 10};
    tool.OnButtonDown(context, 0, &down, 1.0);
    tool.OnDrag(context, 0, &to, nullptr, 1);
    ASSERT_TRUE(tool.IsTracking());
    const double dragged = seeded.free->GetScaleEW();
    // The drag must already change the scale, so the later equality shows that FinishTracking kept
    // the dragged value.
    EXPECT_NE(dragged, 1.0);
    // There is no button-up: FinishTracking alone ends tracking and records one step with the
    // scale the last drag set.
    tool.FinishTracking();
    EXPECT_FALSE(tool.IsTracking());
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(seeded.free->GetScaleEW(), dragged);
}

} // namespace
