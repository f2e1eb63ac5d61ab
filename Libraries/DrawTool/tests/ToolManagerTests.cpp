// Scripted sessions of the drawing tool manager: synthetic mouse and key
// events with key states, a fake view, recording tools and a recording
// cursor registry.

#include "support/DrawToolTestSupport.h"

#include "Command/DT_VectorDrawingCommand.h"
#include "Cursor/DT_CursorIds.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolFactory.h"
#include "Selection/DT_ShowStroke.h"
#include "Tool/CDrawTool.h"
#include "Tool/DT_DrawingView.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Cursors/CursorRegistry.h"
#include "Events/NSEventModifiers.h"
#include "Tools/SP_ScenePlanningToolManager.h"
#include "Vector/GR_ManipulableObj.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Empty subclass whose only role is to give the registry a distinct object for each id, so tests
// can tell cursors apart by pointer.
class ToolManagerTestsCursor : public NSCursor {};

// Every tool shows the cursor registered under 7000 + its id (temporary
// tools: 7100 + their kind).
uint32_t ToolManagerTestsCursorId(int32_t tag) { return uint32_t(7000 + tag); }

// Records every callback as "tag:event" in the journal it was given, so tests can see which tool
// received what and in which order. Its cursor comes from the registry, keyed by its tag. Its
// public state is written and read through the archive calls, which lets undo tests watch it being
// restored. The feedback flag is what DrawsFeedback reports.
class ToolManagerTestsTool : public CDrawTool {
public:
    ToolManagerTestsTool(int32_t kind, int32_t tag, std::vector<std::string>* journal)
        : m_kind(kind), m_tag(tag), m_journal(journal)
    {
    }
    int32_t Kind() const { return m_kind; }
    int32_t Tag() const { return m_tag; }

    // The flags are written as a decimal number: a left press with shift, as the mouse-order test
    // sends it, is expected to appear as "down5".
    void OnButtonDown(DT_ToolContext&, uint32_t flags, const POINT*, float) override
    {
        Note("down" + std::to_string(flags));
    }
    void OnButtonUp(DT_ToolContext&, uint32_t, const POINT*) override { Note("up"); }
    // Only the sample count is journaled: a drag that carries three points appears as "drag3".
    void OnDrag(DT_ToolContext&, uint32_t, const POINT*, const float*, int32_t count) override
    {
        Note("drag" + std::to_string(count));
    }
    void Reset() override { Note("reset"); }
    void OnActivate(DT_ToolContext&) override { Note("activate"); }
    void DrawFeedback(CGraphicOps&) override {}
    // Lets a test make the tool claim it draws an overlay, which the cell-move test relies on to
    // force a redraw.
    bool DrawsFeedback() const override { return feedback; }
    NSCursorRef GetCursor(DT_ToolContext&, const POINT*) override
    {
        // Temporary tools carry tag 100 + their kind, so they map to 7100 + kind, which is still
        // inside the 7000 to 7199 range loaded in SetUp.
        return CursorRegistry_Find(ToolManagerTestsCursorId(m_tag));
    }
    void SaveState(DB_Archive& archive) override { archive << state; }
    // Reads back whatever SaveState wrote and reports success whatever was read.
    bool LoadState(DB_Archive& archive, DT_ToolContext&) override
    {
        archive >> state;
        return true;
    }

    int32_t state = 0;
    bool feedback = false;

private:
    // With a null journal nothing is kept. Otherwise the tag goes first: tag 2 resetting gives
    // "2:reset".
    void Note(const std::string& what)
    {
        if (m_journal)
            m_journal->push_back(std::to_string(m_tag) + ":" + what);
    }

    int32_t m_kind;
    int32_t m_tag;
    std::vector<std::string>* m_journal;
};

// Every tool it makes, regular or temporary, writes into this one journal. The id passed in
// becomes the tag and the selection is ignored. Temporary tools get tag 100 + the enum value,
// which is what Current() and the tests' expected tags use.
class ToolManagerTestsFactory : public DT_ToolFactory {
public:
    CDrawTool* CreateTool(int32_t kind, int32_t id, DT_Selection*) override
    {
        return new ToolManagerTestsTool(kind, id, &journal);
    }
    CDrawTool* CreateTemporaryTool(DT_TemporaryTool which) override
    {
        return new ToolManagerTestsTool(0, 100 + int32_t(which), &journal);
    }
    std::vector<std::string> journal;
};

// The bounds are fixed at 100 x 100 and no canvas, graphics ops or native view is given.
// Invalidate only counts. The two flags decide what the manager is told about stroke display and
// whether the view already shows the current cell.
class ToolManagerTestsView : public DT_DrawingView {
public:
    CCanvasObjList* GetCanvasObjList() override { return nullptr; }
    CGraphicOps* GetGraphicOps() override { return nullptr; }
    void* GetNSView() override { return nullptr; }
    POINT GetMouseLocation() override { return mouse; }
    RECT GetBounds() override { return RECT{0, 0, 100, 100}; }
    void Invalidate() override { ++invalidations; }
    void NotifyViewChanged() override {}
    void BeginPlayback() override {}
    void EndPlayback() override {}
    bool ShowsStrokes() override { return showStrokes; }
    bool ShowsCurrentCell() override { return showsCell; }

    POINT mouse{10, 10};
    bool showStrokes = false;
    bool showsCell = false;
    int invalidations = 0;
};

// The cursor and id pairs are handed out one at a time by the enumerator below; next is the index
// of the pair to give out next.
struct ToolManagerTestsRegistry {
    std::vector<std::pair<NSCursorRef, uint32_t>> entries;
    size_t next = 0;
};

// Called repeatedly by CursorRegistry_Load. It fills both outputs and returns 1 while pairs
// remain, and returns 0 once next reaches the end, which ends the load. An empty list returns 0 on
// the first call.
int ToolManagerTestsNextCursor(NSCursorRef* cursor, uint32_t* id, void* context)
{
    auto* list = static_cast<ToolManagerTestsRegistry*>(context);
    if (list->next == list->entries.size())
        return 0;
    *cursor = list->entries[list->next].first;
    *id = list->entries[list->next].second;
    ++list->next;
    return 1;
}

// Passed to CursorRegistry_Unload for each registered cursor. It releases the objects created with
// new in SetUp.
void ToolManagerTestsDropCursor(NSCursorRef cursor, uint32_t, void*) { cursor->release(); }

class ToolManagerTests : public DT_DocumentFixture {
protected:
    // Order matters here. The cursors are registered and the factory installed before the manager
    // is acquired and its tool activated, so whatever tools the manager builds are recording tools
    // and their cursor lookups find entries.
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        // Clears modifiers left by an earlier test, so the first key event starts with none held.
        NSEventRef_clearCurrentEvent();
        // 200 ids, 7000 to 7199. They cover the cursor id of every regular tag below 100 and of
        // every temporary tag from 100 to 199.
        for (uint32_t id = 7000; id < 7200; ++id)
            registry.entries.emplace_back(new ToolManagerTestsCursor, id);
        registry.entries.emplace_back(new ToolManagerTestsCursor, uint32_t(kDT_CursorArrow));
        CursorRegistry_Load(ToolManagerTestsNextCursor, &registry);
        DT_SetToolFactory(&factory);
        // Acquire is paired with the Release in TearDown.
        manager = DT_DrawingToolManager::Acquire();
        manager->SetView(&view);
        manager->ActivateCurrentTool();
    }

    void TearDown() override
    {
        // The teardown runs in reverse: the manager goes before the factory is unset and before
        // the cursors it may hold are unloaded.
        DT_DrawingToolManager::Release();
        DT_SetToolFactory(nullptr);
        CursorRegistry_Unload(ToolManagerTestsDropCursor, nullptr);
        NSEventRef_clearCurrentEvent();
        DT_DocumentFixture::TearDown();
    }

    // The cell (frame, column), told to the manager as the current cell
    // moving.
    void GoTo(int32_t frame, int32_t column)
    {
        AS_GetCurrentCell().SetCell(frame, column);
        // The cell is set first and then announced, so the manager reads the new cell when it
        // reacts.
        AS_GetCurrentCell().Broadcast(AS_CellIteratorObserverData{3, -1}, nullptr);
    }

    // The tag of the tool that receives events: its id, or 100 + the kind of
    // a temporary tool; -1 for none.
    int32_t Current() const
    {
        // Every tool the manager holds comes from the test factory, so the downcast matches the
        // real type.
        const auto* tool = static_cast<const ToolManagerTestsTool*>(manager->GetCurrentTool());
        return tool ? tool->Tag() : -1;
    }

    // Modifier keys as the window system reports them (Ctrl is Command,
    // Alt is Option, Meta is Control), then the key event of the change.
    void Hold(uint32_t hostModifiers)
    {
        // The current event's modifiers are set before the key event, so any code that asks the
        // current event sees the same keys as the flags passed in.
        NSEventRef_setCurrentEventModifiers(hostModifiers);
        manager->OnKeyDown(56, 0, NSEventRef_modifierFlagsFromHost(hostModifiers));
    }
    void ReleaseAll()
    {
        // Both the current-event modifiers and the flags go to zero, which ends any temporary tool
        // chosen by modifiers.
        NSEventRef_setCurrentEventModifiers(0);
        manager->OnKeyUp(56, 0, 0);
    }

    // Returns whether the press was handled; the release's result is not checked. The default
    // point lies inside the view's 100 x 100 bounds.
    bool Click(POINT p = POINT{20, 20})
    {
        const float pressure = 1.0f;
        const bool down = manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &p, &pressure, 1, nullptr);
        manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &p, &pressure, 1, nullptr);
        return down;
    }

    ToolManagerTestsRegistry registry;
    ToolManagerTestsFactory factory;
    ToolManagerTestsView view;
    DT_DrawingToolManager* manager = nullptr;
};

TEST_F(ToolManagerTests, TheToolFollowsTheLevelKindAndComesBackOnAVectorLevel)
{
    // Brush is the tool after SetUp's activation.
    EXPECT_EQ(manager->GetCurrentToolId(), kDT_ToolBrush);
    manager->ActivateTool(kDT_ToolPencil);
    struct Step {
        int32_t column;
        int32_t contextKind;
        int32_t toolId;
    };
    // Context kind 1 is the kind of columns 0 and 2. The pencil chosen there is kept while columns
    // 1 and 3 show zoom, and it comes back when a kind-1 column is current again.
    const Step steps[] = {
        {1, 2, kDT_ToolZoom}, // bitmap
        {3, 3, kDT_ToolZoom}, // sound
        {0, 1, kDT_ToolPencil},
        {2, 1, kDT_ToolPencil},
        {1, 2, kDT_ToolZoom},
        {2, 1, kDT_ToolPencil},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.column);
        GoTo(0, step.column);
        EXPECT_EQ(manager->GetContextKind(), step.contextKind);
        EXPECT_EQ(manager->GetCurrentToolId(), step.toolId);
        ASSERT_NE(manager->GetCurrentTool(), nullptr);
        // The current tool must be the very object the context registers for that id, not a copy.
        EXPECT_EQ(manager->GetCurrentTool(), manager->LookupTool(step.contextKind, step.toolId));
        EXPECT_EQ(manager->GetCurrentContext(), manager->GetContext(step.contextKind));
    }
    // The bitmap context has no pencil.
    EXPECT_EQ(manager->LookupTool(2, kDT_ToolPencil), nullptr);
}

// A move of the current cell asks the view for a frame only when the
// picture changes: the view does not show the new cell yet, the tool layer
// showed something, or another tool takes over.
TEST_F(ToolManagerTests, ACellMoveRedrawsTheViewOnlyWhenThePictureChanges)
{
    struct Case {
        const char* what;
        int32_t column;
        bool viewShowsCell;
        bool toolFeedback;
        bool redraws;
    };
    // Columns 0 and 2 share a context kind, so only the redraw triggers differ between the first
    // three cases. Column 1 switches to another context's tool.
    const Case cases[] = {
        {"the same picture", 2, true, false, false},
        {"another drawing", 2, false, false, true},
        {"the tool's overlay goes", 2, true, true, true},
        {"a bitmap level's tool", 1, true, false, true},
    };
    for (const Case& c : cases) {
        // Every case starts from the same cell and the brush. The counter is zeroed only after
        // this setup, so only the tested move is counted.
        GoTo(0, 0);
        manager->ActivateTool(kDT_ToolBrush);
        static_cast<ToolManagerTestsTool*>(manager->GetCurrentTool())->feedback = c.toolFeedback;
        view.showsCell = c.viewShowsCell;
        view.invalidations = 0;
        GoTo(1, c.column);
        EXPECT_EQ(view.invalidations > 0, c.redraws) << c.what;
        // Clears the flag on whichever tool is current after the move, so no overlay claim carries
        // into the next case.
        static_cast<ToolManagerTestsTool*>(manager->GetCurrentTool())->feedback = false;
    }
}

TEST_F(ToolManagerTests, TemporaryToolsFollowTheModifierKeys)
{
    enum : uint32_t { Shift = kNSHostShift, Command = kNSHostCtrl, Option = kNSHostAlt, Control = kNSHostMeta };
    struct Case {
        int32_t tool;
        uint32_t keys;
        bool space;
        int32_t expected; // tag of the tool in use while the keys are held
    };
    // The expected value equals the chosen tool wherever the keys cause no switch, as with line
    // plus Control and Shift.
    const Case cases[] = {
        {kDT_ToolPaint, Control | Shift, false, kDT_ToolUnpaint},
        {kDT_ToolPaintUnpainted, Control | Shift, false, kDT_ToolUnpaint},
        {kDT_ToolLine, Control | Shift, false, kDT_ToolLine},
        {kDT_ToolLine, Command | Control, false, 100 + int32_t(DT_TemporaryTool::kZoom)},
        {kDT_ToolLine, Option | Command, false, 100 + int32_t(DT_TemporaryTool::kRotate)},
        {kDT_ToolLine, 0, true, 100 + int32_t(DT_TemporaryTool::kHand)},
        {kDT_ToolLine, Shift, true, 100 + int32_t(DT_TemporaryTool::kHand)},
        {kDT_ToolLine, Command, true, kDT_ToolSelect},
        {kDT_ToolLine, Command, false, kDT_ToolSelect},
        {kDT_ToolContourEditing, Command, false, kDT_ToolContourEditing},
        {kDT_ToolPerspective, Command, false, kDT_ToolPerspective},
        {kDT_ToolBrush, Option, false, kDT_ToolPickColor},
        {kDT_ToolPencil, Option, false, kDT_ToolPickColor},
        {kDT_ToolPaint, Option, false, kDT_ToolPickColor},
        {kDT_ToolLine, Option, false, kDT_ToolLine},
        {kDT_ToolPaint, Shift, false, kDT_ToolPaint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tool " << c.tool << " keys " << c.keys << " space " << c.space);
        manager->ActivateTool(c.tool);
        // Cleared after activation, so the reset check below only sees events caused by the key
        // changes.
        factory.journal.clear();
        if (c.space)
            manager->OnKeyDown(kDT_KeySpace, 1, 0);
        Hold(c.keys);
        EXPECT_EQ(Current(), c.expected);
        // Even regular tools used for the moment, such as select, unpaint or pick color, count as
        // temporary here; the chosen id stays reported.
        EXPECT_EQ(manager->IsTemporaryToolActive(), c.expected != c.tool);
        EXPECT_EQ(manager->GetCurrentToolId(), c.tool);
        // The chosen tool was not reset by the switch.
        for (const std::string& entry : factory.journal)
            EXPECT_NE(entry, std::to_string(c.tool) + ":reset");
        if (c.space)
            manager->OnKeyUp(kDT_KeySpace, 1, 0);
        // The space key is released first and then the modifiers, and the chosen tool must be
        // back.
        ReleaseAll();
        EXPECT_EQ(Current(), c.tool);
        EXPECT_FALSE(manager->IsTemporaryToolActive());
    }
}

TEST_F(ToolManagerTests, ALockedDrawingRefusesEditingToolsButNotTheGrabber)
{
    ink->GetDrawingAt(0)->SetLocked(true);
    GoTo(0, 0);
    ASSERT_TRUE(manager->IsDrawingLocked());
    struct Case {
        int32_t tool;
        bool space;
        bool handled;
    };
    // The cursor is the tool's own only when the click was handled; a refused click leaves the
    // arrow.
    const Case cases[] = {
        {kDT_ToolPencil, false, false},
        {kDT_ToolGrabber, false, true},
        {kDT_ToolSelect, false, true},
        {kDT_ToolZoom, false, true},
        {kDT_ToolPickColor, false, true},
        {kDT_ToolPencil, true, false}, // the temporary hand is no lock-allowed tool
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tool " << c.tool << " space " << c.space);
        manager->ActivateTool(c.tool);
        if (c.space)
            manager->OnKeyDown(kDT_KeySpace, 1, 0);
        // With space held, Current() is the hand's tag, but the click is refused, so the arrow is
        // expected.
        EXPECT_EQ(Click(), c.handled);
        const NSCursorRef cursor = manager->GetCursor(POINT{5, 5});
        EXPECT_EQ(cursor, CursorRegistry_Find(c.handled ? ToolManagerTestsCursorId(Current()) : kDT_CursorArrow));
        if (c.space)
            manager->OnKeyUp(kDT_KeySpace, 1, 0);
    }
    // Keys reach only the zoom tool.
    manager->ActivateTool(kDT_ToolPencil);
    EXPECT_FALSE(manager->OnKeyUp(kDT_KeySpace, 1, 0));
}

TEST_F(ToolManagerTests, CyclesWalkAndRememberTheirTool)
{
    struct Step {
        void (DT_DrawingToolManager::*command)();
        int32_t expected;
    };
    // The remembered tool is kept per cycle: coming back to the brush cycle resumes at rectangle
    // rather than restarting.
    const Step steps[] = {
        {&DT_DrawingToolManager::CycleBrushTools, kDT_ToolPencil}, // from the brush
        {&DT_DrawingToolManager::CycleBrushTools, kDT_ToolRectangle},
        {&DT_DrawingToolManager::CyclePaintTools, kDT_ToolPaint}, // never used: its first
        {&DT_DrawingToolManager::CyclePaintTools, kDT_ToolUnpaint},
        {&DT_DrawingToolManager::CycleBrushTools, kDT_ToolRectangle}, // remembered
        {&DT_DrawingToolManager::CycleBrushTools, kDT_ToolEllipse},
        {&DT_DrawingToolManager::CycleBrushTools, kDT_ToolLine},
        {&DT_DrawingToolManager::CycleBrushTools, kDT_ToolBrush}, // wraps
        {&DT_DrawingToolManager::CycleEraserTools, kDT_ToolEraser},
        {&DT_DrawingToolManager::CycleZoomTools, kDT_ToolZoom},
        {&DT_DrawingToolManager::CycleZoomTools, kDT_ToolGrabber},
        {&DT_DrawingToolManager::CycleSelectTools, kDT_ToolSelect},
        {&DT_DrawingToolManager::CyclePaintTools, kDT_ToolUnpaint},
        {&DT_DrawingToolManager::CyclePaintTools, kDT_ToolPaintUnpainted},
        // The repaint brush is reached by the paint key too.
        {&DT_DrawingToolManager::CyclePaintTools, kDT_ToolRepaint},
        {&DT_DrawingToolManager::CyclePaintTools, kDT_ToolPickColor},
    };
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(step++);
        (manager->*s.command)();
        EXPECT_EQ(manager->GetCurrentToolId(), s.expected);
    }
    // After the wrap back to the brush, that cycle remembers the brush.
    EXPECT_EQ(manager->GetCycles()[DT_DrawingToolManager::kCycleBrush].remembered, kDT_ToolBrush);

    // While the button is held, nothing switches.
    const POINT p{1, 1};
    const float pressure = 1.0f;
    // The button stays down across the cycle call, so the current tool remains pick color, the
    // last one reached.
    manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft, &p, &pressure, 1, nullptr);
    manager->CycleBrushTools();
    EXPECT_EQ(manager->GetCurrentToolId(), kDT_ToolPickColor);
    manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, &p, &pressure, 1, nullptr);
}

TEST_F(ToolManagerTests, ArrowKeysMoveTheCellButModifierKeysWithArrowCodesDoNot)
{
    struct Case {
        uint16_t key;
        int32_t repeat;
        AS_CellPos expected;
        bool handled;
    };
    // From frame 1 of column 1.
    const Case cases[] = {
        {kDT_KeyDownArrow, 1, {2, 1}, true},
        {kDT_KeyUpArrow, 2, {0, 1}, true},
        {kDT_KeyRightArrow, 1, {1, 2}, true},
        {kDT_KeyLeftArrow, 1, {1, 0}, true},
        // Right-hand modifiers reported with the arrows' codes, repeat 0.
        {kDT_KeyLeftArrow, 0, {1, 1}, false},
        {kDT_KeyRightArrow, 0, {1, 1}, false},
        {kDT_KeyDownArrow, 0, {1, 1}, false},
        {12, 1, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << " repeat " << c.repeat);
        GoTo(1, 1);
        EXPECT_EQ(manager->OnKeyDown(c.key, c.repeat, 0), c.handled);
        EXPECT_EQ(AS_GetCurrentCell().GetCell(), c.expected);
    }
    // Without a tool (the cell beyond every column) the arrows still move it.
    GoTo(0, 9);
    EXPECT_EQ(manager->GetCurrentTool(), nullptr);
    EXPECT_TRUE(manager->OnKeyDown(kDT_KeyLeftArrow, 1, 0));
    // Left from column 9 lands on level position 8, so the column is the level position.
    EXPECT_EQ(AS_GetCurrentCell().GetLevelPosition(), 8);
}

TEST_F(ToolManagerTests, CursorsComeFromTheToolThroughTheRegistry)
{
    manager->ActivateTool(kDT_ToolLine);
    EXPECT_EQ(manager->GetCursor(POINT{3, 4}), CursorRegistry_Find(ToolManagerTestsCursorId(kDT_ToolLine)));
    // The tracker's cursor object is kept, and a second query at another point must not replace
    // it.
    const DT_Cursor* first = manager->GetCursorTracker().GetCurrent().Get();
    manager->GetCursor(POINT{5, 6});
    EXPECT_EQ(manager->GetCursorTracker().GetCurrent().Get(), first); // one cursor object per tool
    Click();
    // A click leaves the tracker's handle on the line tool's registered cursor.
    EXPECT_EQ(manager->GetCursorTracker().GetCursorHandle(),
              CursorRegistry_Find(ToolManagerTestsCursorId(kDT_ToolLine)));
    GoTo(0, 9); // no level: no tool, the arrow
    EXPECT_EQ(manager->GetCursor(POINT{1, 1}), CursorRegistry_Find(kDT_CursorArrow));
    EXPECT_EQ(factory.journal.empty(), false);
}

TEST_F(ToolManagerTests, MouseEventsReachTheToolInOrder)
{
    manager->ActivateTool(kDT_ToolLine);
    factory.journal.clear();
    const POINT points[3] = {{1, 1}, {2, 2}, {3, 3}};
    const float pressures[3] = {1.0f, 0.5f, 0.25f};
    EXPECT_TRUE(manager->OnMouseEvent(kDT_MouseDown, kDT_MouseLeft | kDT_MouseShift, points, pressures, 1, nullptr));
    EXPECT_TRUE(manager->IsButtonHeld());
    EXPECT_TRUE(manager->OnMouseEvent(kDT_MouseDrag, kDT_MouseLeft, points, pressures, 3, nullptr));
    EXPECT_TRUE(manager->OnMouseEvent(kDT_MouseUp, kDT_MouseLeft, points, pressures, 1, nullptr));
    EXPECT_FALSE(manager->IsButtonHeld());
    // The line tool's entries carry tag 2. The shift press shows as flags 5 and the drag as three
    // samples, all in event order.
    EXPECT_EQ(factory.journal, (std::vector<std::string>{"2:down5", "2:drag3", "2:up"}));
}

TEST_F(ToolManagerTests, UndoOfANamedEditPutsTheToolStateBack)
{
    manager->ActivateTool(kDT_ToolLine);
    auto* line = static_cast<ToolManagerTestsTool*>(manager->GetCurrentTool());
    // The value before the edit. BeginCommand receives the manager, and undo is expected to bring
    // this value back.
    line->state = 11;
    DT_CurrentDrawingAccess& access = manager->GetVectorContext()->GetDrawingAccess();
    ASSERT_NE(access.GetDrawing(), nullptr);
    access.BeginCommand("Line Tool", manager, manager->GetVectorContext()->GetUndoManager());
    std::vector<GR_StrokeData*> one{new GR_StrokeData(DT_TestLine(0, 0, 10, 0))};
    access.AddStrokesAsNewLayer(one, nullptr);
    access.EndCommand();
    line->state = 12;
    factory.journal.clear();
    // Undo removes the new layer, first resets the tool to end any gesture, and restores state 11.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(access.GetDrawing()->GetLayerCount(), 0u);
    EXPECT_EQ(line->state, 11);
    ASSERT_FALSE(factory.journal.empty());
    EXPECT_EQ(factory.journal.front(), "2:reset"); // the gesture was ended
    // Redo puts back the state from before the undo.
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(access.GetDrawing()->GetLayerCount(), 1u);
    EXPECT_EQ(line->state, 12);
}

TEST_F(ToolManagerTests, EveryDrawingChangeStoresTheSelectionWhichComesBackBeforeTheNextEvent)
{
    DT_CurrentDrawingAccess& access = manager->GetVectorContext()->GetDrawingAccess();
    std::vector<GR_StrokeData*> one{new GR_StrokeData(DT_TestLine(0, 0, 10, 0))};
    GR_Layer* layer = access.AddStrokesAsNewLayer(one, nullptr);
    ASSERT_NE(layer, nullptr);
    // Picks the first stroke of the new layer, with 0 as its style.
    GR_StyledStrokeData picked(*layer->Strokes().begin(), 0);
    DT_Selection& selection = manager->GetSelection();
    ASSERT_TRUE(selection.GetDrawingSelection().Add(&access, &picked));

    // The stroke display is made on the first frame that shows it.
    view.showStrokes = true;
    CGraphicOps ops;
    // The stroke display is created here, with one path for the one selected stroke.
    manager->DrawShowStrokes(ops);
    ASSERT_NE(manager->GetShowStroke(), nullptr);
    EXPECT_EQ(manager->GetShowStroke()->GetPaths().size(), 1u);

    // An edit of another layer: the selection is stored and dropped, and
    // so is the display.
    std::vector<GR_StrokeData*> two{new GR_StrokeData(DT_TestLine(0, 5, 10, 5))};
    // The second line is added as a new layer, with the first layer passed as the second argument.
    // The selection is emptied but keeps a cache, and the stroke display is dropped.
    access.AddStrokesAsNewLayer(two, layer);
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_TRUE(selection.HasCache());
    EXPECT_EQ(manager->GetShowStroke(), nullptr);

    // The next mouse event restores the cached selection. The rebuilt display then has two paths.
    Click();
    ASSERT_EQ(selection.GetDrawingSelection().GetStrokes().size(), 1u);
    EXPECT_EQ(selection.GetDrawingSelection().GetStrokes().begin()->stroke, picked.stroke);
    manager->DrawShowStrokes(ops);
    ASSERT_NE(manager->GetShowStroke(), nullptr);
    EXPECT_EQ(manager->GetShowStroke()->GetPaths().size(), 2u);
}

TEST_F(ToolManagerTests, TheActiveManagerFallsBackToScenePlanning)
{
    // The drawing manager is the active one while no scene-planning instance exists.
    EXPECT_EQ(DT_GetActiveToolManager(), manager);
    EXPECT_EQ(SP_ScenePlanningToolManager::GetInstance(), nullptr);
}

} // namespace
