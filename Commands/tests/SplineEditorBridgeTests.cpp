/*
 * Tests the SplineEditor_* bridge functions, which hand a peg's or camera's motion path, pivot
 * path and 1D curves to curve editors and commit the edited results as undoable commands. Integer
 * selectors choose the target: 5 and 6 the motion and pivot paths, and 0 to 4 the vertical scale,
 * horizontal scale, velocity, rotation and field-of-view curves. Tests open an editor copy,
 * optionally draw into a Cairo context, edit or drag it, then swap or commit it. They check the
 * Saved() bytes, the undo count and undo titles. Copies and adapters returned through
 * out-parameters go to the caller, which deletes them or wraps them in unique_ptr.
 */
#include "support/ScenePlanningTestSupport.h"

#include "CurveEditing/SplineEditorBridge.h"
#include "Curves/C3DFunctionAdapter.h"
#include "Curves/CScaleFunctionAdapter.h"
#include "Curves/CSpline.h"
#include "Curves/CVelocityBased.h"
#include "Settings/SPO_SettingsMgr.h"
#include "String/UT_String.h"

#include <cairo.h>

#include <memory>

namespace {

// What an object's Save writes.
Bytes SplineEditorBridgeBytes(const CPersistentObjBase& object)
{
    auto archive = NewMemoryArchive();
    object.Save(*archive);
    return WrittenBytes(*archive);
}

// One element of a Cairo path: its kind and where it ends.
struct SplineEditorBridgePathStep {
    cairo_path_data_type_t type;
    double x;
    double y;
};

// A Cairo context to draw the editors' display paths into, and what it holds.
class SplineEditorBridgeCanvas {
public:
    // A 1×1 A8 surface is enough because only the path recorded in the context is read, never the
    // pixels.
    SplineEditorBridgeCanvas()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)), context(cairo_create(surface))
    {
    }
    ~SplineEditorBridgeCanvas()
    {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }
    // Copies the context's current path and walks it header by header: each header's length counts
    // the header plus its points. A move_to spans 2 entries and a curve_to 4, so a curve's end
    // point is data[i + 3]. Close-path entries carry no point and are skipped.
    std::vector<SplineEditorBridgePathStep> Steps() const
    {
        std::vector<SplineEditorBridgePathStep> steps;
        cairo_path_t* path = cairo_copy_path(context);
        for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t& header = path->data[i];
            if (header.header.type == CAIRO_PATH_CLOSE_PATH)
                continue;
            const cairo_path_data_t& end = path->data[i + header.header.length - 1];
            steps.push_back({header.header.type, end.point.x, end.point.y});
        }
        // The copied path belongs to the caller and has to be released with cairo_path_destroy.
        cairo_path_destroy(path);
        return steps;
    }
    cairo_surface_t* surface;
    cairo_t* context;
};

class SplineEditorBridge : public ScenePlanningFixture {
public:
    void SetUp() override
    {
        ScenePlanningFixture::SetUp();
        // A scene range of 0 to 99 with current frame 12. The tests read these back as current ==
        // 12 and as the flat field-of-view line that ends at 100.
        settings.SetStartFrame(0);
        settings.SetEndFrame(99);
        settings.SetCurrentFrame(12);
    }
    C3DFunction* Path(int32_t which)
    {
        // Selector 5 gives the motion path. Every other value gives the pivot path, so callers
        // pass only 5 or 6.
        return which == 5 ? static_cast<C3DFunction*>(Shared().GetPath()) : Shared().GetPivotPath();
    }
    // What the user does in the 3D editor: drags every key of the shown axis
    // somewhere else, the views following each drag.
    void Drag(C3DFunctionAdapter& adapter)
    {
        for (CFunctionPoint* key : adapter.GetPoints()) {
            // Each key is raised by 40 at its own frame, so every drag changes the document and
            // the cancel and OK tests can tell edited bytes from original ones.
            double value = key->GetY() + 40;
            double frame = key->GetX();
            adapter.SetPointValue(key->GetId(), value, frame);
            SplineEditor_notifyPathChanged(&set, peg);
        }
    }
    // Opens the 3D editor on the axis; the editor owns what it gets.
    std::unique_ptr<C3DFunctionAdapter> Open(int32_t which, int32_t axis, C3DFunction** opening)
    {
        C3DFunctionAdapter* adapter = nullptr;
        // A null context and null out-parameters mean nothing is drawn and only the opening copy
        // and the adapter are returned.
        SplineEditor_get3DFunction(peg, &settings, which, axis, nullptr, nullptr, nullptr, opening, &adapter, nullptr,
                                   nullptr);
        // Wrapping the adapter makes sure it is deleted when the caller resets it or leaves scope.
        return std::unique_ptr<C3DFunctionAdapter>(adapter);
    }

    SPO_SettingsMgr settings;
};

TEST_F(SplineEditorBridge, OpeningThe3DEditorHandsOutTheAxisOfTheLivePath)
{
    peg->SetOffsetEW(7);
    peg->SetOffsetNS(-3);
    peg->SetOffsetFB(11);
    const struct {
        int32_t which;
        int32_t axis;
        float offset;
    } rows[] = {{5, 0, 7}, {5, 1, -3}, {5, 2, 11}, {5, 3, -99}, {6, 0, 0}, {6, 1, 0}, {6, 2, 0}};
    for (const auto& r : rows) {
        SplineEditorBridgeCanvas canvas;
        int32_t start = -1, current = -1;
        C3DFunction* copy = nullptr;
        C3DFunctionAdapter* adapter = nullptr;
        UT_String name;
        float offset = -99;
        SplineEditor_get3DFunction(peg, &settings, r.which, r.axis, canvas.context, &start, &current, &copy, &adapter,
                                   &name, &offset);
        // Ownership is taken before the ASSERT, so a failed row still frees what it was given.
        std::unique_ptr<C3DFunction> ownedCopy(copy);
        std::unique_ptr<C3DFunctionAdapter> ownedAdapter(adapter);
        ASSERT_TRUE(copy && adapter) << r.which << "/" << r.axis;
        EXPECT_EQ(offset, r.offset) << r.which << "/" << r.axis;
        EXPECT_STREQ(name.c_str(), "Peg");
        EXPECT_EQ(start, peg->GetStartFrame());
        EXPECT_EQ(current, 12);
        C3DFunction* live = Path(r.which);
        // The copy must be a separate object that serializes exactly like the live path, while the
        // adapter points at the live path itself.
        EXPECT_NE(copy, live);
        EXPECT_EQ(SplineEditorBridgeBytes(*copy), SplineEditorBridgeBytes(*live));
        EXPECT_EQ(adapter->GetPath(), live);
        // The drawn path marks each key at its frame and its coordinate on
        // the axis.
        const std::vector<SplineEditorBridgePathStep> steps = canvas.Steps();
        // Each key is drawn as at least two steps. Step 2k is a move_to at the key's time and its
        // coordinate on the chosen axis, and axis 3 compares against 0.
        ASSERT_GE(steps.size(), 2 * live->GetPoints().size());
        for (size_t k = 0; k < live->GetPoints().size(); ++k) {
            const C3DFunctionPoint* key = live->GetPoints()[k];
            const double coordinate = r.axis == 0 ? key->GetX() : r.axis == 1 ? key->GetY() : r.axis == 2 ? key->GetZ() : 0;
            EXPECT_EQ(steps[2 * k].type, CAIRO_PATH_MOVE_TO);
            EXPECT_FLOAT_EQ(steps[2 * k].x, key->GetTime());
            EXPECT_FLOAT_EQ(steps[2 * k].y, coordinate) << r.which << "/" << r.axis << " key " << k;
        }
    }
    // No adapter asked for: none is left behind; another level hands out nothing.
    C3DFunction* copy = nullptr;
    // With no adapter pointer passed, only the copy comes back, and the test deletes it.
    SplineEditor_get3DFunction(peg, &settings, 5, 0, nullptr, nullptr, nullptr, &copy, nullptr, nullptr, nullptr);
    delete copy;
    copy = nullptr;
    C3DFunctionAdapter* adapter = nullptr;
    // The camera and selector 3 are not accepted for 3D editing, so both calls must leave copy and
    // adapter null.
    SplineEditor_get3DFunction(camera, &settings, 5, 0, nullptr, nullptr, nullptr, &copy, &adapter, nullptr, nullptr);
    SplineEditor_get3DFunction(peg, &settings, 3, 0, nullptr, nullptr, nullptr, &copy, &adapter, nullptr, nullptr);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(adapter, nullptr);
}

// Cancel leaves every key as it was when the editor opened, however the
// keys were dragged; no undo step.
TEST_F(SplineEditorBridge, CancelInThe3DEditorRestoresThePath)
{
    for (int32_t which : {5, 6}) {
        for (int32_t axis : {0, 1, 2}) {
            const Bytes before = Saved();
            C3DFunction* opening = nullptr;
            std::unique_ptr<C3DFunctionAdapter> adapter = Open(which, axis, &opening);
            Drag(*adapter);
            ASSERT_NE(Saved(), before) << which << "/" << axis;
            // The swap puts the opening copy back into the peg, and `opening` then holds the
            // dragged path, which is deleted.
            SplineEditor_swapPath(peg, which, &opening);
            delete opening;
            SplineEditor_notifyPathChanged(&set, peg);
            EXPECT_EQ(Saved(), before) << which << "/" << axis << ", first difference at "
                                       << FirstDifference(Saved(), before);
            // Cancelling only swaps and notifies and executes no command, so the history stays
            // empty.
            EXPECT_EQ(History().GetUndoCount(), 0u);
        }
    }
}

// OK makes one step from the opening state to the edited path.
TEST_F(SplineEditorBridge, OkInThe3DEditorIsOneStepBackToTheOpeningPath)
{
    const struct {
        int32_t which;
        const char* title;
    } rows[] = {{5, "ChangeMotionPathFunction"}, {6, "ChangePivotPointFunction"}};
    for (const auto& r : rows) {
        const Bytes before = Saved();
        const size_t steps = History().GetUndoCount();
        C3DFunction* opening = nullptr;
        std::unique_ptr<C3DFunctionAdapter> adapter = Open(r.which, 1, &opening);
        Drag(*adapter);
        // The adapter is released before the commit, as the editor would do on closing.
        adapter.reset();
        const Bytes edited = Saved();
        // Swapping the opening path back returns the document to its state before the edit.
        // `opening` then holds the edited path that the commit installs.
        SplineEditor_swapPath(peg, r.which, &opening);
        EXPECT_EQ(Saved(), before);
        // A null curve together with the edited path makes one recorded step, titled after the
        // path selector, that moves the document from `before` to `edited`.
        SplineEditor_changeFunction(&set, peg, r.which, nullptr, opening);
        EXPECT_EQ(Saved(), edited) << r.which << ", first difference at " << FirstDifference(Saved(), edited);
        EXPECT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_STREQ(History().GetUndoTitle().c_str(), r.title);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Saved(), before) << r.which;
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Saved(), edited) << r.which;
    }
}

// The 1D editor's commit: one step per curve under its title, undone exactly.
TEST_F(SplineEditorBridge, CurveCommitsRoundTrip)
{
    const struct {
        int32_t which;
        const char* title;
    } rows[] = {{0, "ChangeVScaleFunction"},
                {1, "ChangeHScaleFunction"},
                {2, "ChangeVelocityFunction"},
                {3, "ChangeRotationFunction"},
                {4, "ChangeFOV"}};
    for (const auto& r : rows) {
        CFunctionBase* live = r.which == 0   ? Shared().GetScaleNSCurve()
                              : r.which == 1 ? Shared().GetScaleEWCurve()
                              : r.which == 2 ? Shared().GetVelocityCurve()
                              : r.which == 3 ? Shared().GetRotationCurve()
                                             : camera->GetFieldOfViewCurve();
        // The clone gets an extra key at frame 3 so that the commit is sure to change the stored
        // bytes.
        CFunctionBase* copy = live->Clone(1);
        copy->AddPoint(3, 1.75);
        const Bytes before = Saved();
        // Only selector 4, the field of view, belongs to the camera; the other curves are on the
        // peg.
        AS_DopeSheetLevelObj* level = r.which == 4 ? static_cast<AS_DopeSheetLevelObj*>(camera) : peg;
        // The copy is handed to the commit and is not used again in this test.
        SplineEditor_changeFunction(&set, level, r.which, copy, nullptr);
        EXPECT_STREQ(History().GetUndoTitle().c_str(), r.title);
        const Bytes after = Saved();
        ASSERT_NE(after, before) << r.which;
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Saved(), before) << r.which << ", first difference at " << FirstDifference(Saved(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Saved(), after) << r.which;
    }
    const size_t steps = History().GetUndoCount();
    // The velocity selector on the camera and selector 9 on the peg do not match any curve, so
    // neither call adds a step.
    SplineEditor_changeFunction(&set, camera, 2, Shared().GetVelocityCurve()->Clone(1), nullptr);
    SplineEditor_changeFunction(&set, peg, 9, Shared().GetVelocityCurve()->Clone(1), nullptr);
    EXPECT_EQ(History().GetUndoCount(), steps);
}

// The 1D editor gets a copy it may change freely: the document stays as it
// was until the commit. The level's own curve is drawn, from its first key
// to its last. A vertical scale following the horizontal one answers 0.
TEST_F(SplineEditorBridge, EditCopiesAreDetachedAndTheLiveCurveIsDrawn)
{
    // With a non-fixed field of view the camera has a curve to hand out. The next test covers the
    // fixed case.
    camera->SetFixedFieldOfView(0);
    const Bytes before = Saved();
    for (int32_t which : {0, 1, 2, 3, 4}) {
        SplineEditorBridgeCanvas canvas;
        CFunctionBase* copy = nullptr;
        CFunctionBase* adapter = nullptr;
        UT_String name;
        int32_t start = -1, current = -1, velocity = -1;
        AS_DopeSheetLevelObj* level = which == 4 ? static_cast<AS_DopeSheetLevelObj*>(camera) : peg;
        EXPECT_EQ(SplineEditor_getFunction(level, &settings, which, canvas.context, &start, &current, &copy, &adapter,
                                           &name, &velocity),
                  1);
        ASSERT_NE(copy, nullptr);
        // Only for the rotation selector is the adapter the copy itself. For the other selectors
        // it is a separate object that has to be deleted on its own.
        EXPECT_EQ(adapter == copy, which == 3) << which;
        EXPECT_EQ(current, 12);
        EXPECT_STREQ(name.c_str(), which == 4 ? "Camera" : "Peg");
        // None of these curves is velocity-based at this point, so the velocity flag is 0.
        EXPECT_EQ(velocity, 0);
        const std::vector<CFunctionPoint*>& keys = copy->GetPoints();
        const std::vector<SplineEditorBridgePathStep> steps = canvas.Steps();
        ASSERT_FALSE(steps.empty()) << which;
        EXPECT_FLOAT_EQ(steps.front().x, keys.front()->GetX());
        EXPECT_FLOAT_EQ(steps.front().y, keys.front()->GetY());
        EXPECT_FLOAT_EQ(steps.back().x, keys.back()->GetX());
        EXPECT_FLOAT_EQ(steps.back().y, keys.back()->GetY());
        // Changing the copy after it is handed out must not reach the document, which the byte
        // comparison after the loop checks.
        copy->AddPoint(2, 9);
        if (adapter != copy)
            delete adapter;
        delete copy;
    }
    EXPECT_EQ(Saved(), before);
    Shared().SetProportionalScaling(1);
    // With proportional scaling on, the vertical scale follows the horizontal one, so selector 0
    // answers 0 while selector 1 still opens.
    EXPECT_EQ(SplineEditor_getFunction(peg, &settings, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SplineEditor_getFunction(peg, &settings, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(SplineEditor_currentFrame(&settings), 12);
    // With no settings object, the current frame falls back to 0.
    EXPECT_EQ(SplineEditor_currentFrame(nullptr), 0);
}

// A fixed field of view has no curve: a flat line over the scene-planning
// range, one frame past its end, no copy, no name, and the answer 0.
TEST_F(SplineEditorBridge, FixedFieldOfViewIsAFlatLineOverTheRange)
{
    camera->SetFixedFieldOfView(1);
    camera->SetFieldOfView(40);
    SplineEditorBridgeCanvas canvas;
    CFunctionBase* copy = nullptr;
    CFunctionBase* adapter = nullptr;
    UT_String name("untouched");
    int32_t start = -1, current = -1;
    EXPECT_EQ(SplineEditor_getFunction(camera, &settings, 4, canvas.context, &start, &current, &copy, &adapter, &name,
                                       nullptr),
              0);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(adapter, nullptr);
    EXPECT_STREQ(name.c_str(), "untouched");
    EXPECT_EQ(start, camera->GetStartFrame());
    EXPECT_EQ(current, 12);
    const std::vector<SplineEditorBridgePathStep> steps = canvas.Steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].type, CAIRO_PATH_MOVE_TO);
    EXPECT_EQ(steps[0].x, 0.0);
    // The range is 0 to 99, so the line runs to 100, one frame past the end. Its height is the
    // fixed field of view of 40.
    EXPECT_EQ(steps[1].x, 100.0);
    for (const SplineEditorBridgePathStep& s : steps)
        EXPECT_EQ(s.y, 40.0);
}

// Switching an edited scale curve between plain and velocity-shaped keeps
// its keys and touches nothing in the document; the commit that follows is
// one step that undo takes back to the stored bytes.
TEST_F(SplineEditorBridge, CurveTypeChangesKeepTheKeysAndStayOutOfTheDocument)
{
    // A key at frame 12 is added on top of the curve's own keys, so the keys compared after each
    // type change are non-trivial; at least three are required.
    Shared().GetScaleEWCurve()->AddPoint(12, 2.5);
    const Bytes before = Saved();
    CFunctionBase* copy = nullptr;
    CFunctionBase* adapter = nullptr;
    ASSERT_EQ(SplineEditor_getFunction(peg, &settings, 1, nullptr, nullptr, nullptr, &copy, &adapter, nullptr, nullptr),
              1);
    std::vector<std::pair<double, double>> keys;
    for (const CFunctionPoint* key : copy->GetPoints())
        keys.emplace_back(key->GetX(), key->GetY());
    ASSERT_GE(keys.size(), 3u);
    // Each type change replaces the copy and the adapter through their pointers. The same keys
    // must survive, and the adapter must stay a scale adapter aimed at the new copy.
    const auto expectKeys = [&](int32_t type) {
        ASSERT_EQ(copy->GetPoints().size(), keys.size()) << type;
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(copy->GetPoints()[i]->GetX(), keys[i].first) << type << " key " << i;
            EXPECT_EQ(copy->GetPoints()[i]->GetY(), keys[i].second) << type << " key " << i;
        }
        auto* scale = dynamic_cast<CScaleFunctionAdapter*>(adapter);
        ASSERT_NE(scale, nullptr) << type;
        EXPECT_EQ(scale->GetTarget(), copy);
    };
    // The sequence is velocity-based, then plain spline, then velocity-based again, so the test
    // ends on a velocity-based copy for the shape check below.
    for (int32_t type : {1, 0, 1}) {
        SplineEditor_changeCurveType(peg, type, &copy, &adapter);
        EXPECT_EQ(dynamic_cast<CVelocityBased*>(copy) != nullptr, type == 1);
        EXPECT_EQ(dynamic_cast<CSpline*>(copy) != nullptr, type == 0);
        expectKeys(type);
        EXPECT_EQ(Saved(), before) << type;
    }
    // The velocity-shaped copy carries its own copy of the peg's velocity curve: a different
    // object with identical bytes.
    const CFunctionBase* shape = static_cast<CVelocityBased*>(copy)->GetShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_NE(shape, Shared().GetVelocityCurve());
    EXPECT_EQ(SplineEditorBridgeBytes(*shape), SplineEditorBridgeBytes(*Shared().GetVelocityCurve()));

    // Neither another type nor a level without a velocity curve changes it.
    CFunctionBase* const kept = copy;
    SplineEditor_changeCurveType(peg, 2, &copy, &adapter);
    SplineEditor_changeCurveType(camera, 1, &copy, &adapter);
    EXPECT_EQ(copy, kept);
    EXPECT_EQ(History().GetUndoCount(), 0u);

    // The adapter is freed before the commit, and the copy is handed over to it.
    delete adapter;
    SplineEditor_changeFunction(&set, peg, 1, copy, nullptr);
    EXPECT_EQ(History().GetUndoCount(), 1u);
    int32_t velocity = 0;
    // Once the committed curve is velocity-based, the velocity out-parameter reports 1.
    SplineEditor_getFunction(peg, &settings, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &velocity);
    EXPECT_EQ(velocity, 1);
    const Bytes after = Saved();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Saved(), before) << "first difference at " << FirstDifference(Saved(), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Saved(), after);
}

} // namespace
