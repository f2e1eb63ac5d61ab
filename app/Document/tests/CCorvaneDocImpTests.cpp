// The engine document: new, load, save and close with their announcements,
// the current animation set, the project settings and the modes.

#include "support/DocumentTestSupport.h"

#include "Controls/DS_StaticLightTableControl.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Project/AS_Settings.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "ScratchFolder.h"
#include "Selection/SP_SelectionManager.h"
#include "Shell/UT_ShellHooks.h"
#include "View/CDrawingView.h"
#include "View/CDrawingViewEntryPoints.h"
#include "View/CGraphicOps.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a new fixture, so the alert recorder, the owner whose events the tests compare
// and the scratch folder start fresh; SetUp registers the document types first.
class EngineDocument : public ::testing::Test {
protected:
    void SetUp() override { RegisterDocumentTypes(); }

    RecordingAlertPanel alerts;
    RecordingOwner owner;
    ScratchFolder scratch;
};

// New makes the project the global current set and takes one light-table reference; Close gives
// both back and the owner sees "born" then "die".
TEST_F(EngineDocument, NewAttachesAndAnnounces)
{
    CCorvaneDocImp doc(&owner);
    EXPECT_EQ(gCurrentAnimationSet, nullptr);
    ASSERT_TRUE(doc.New());
    EXPECT_EQ(gCurrentAnimationSet, doc.GetAnimationSet());
    EXPECT_NE(doc.GetSettingsMgr(), nullptr);
    EXPECT_NE(doc.GetPlaybackControl(), nullptr);
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 1);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"born"}));
    doc.Close();
    EXPECT_EQ(gCurrentAnimationSet, nullptr);
    EXPECT_EQ(doc.GetSettingsMgr(), nullptr);
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 0);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"born", "die"}));
}

// Settings written by one document come back in another; the archive and the set are named after
// the folder's stem.
TEST_F(EngineDocument, SaveAndLoadKeepTheSettings)
{
    const std::string folder = scratch / "Walk Cycle.zvpd";
    {
        CCorvaneDocImp doc(&owner);
        ASSERT_TRUE(doc.New());
        EXPECT_TRUE(doc.SetProjectSettings(640, 480, 24));
        ASSERT_TRUE(fs::create_directory(folder));
        ASSERT_TRUE(doc.Save(UT_String(folder), true));
        EXPECT_TRUE(fs::exists(folder + "/Walk Cycle.zvp"));
        EXPECT_FALSE(doc.IsModified());
    }
    // A second document, made after the first is destroyed, so the values can only come from disk.
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.Load(UT_String(folder)));
    int32_t width = 0, height = 0, rate = 0;
    doc.GetProjectSettings(&width, &height, &rate);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(rate, 24);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetAnimationSet()->GetName().str(), "Walk Cycle");
}

TEST_F(EngineDocument, ChangedSettingsMarkTheProjectModified)
{
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.New());
    // With the project marked saved, only the settings calls below can make it modified.
    doc.GetAnimationSet()->MarkSaved(1);
    int32_t width = 0, height = 0, rate = 0;
    doc.GetProjectSettings(&width, &height, &rate);
    // The same three values change nothing.
    EXPECT_FALSE(doc.SetProjectSettings(width, height, rate));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.SetProjectSettings(width, height, rate + 1));
    EXPECT_TRUE(doc.IsModified());
}

// A load that fails after the old project closed leaves no set, no global set and no light-table
// reference.
TEST_F(EngineDocument, FailedLoadLeavesNothingAttached)
{
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.New());
    const std::string damaged = scratch / "Damaged.zvpd";
    fs::create_directory(damaged);
    scratch.WriteFile("Damaged.zvpd/Damaged.zvp", "not an archive");
    EXPECT_FALSE(doc.Load(UT_String(damaged)));
    EXPECT_EQ(doc.GetAnimationSet(), nullptr);
    EXPECT_EQ(gCurrentAnimationSet, nullptr);
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 0);
    // The old project died; no new one was announced.
    EXPECT_EQ(owner.events, (std::vector<std::string>{"born", "die"}));
    // A folder that does not exist fails the same way with nothing open.
    EXPECT_FALSE(doc.Load(UT_String(scratch / "missing.zvpd")));
    EXPECT_EQ(gCurrentAnimationSet, nullptr);
}

TEST_F(EngineDocument, LoadOverAnOpenProjectAnnouncesDieFirst)
{
    const std::string folder = scratch / "A.zvpd";
    {
        RecordingOwner other;
        // The writer has its own owner so that owner's events hold only doc's announcements.
        CCorvaneDocImp writer(&other);
        ASSERT_TRUE(writer.New());
        ASSERT_TRUE(writer.Save(UT_String(folder), true));
    }
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.New());
    ASSERT_TRUE(doc.Load(UT_String(folder)));
    // The old project's "die" comes before the new "born", and the reference count stays at one
    // rather than growing.
    EXPECT_EQ(owner.events, (std::vector<std::string>{"born", "die", "born"}));
    EXPECT_EQ(DS_StaticLightTableControl::GetReferenceCount(), 1);
}

// Records every selection update so the test can tell whether a mode change announced one.
class CountingObserver final : public SP_SelectionMgrObserverInterface {
public:
    std::vector<SP_SelectionMgrObserverData> updates;
    void SelectionUpdate(const SP_SelectionMgrObserverData& update) override { updates.push_back(update); }
};

TEST_F(EngineDocument, SceneModeClearsTheSelection)
{
    CCorvaneDocImp doc(&owner);
    CountingObserver observer;
    ASSERT_TRUE(doc.New());
    CAnimationSetObj* set = doc.GetAnimationSet();
    CDopeSheetObj* scene = set->GetCurrentScene();
    AS_CameraLevelObj* camera = AS_CameraLevelObj::Create("Camera", scene->NewLevelId(), 10, 640, 480);
    scene->AddLevel(camera);
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    selection.AddObserver(&observer);
    selection.SetScene(set);
    selection.Select(camera);
    // Drawing and off modes leave the camera's selection as it was and announce nothing.
    doc.ModeDidSet(kUT_DrawingMode);
    doc.ModeDidSet(kUT_OffMode);
    EXPECT_EQ(selection.GetSelectionKind(), 3);
    EXPECT_TRUE(observer.updates.empty());
    // Scene planning clears the selection to kind 0 with exactly one update.
    doc.ModeDidSet(kUT_ScenePlanningMode);
    EXPECT_EQ(selection.GetSelectionKind(), 0);
    ASSERT_EQ(observer.updates.size(), 1u);
    EXPECT_EQ(observer.updates[0].kind, 0);
    selection.RemoveObserver(&observer);
}


// The transform that playback and export frame the drawing with: the
// drawing view's pan, zoom and rotation undone, as the view itself maps the
// world, and nothing at all outside drawing mode or without the view.
TEST_F(EngineDocument, TheDrawingViewTransformUndoesTheDrawingViewsPanZoomAndRotation)
{
    CCorvaneDocImp doc(&owner);
    ASSERT_TRUE(doc.New());
    int mode = kUT_DrawingMode;
    UT_ShellHooks hooks;
    // The shell's current mode follows the local variable, so the test can switch modes later.
    hooks.currentMode = [&mode] { return mode; };
    // The previous hooks are kept and put back at the end so other tests see the shell as before.
    const UT_ShellHooks previous = UT_InstallShellHooks(hooks);
    CCanvasViewRef handle = CDrawingView_create(doc.GetAnimationSet(), nullptr, nullptr, nullptr);
    auto* view = dynamic_cast<CDrawingView*>(reinterpret_cast<CCanvasView*>(handle));
    ASSERT_NE(view, nullptr);
    CGraphicOps& ops = *view->GetGraphicOps();
    auto map = [&](double x, double y) { return doc.GetDrawingViewTransform().TransformPoint(UT_Vector3(x, y, 0.0)); };
    auto expectNear = [](const UT_Vector3& got, double x, double y) {
        EXPECT_NEAR(got.x, x, 1e-4);
        EXPECT_NEAR(got.y, y, 1e-4);
    };

    // Not the drawing window's view yet: the identity.
    expectNear(map(7.0, -3.0), 7.0, -3.0);
    // Registering the handle as the drawing window's view is what lets the transform take that
    // view into account.
    owner.views["DrawingWindow"] = handle;

    // Centre (10, 20), zoom 2, rotation 450: the centre goes to the origin
    // and the rest is doubled and given the quarter turn of a rotation
    // matrix about z by -90 degrees.
    ops.SetCenter(10.0, 20.0);
    view->SetZoom(2.0);
    view->SetRotation(450.0);
    expectNear(map(10.0, 20.0), 0.0, 0.0);
    // (11, 20) is (1, 0) from the centre, doubled to (2, 0), given a quarter turn to (0, 2); (10,
    // 21) goes (0, 1), (0, 2), (-2, 0).
    expectNear(map(11.0, 20.0), 0.0, 2.0);
    expectNear(map(10.0, 21.0), -2.0, 0.0);

    // Any pan, zoom and rotation: the transform followed by the view's own
    // scaling of its field into its rectangle is where the view draws.
    ops.SetViewRect(0.0, 0.0, 800.0, 600.0);
    struct Setting {
        double x, y, zoom, rotation;
    };
    for (const Setting& setting : {Setting{10.0, 20.0, 2.0, 450.0}, Setting{-40.0, 75.0, 1.5, -390.0},
                                   Setting{0.0, 0.0, 1.0, 0.0}, Setting{300.0, -12.5, 0.25, 725.0}}) {
        SCOPED_TRACE(testing::Message() << "centre (" << setting.x << ", " << setting.y << "), zoom " << setting.zoom
                                        << ", rotation " << setting.rotation);
        ops.SetCenter(setting.x, setting.y);
        view->SetZoom(setting.zoom);
        view->SetRotation(setting.rotation);
        // The view's matrices are rebuilt after the new pan, zoom and rotation so WorldToDevice
        // uses them.
        ops.UpdateViewMatrices();
        // Field units to normalised units: a whole field's width becomes 2.
        const double toNormalised = 2.0 / ops.GetFieldSize();
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {-40.0, 75.0}, {120.0, -35.5}, {-900.0, 410.0}}) {
            const UT_Vector3 framed = map(x, y);
            const UT_Point drawn = ops.WorldToDevice(UT_Point(x, y));
            // Normalised x is scaled by the half-width 400 and shifted to the centre; y the same
            // with 300, negated since device y runs the other way.
            EXPECT_NEAR(framed.x * toNormalised * 400.0 + 400.0, drawn.x, 1e-2) << "(" << x << ", " << y << ")";
            EXPECT_NEAR(-framed.y * toNormalised * 300.0 + 300.0, drawn.y, 1e-2) << "(" << x << ", " << y << ")";
        }
    }

    // Other modes frame nothing.
    for (int other : {int(kUT_ScenePlanningMode), int(kUT_OffMode)}) {
        // Changing mode through the hook alone turns the transform back to the identity, with the
        // view still registered.
        mode = other;
        expectNear(map(120.0, -35.5), 120.0, -35.5);
    }
    // The view is unregistered and the hooks restored before the view is deleted, so no registered
    // handle outlives it.
    owner.views.clear();
    UT_InstallShellHooks(previous);
    CCanvasView_delete(handle);
}

} // namespace
