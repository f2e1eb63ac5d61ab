// Double dispatch of picked scene objects: every pickable class against a
// tool that overrides nothing but the required operations, one that
// overrides everything, and the select tool, giving the operation called and
// the cursor answered.

#include "DrawingLevelTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Cursors/CursorRegistry.h"
#include "Cursors/SP_Cursors.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Pickables/SP_PickableHandle.h"
#include "Pickables/SP_PickableObject.h"
#include "Tools/SP_CanvasSelectTool.h"
#include "Tools/SP_ScenePlanningToolManager.h"
#include "Tools/SP_ToolContext.h"
#include "Types/WinRect.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A bare cursor object: SetUp allocates one per registered id with new, and the registry hands
// each back to PickDispatchDropCursor for release() on unload.
class PickDispatchCursor : public NSCursor {};

// One fake cursor per registered id.
struct PickDispatchCursors {
    std::map<uint32_t, NSCursorRef> byId;
    // Pairs of cursor and id, handed to the registry in this order, one per call of
    // PickDispatchNextCursor.
    std::vector<std::pair<NSCursorRef, uint32_t>> entries;
    // Index of the next entry to hand out; it only grows, so a second load would hand out nothing.
    size_t next = 0;
};

// Enumeration callback for CursorRegistry_Load, with the PickDispatchCursors as context: each call
// writes the next cursor and id and answers 1; with nine entries the tenth call finds next equal
// to the size and answers 0, ending the load.
int PickDispatchNextCursor(NSCursorRef* cursor, uint32_t* id, void* context)
{
    auto* list = static_cast<PickDispatchCursors*>(context);
    if (list->next == list->entries.size())
        return 0;
    *cursor = list->entries[list->next].first;
    *id = list->entries[list->next].second;
    ++list->next;
    return 1;
}

// Unload callback: releases each cursor it is handed and ignores the id and the context.
void PickDispatchDropCursor(NSCursorRef cursor, uint32_t, void*) { cursor->release(); }

// Ids of the cursors the overriding tool answers, one per cursor operation.
enum : uint32_t {
    // The later ids follow on by one, so the seven run from 9001 to 9007.
    kPickDispatchHandle = 9001,
    kPickDispatchCamera,
    kPickDispatchPeg,
    kPickDispatchDrawing,
    kPickDispatchLink,
    kPickDispatchTick,
    kPickDispatchSpline,
};

// Overrides only what it must, and records the leaf operations it inherits
// the dispatch of.
template <class Base> class PickDispatchTool : public Base {
public:
    // The required operations, as no-ops, so that the template can be instantiated over both
    // SP_CanvasTool and SP_CanvasSelectTool.
    void OnButtonDown(SP_ToolContext&, uint32_t, const POINT*, double) override {}
    void OnDoubleClick(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnButtonUp(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnOtherMouseEvent(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnDrag(SP_ToolContext&, uint32_t, const POINT*, const float*, int32_t) override {}
    int32_t OnKeyDown(SP_ToolContext&, uint16_t, int32_t, uint32_t) override { return 0; }
    bool IsTracking() override { return false; }
    void FinishTracking() override {}

    // Each pick operation logs one string, which the table rows compare against.
    void OnPickHandle(int32_t handle) override { Log("handle " + std::to_string(handle)); }
    void OnPickCameraLevel(AS_CameraLevelObj*) override { Log("camera"); }
    void OnPickPegLevel(AS_PegLevelObj*) override { Log("peg"); }
    // A media link and a drawing both arrive here; comparing with `link` tells the two apart, and
    // while `link` is null every element logs "drawing".
    void OnPickDrawingLevel(AS_BaseLevelElement* element) override { Log(element == link ? "link" : "drawing"); }
    void OnPickGhost(AS_PegLevelObj*, AS_BaseLevelElement*) override { Log("ghost"); }

    void Log(const std::string& call) { calls.push_back(call); }
    std::vector<std::string> calls;
    AS_BaseLevelElement* link = nullptr;
};

// Overrides every pick and cursor operation.
template <class Base> class PickDispatchEverythingTool : public PickDispatchTool<Base> {
public:
    void OnPickFrameTick(AS_PegLevelObj*, int32_t frame) override { this->Log("tick " + std::to_string(frame)); }
    void OnPickSplinePoint(AS_PegLevelObj*, int32_t index) override { this->Log("point " + std::to_string(index)); }
    NSCursorRef CursorForHandle(int32_t) override { return CursorRegistry_Find(kPickDispatchHandle); }
    NSCursorRef CursorForCameraLevel(AS_CameraLevelObj*) override { return CursorRegistry_Find(kPickDispatchCamera); }
    // Answers the peg cursor only for part 1, the part the pivot path row picks; for any other
    // part it answers null.
    NSCursorRef CursorForPegLevel(AS_PegLevelObj*, int32_t part) override
    {
        return part == 1 ? CursorRegistry_Find(kPickDispatchPeg) : nullptr;
    }
    NSCursorRef CursorForDrawingLevel(AS_BaseLevelElement*) override { return CursorRegistry_Find(kPickDispatchDrawing); }
    NSCursorRef CursorForLinkLevel(AS_MediaLinkLevelObj*) override { return CursorRegistry_Find(kPickDispatchLink); }
    NSCursorRef CursorForFrameTick(AS_PegLevelObj*, int32_t) override { return CursorRegistry_Find(kPickDispatchTick); }
    NSCursorRef CursorForSplinePoint(AS_PegLevelObj*, int32_t) override
    {
        return CursorRegistry_Find(kPickDispatchSpline);
    }
};

class PickDispatchTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Besides the seven tool ids, 32512 and 32646 are registered; the tests use them as the
        // arrow and the size-all cursor.
        for (uint32_t id : {32512u, 32646u, uint32_t(kPickDispatchHandle), uint32_t(kPickDispatchCamera),
                            uint32_t(kPickDispatchPeg), uint32_t(kPickDispatchDrawing), uint32_t(kPickDispatchLink),
                            uint32_t(kPickDispatchTick), uint32_t(kPickDispatchSpline)})
            cursors.entries.push_back({new PickDispatchCursor, id});
        // The entries must be filled before this call, because the load pulls them through
        // PickDispatchNextCursor.
        CursorRegistry_Load(PickDispatchNextCursor, &cursors);
        RegisterDrawingFixtures();
        peg.reset(AS_PegLevelObj::Create("Peg", 1, 20));
        camera.reset(AS_CameraLevelObj::Create("Camera", 2, 10, 640, 480));
        drawing = MakeLevel("1 2", "Pencil", 3);
        // The media link is built around a sound level, so it is not a drawing element although
        // its pick reaches OnPickDrawingLevel.
        link = std::make_unique<AS_MediaLinkLevelObj>(4, new AS_CommonSoundLevel(UT_String("Clip")));
    }
    // Every registered cursor goes back through PickDispatchDropCursor, which balances the new in
    // SetUp.
    void TearDown() override { CursorRegistry_Unload(PickDispatchDropCursor, nullptr); }

    PickDispatchCursors cursors;
    std::unique_ptr<AS_PegLevelObj> peg;
    std::unique_ptr<AS_CameraLevelObj> camera;
    std::unique_ptr<AS_VectorGraphicLevelObj> drawing;
    std::unique_ptr<AS_MediaLinkLevelObj> link;
};

TEST_F(PickDispatchTests, EveryPickableAgainstEveryKindOfTool)
{
    const NSCursorRef arrow = CursorRegistry_Find(32512);
    const NSCursorRef sizeAll = CursorRegistry_Find(32646);
    ASSERT_NE(arrow, nullptr);
    // One pickable with what each of the three tools is expected to log and to answer as cursor.
    struct Row {
        const char* name;
        std::unique_ptr<SP_PickableObject> object;
        // Overriding nothing, overriding everything, the select tool.
        const char* plainCall;
        const char* fullCall;
        const char* selectCall;
        // 0 stands for no cursor of its own, so the arrow is expected.
        uint32_t fullCursor; // 0: the arrow
        // When non-null, this overrides fullCursor for the select tool only; the ghost path row
        // uses it to expect size-all where the other tools give the arrow.
        NSCursorRef selectCursor;
    };
    Row rows[] = {
        {"handle", std::make_unique<SP_PickableHandle>(3, 45.0), "handle 3", "handle 3", "handle 3",
         kPickDispatchHandle, nullptr},
        {"camera", std::make_unique<SP_PickableCameraLevelObj>(camera.get()), "camera", "camera", "camera",
         kPickDispatchCamera, nullptr},
        {"pivot path", std::make_unique<SP_PickablePegLevelObj>(peg.get(), 1), "peg", "peg", "peg", kPickDispatchPeg,
         nullptr},
        {"drawing", std::make_unique<SP_PickableDrawingLevelObj>(drawing.get()), "drawing", "drawing", "drawing",
         kPickDispatchDrawing, nullptr},
        {"media link", std::make_unique<SP_PickableLinkLevelObj>(link.get()), "link", "link", "link",
         kPickDispatchLink, nullptr},
        {"frame tick", std::make_unique<SP_PickableFramePointObj>(peg.get(), nullptr, 5), "peg", "tick 5", "tick 5",
         kPickDispatchTick, nullptr},
        {"frame point of a ghost", std::make_unique<SP_PickableFramePointObj>(peg.get(), drawing.get(), 5), "ghost",
         "ghost", "ghost", kPickDispatchTick, nullptr},
        {"path point", std::make_unique<SP_PickableSplinePointObj>(peg.get(), 2), "peg", "point 2", "point 2",
         kPickDispatchSpline, nullptr},
        {"ghost path", std::make_unique<SP_PickableGhostSpline>(peg.get(), drawing.get()), "", "", "ghost", 0,
         sizeAll},
    };
    // Fresh tools for each row, so that their call logs start empty.
    for (Row& r : rows) {
        SCOPED_TRACE(r.name);
        PickDispatchTool<SP_CanvasTool> plain;
        PickDispatchEverythingTool<SP_CanvasTool> full;
        PickDispatchEverythingTool<SP_CanvasSelectTool> select;
        // Every tool learns the media link, so OnPickDrawingLevel can log "link" for it.
        for (auto* tool : {&plain.link, &full.link, &select.link})
            *tool = link.get();
        r.object->DispatchPick(&plain);
        r.object->DispatchPick(&full);
        r.object->DispatchPick(&select);
        // An empty plainCall or fullCall means that tool is expected to log nothing; the select
        // tool is expected to log exactly one call for every row.
        EXPECT_EQ(plain.calls, r.plainCall[0] ? std::vector<std::string>{r.plainCall} : std::vector<std::string>{});
        EXPECT_EQ(full.calls, r.fullCall[0] ? std::vector<std::string>{r.fullCall} : std::vector<std::string>{});
        EXPECT_EQ(select.calls, std::vector<std::string>{r.selectCall});
        // The plain tool overrides no cursor operation, so every row expects the arrow from it.
        EXPECT_EQ(r.object->CursorFor(&plain), arrow);
        EXPECT_EQ(r.object->CursorFor(&full), r.fullCursor ? CursorRegistry_Find(r.fullCursor) : arrow);
        EXPECT_EQ(r.object->CursorFor(&select),
                  r.selectCursor ? r.selectCursor : r.fullCursor ? CursorRegistry_Find(r.fullCursor) : arrow);
        // A null tool must neither crash the dispatch nor change the cursor: CursorFor(nullptr)
        // still answers the arrow.
        r.object->DispatchPick(nullptr);
        EXPECT_EQ(r.object->CursorFor(nullptr), arrow);
    }
}

TEST_F(PickDispatchTests, LevelPickablesAnswerTheirLevel)
{
    EXPECT_EQ(SP_PickableCameraLevelObj(camera.get()).GetLevel(), camera.get());
    EXPECT_EQ(SP_PickablePegLevelObj(peg.get(), 0).GetLevel(), peg.get());
    EXPECT_EQ(SP_PickableDrawingLevelObj(drawing.get()).GetLevel(), drawing.get());
    EXPECT_EQ(SP_PickableLinkLevelObj(link.get()).GetLevel(), link.get());
}

// The default cursor update asks the tracking cursor at the mouse position
// in the current view.
class PickDispatchManager : public SP_ScenePlanningToolManager {
public:
    // The camera list operations are emptied so that the manager can stand alone in the test.
    void UpdateCameraLists() override {}
    void OnCameraListSelection() override {}
    bool GetMouseLocationInCurrentView(POINT& point) override
    {
        // A fixed mouse position, so the test can check that UpdateCursor passes it on unchanged.
        point = POINT{17, 23};
        return true;
    }
};

class PickDispatchTrackingTool : public PickDispatchTool<SP_CanvasTool> {
public:
    NSCursorRef GetTrackingCursor(SP_ToolContext&, const POINT& point) override
    {
        asked = point;
        return CursorRegistry_Find(32646);
    }
    // Starts at (-1, -1), which tells apart a tool that was never asked.
    POINT asked{-1, -1};
};

TEST_F(PickDispatchTests, UpdateCursorAsksTheTrackingCursorAtTheMouse)
{
    PickDispatchManager manager;
    SP_ToolContext context;
    context.SetToolManager(&manager);
    PickDispatchTrackingTool tool;
    SP_PickableCameraLevelObj picked(camera.get());
    // Through the manager's mouse position, UpdateCursor reaches GetTrackingCursor with (17, 23)
    // and answers its cursor.
    EXPECT_EQ(tool.UpdateCursor(context, &picked), CursorRegistry_Find(32646));
    EXPECT_EQ(tool.asked.x, 17);
    EXPECT_EQ(tool.asked.y, 23);
    PickDispatchTool<SP_CanvasTool> plain;
    // With no pick and no tracking cursor of its own, the plain tool answers the arrow.
    EXPECT_EQ(plain.UpdateCursor(context, nullptr), CursorRegistry_Find(32512));
}

// The rows probe the sector edges: -7.5 and 7.49 still give the id for 0, but 7.5 moves to the
// next; 82.5 and -82.51 give the same id, while -82.5 does not.
TEST(PickDispatchCursorSectors, ResizeCursorsByScreenAngle)
{
    const struct {
        double degrees;
        unsigned id;
    } rows[] = {{0, 5141},   {-7.5, 5141},  {7.49, 5141}, {7.5, 5130},   {30, 5131},   {45, 5132},
                {60, 5133},  {75, 5134},    {82.5, 5135}, {-82.51, 5135}, {-15, 5136}, {-30, 5137},
                {-45, 5138}, {-60, 5129},   {-75, 5140},  {-82.5, 5140}};
    for (const auto& r : rows)
        EXPECT_EQ(SP_ResizeCursorIdForAngle(r.degrees), r.id) << r.degrees;
    // An angle that is not a number gives id 0 rather than any sector.
    EXPECT_EQ(SP_ResizeCursorIdForAngle(std::nan("")), 0u);
}

} // namespace
