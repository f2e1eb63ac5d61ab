// The drawing view's responder with real actions (offscreen platform) over a
// test project: every action reaches the drawing tool manager through the
// responder chain and is validated as the tables say.

#include "support/SelectEditTestSupport.h"

#include "DrawTool/DrawingToolManagerResponder.h"
#include "Manager/DT_DrawingToolManagerEntries.h"

#include "Bundle/NSBundleRef.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "QtCommandRouting.h"
#include "QtResponderChain.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds on the select-edit fixture and puts a responder for its manager into the engine responder
// chain. Actions validated or triggered here then reach the manager through that chain.
class DrawToolResponderTests : public DT_SelectEditFixture {
protected:
    void SetUp() override
    {
        // Set before the base SetUp so the factory leaves out the brush tool, which gives the
        // brush action no tool to choose.
        factory.withheld = kDT_ToolBrush;
        DT_SelectEditFixture::SetUp();
        // Created after the base SetUp, which supplies manager.
        responder = DrawingToolManagerResponder::drawingToolManagerResponderWithManager(manager);
        QtResponderChain_addEngineResponder(responder);
    }
    void TearDown() override
    {
        // The responder leaves the chain before it is released, and the actions are freed before
        // the base fixture tears down the manager.
        QtResponderChain_removeEngineResponder(responder);
        responder->release();
        actions.clear();
        DT_SelectEditFixture::TearDown();
    }

    // Each call makes a new action bound to the selector. actions keeps ownership until TearDown,
    // so every returned pointer stays valid for the whole test.
    QAction* Item(const std::string& selector)
    {
        actions.push_back(std::make_unique<QAction>());
        QtAction_setSelector(actions.back().get(), selector);
        return actions.back().get();
    }
    // Enabled, checked, tag and title after validation.
    struct Verdict {
        bool enabled;
        bool checked;
        int tag;
        std::string title;
    };
    Verdict Validate(const std::string& selector)
    {
        QAction* item = Item(selector);
        // Validation sets the action's enabled state, check mark, tag and title, and all four are
        // read back straight away.
        const bool enabled = QtAction_validate(item);
        return {enabled, item->isChecked(), QtAction_tag(item), item->text().toStdString()};
    }
    void Trigger(const std::string& selector)
    {
        QAction* item = Item(selector);
        // Validated first, so the trigger acts on an action in its validated state.
        QtAction_validate(item);
        item->trigger();
    }
    static std::string Text(const char* key) { return NSBundle_localizedString(key); }

    DrawingToolManagerResponder* responder = nullptr;
    std::vector<std::unique_ptr<QAction>> actions;
};

TEST_F(DrawToolResponderTests, ToolActionsChooseTheirToolAndMarkIt)
{
    struct Case {
        const char* action;
        int32_t commandId;
        int32_t toolId;
    };
    // The tools the standard factory builds for vector levels.
    const Case present[] = {
        {"onSelectTool:", 47002, 1},
        {"onZoomTool:", 47011, 7},
        {"onGrabberTool:", 47023, 8},
        {"onHairlineTool:", 47021, 18},
    };
    // Each tool action makes its tool current and validates as enabled and checked, with its
    // command number as tag. Every other tool action stays unchecked.
    for (const Case& c : present) {
        SCOPED_TRACE(c.action);
        Trigger(c.action);
        EXPECT_EQ(manager->GetCurrentToolId(), c.toolId);
        const Verdict v = Validate(c.action);
        EXPECT_TRUE(v.enabled);
        EXPECT_TRUE(v.checked);
        EXPECT_EQ(v.tag, c.commandId);
        for (const Case& other : present)
            if (other.toolId != c.toolId)
                EXPECT_FALSE(Validate(other.action).checked) << other.action;
    }
    // A tool the context does not hold cannot be chosen; both contour
    // editing actions carry the same command.
    EXPECT_FALSE(Validate("onBrushTool:").enabled);
    EXPECT_EQ(Validate("onEditStroke:").tag, 47005);
    EXPECT_EQ(Validate("onContourEditingTool:").tag, 47005);
    // A command number outside the table leaves the current tool alone.
    DrawingToolManager_onToolCommand(manager, 47999);
    EXPECT_EQ(manager->GetCurrentToolId(), 18);
    EXPECT_NE(manager->GetCurrentTool(), nullptr);
}

TEST_F(DrawToolResponderTests, DuringPlaybackOnlyTheZoomToolCanBeChosen)
{
    // During playback only the zoom action stays enabled, and ending playback enables the select
    // tool again.
    manager->BeginInteractivePlayback(nullptr);
    EXPECT_TRUE(Validate("onZoomTool:").enabled);
    for (const char* action : {"onSelectTool:", "onGrabberTool:", "onHairlineTool:"})
        EXPECT_FALSE(Validate(action).enabled) << action;
    manager->EndInteractivePlayback(nullptr);
    EXPECT_TRUE(Validate("onSelectTool:").enabled);
}

TEST_F(DrawToolResponderTests, ClipboardItemsFollowTheSelectionAndTheLock)
{
    // With two marked layers and an empty selection, copy and clear are disabled and copy keeps
    // its plain title.
    BuildMarkedLayers(2);
    Trigger("onHairlineTool:");
    Selection().Clear();
    manager->GetSelection().DropCache();
    EXPECT_EQ(Validate("copy:").title, Text("CopyTitle"));
    EXPECT_FALSE(Validate("copy:").enabled);
    EXPECT_FALSE(Validate("clear:").enabled);

    // With the pencil current the edit commands go to the select tool,
    // which holds the shared selection.
    SelectPens({201});
    // Selecting pen 201 enables copy and clear and switches the titles to their drawing-objects
    // forms.
    Verdict copy = Validate("copy:");
    EXPECT_TRUE(copy.enabled);
    EXPECT_EQ(copy.title, Text("CopyDrawingObjectsTitle"));
    EXPECT_EQ(Validate("cut:").title, Text("CutDrawingObjectsTitle"));
    EXPECT_TRUE(Validate("clear:").enabled);
    Trigger("copy:");
    EXPECT_EQ(Validate("paste:").title, Text("PasteDrawingObjectsTitle"));

    // A locked drawing still allows copy, but cut and paste are disabled and revert to their plain
    // titles. Calling Paste and Delete directly on the manager also adds no undo entry.
    DT_GetCurrentDopeSheetDrawing()->SetLocked(true);
    EXPECT_TRUE(Validate("copy:").enabled);
    const Verdict cut = Validate("cut:");
    EXPECT_FALSE(cut.enabled);
    EXPECT_EQ(cut.title, Text("CutTitle"));
    EXPECT_FALSE(Validate("paste:").enabled);
    EXPECT_EQ(Validate("paste:").title, Text("PasteTitle"));
    manager->Paste();
    manager->Delete();
    EXPECT_TRUE(History().IsUndoEmpty());

    DT_GetCurrentDopeSheetDrawing()->SetLocked(false);
    Trigger("paste:");
    // Paste adds another 201 on top, and cut then removes it; each leaves its own undo title.
    EXPECT_EQ(LayerOrder(), "100+200 101+201 201");
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Paste Object");
    Trigger("cut:");
    EXPECT_EQ(History().GetUndoTitle().str(), "Cut Object");
    EXPECT_EQ(LayerOrder(), "100+200 101+201");
}

TEST_F(DrawToolResponderTests, ArrangeAndSelectionItems)
{
    BuildMarkedLayers(3);
    Trigger("onSelectTool:");
    Selection().Clear();
    manager->GetSelection().DropCache();
    // With three layers and nothing selected, the arrange, deselect and center-line items are
    // disabled and select all stays enabled. Each arrange item carries its own command tag.
    for (const char* action : {"onSendToFront:", "onSendUpOneLayer:", "onSendToBack:", "onSendDownOneLayer:",
                               "onDeselectAll:", "onExtractCenterLine:"})
        EXPECT_FALSE(Validate(action).enabled) << action;
    EXPECT_TRUE(Validate("onSelectAll:").enabled);
    EXPECT_EQ(Validate("onSendToFront:").tag, 47210);
    EXPECT_EQ(Validate("onSendUpOneLayer:").tag, 47211);
    EXPECT_EQ(Validate("onSendToBack:").tag, 47212);
    EXPECT_EQ(Validate("onSendDownOneLayer:").tag, 47213);

    Trigger("onSelectAll:");
    EXPECT_FALSE(Selection().IsEmpty());
    EXPECT_TRUE(Validate("onSendToFront:").enabled);
    EXPECT_TRUE(Validate("onDeselectAll:").enabled);
    Trigger("onDeselectAll:");
    EXPECT_TRUE(Selection().IsEmpty());

    SelectPens({200});
    // Pen 200 leaves its pair with 100 and moves to the top of the order.
    Trigger("onSendToFront:");
    EXPECT_EQ(LayerOrder(), "100 101+201 102+202 200");
    EXPECT_EQ(History().GetUndoTitle().str(), "Bring to Front");
}

TEST_F(DrawToolResponderTests, OptionsAreCheckedAndToggled)
{
    // Snap contour starts checked and one trigger unchecks it. Merge to top layer starts
    // unchecked, is checked after a trigger, and shows as 1 in the options.
    EXPECT_TRUE(Validate("onCommandSnapContour:").checked);
    Trigger("onCommandSnapContour:");
    const Verdict snap = Validate("onCommandSnapContour:");
    EXPECT_TRUE(snap.enabled);
    EXPECT_FALSE(snap.checked);
    EXPECT_FALSE(Validate("onMergeToTopLayer:").checked);
    Trigger("onMergeToTopLayer:");
    EXPECT_TRUE(Validate("onMergeToTopLayer:").checked);
    EXPECT_EQ(manager->GetOptions().mergeToTopLayer, 1);
}

TEST_F(DrawToolResponderTests, CyclesWalkWrapAndComeBackToTheToolLastUsed)
{
    for (const char* action : {"onCommandDrawingCycleSelect:", "onCommandDrawingCycleBrush:",
                               "onCommandDrawingCyclePaint:", "onCommandDrawingCycleEraser:",
                               "onCommandDrawingCycleZoom:"})
        EXPECT_TRUE(Validate(action).enabled) << action;
    Trigger("onSelectTool:");
    std::vector<int32_t> visited;
    // Starting from the select tool, the zoom cycle goes 7, then 8, then wraps back to 7.
    for (int i = 0; i < 3; ++i) {
        Trigger("onCommandDrawingCycleZoom:");
        visited.push_back(manager->GetCurrentToolId());
    }
    EXPECT_EQ(visited, (std::vector<int32_t>{7, 8, 7}));
    Trigger("onHairlineTool:");
    Trigger("onCommandDrawingCycleZoom:");
    // After the hairline tool, the zoom cycle comes back to 7.
    EXPECT_EQ(manager->GetCurrentToolId(), 7);
}

TEST_F(DrawToolResponderTests, ViewResetsAreAlwaysEnabledAndResetTheView)
{
    CGraphicOps* ops = manager->GetCurrentContext()->GetOwner();
    ASSERT_NE(ops, nullptr);
    // Zoom, rotation and center are moved away from their reset values so each reset's effect
    // shows. The zoom reset leaves the rotation at 30.
    ops->SetZoom(3.0);
    ops->SetRotation(30.0);
    ops->SetCenter(5.0, -2.0);
    for (const char* action : {"onResetCanvasZoom:", "onResetCanvasRotation:", "onResetCanvasCenter:"})
        EXPECT_TRUE(Validate(action).enabled) << action;
    const int changes = view.viewChanges;
    Trigger("onResetCanvasZoom:");
    EXPECT_EQ(ops->GetZoom(), 1.0);
    EXPECT_EQ(ops->GetRotation(), 30.0);
    Trigger("onResetCanvasRotation:");
    EXPECT_EQ(ops->GetRotation(), 0.0);
    Trigger("onResetCanvasCenter:");
    EXPECT_EQ(ops->GetCenter().x, 0.0);
    // Three resets, three view changes.
    EXPECT_EQ(view.viewChanges, changes + 3);
}

} // namespace
