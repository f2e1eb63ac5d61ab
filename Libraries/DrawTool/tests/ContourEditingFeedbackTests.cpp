// What the contour editing tool draws over the drawing view, read back from
// a recording canvas: which handles show, what a picking pass registers and
// at which sizes, that a drag's preview is the geometry the commit makes,
// that a drag repaints only the overlay, and which cursor each place gets.

#include "support/ContourEditingToolFixture.h"

#include "Color/GR_PickingColorTransform.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Cursors/CursorRegistry.h"
#include "TestViewGraphics.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_ManipulableObj.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

using ContourEditingFeedbackTool = DT_ContourEditingTool;

// A mark the feedback drew, in device pixels: an anchor square (two
// triangles) or a handle disc (a fan of six), with its fill colour.
struct ContourEditingFeedbackMark {
    // Set from the vertex count alone: 18 vertices make a handle, 6 an anchor. x and y are the
    // centre of the vertices' bounding box and size is its width, so a square spanning 97.5 to
    // 102.5 gives x 100 and size 5.
    bool handle = false;
    float x = 0, y = 0, size = 0;
    CM_RGBA color;
};

// Reads marks back from the recorded draws in draw order, so two redraws of the same scene give
// lists that can be compared index by index. Only triangle draws of exactly 6 or 18 vertices
// count; outlines, lines and triangle draws of any other vertex count are passed over. The colour
// is that of the first vertex, so each mark is taken to be filled in one colour.
std::vector<ContourEditingFeedbackMark> ContourEditingFeedbackMarks(const RecordingCanvas& canvas)
{
    std::vector<ContourEditingFeedbackMark> marks;
    for (const RecordedDraw& d : canvas.draws) {
        if (d.op != "DrawTriangles" || (d.vertices.size() != 6 && d.vertices.size() != 18))
            continue;
        // Sentinels far outside any device coordinate, so the first vertex replaces all four.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UT_Vector3& v : d.vertices) {
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        ContourEditingFeedbackMark m;
        m.handle = d.vertices.size() == 18;
        m.x = (x0 + x1) / 2, m.y = (y0 + y1) / 2, m.size = x1 - x0;
        if (!d.colors.empty()) {
            // The first colour's four bytes are copied in memory order and read as red, green,
            // blue and alpha; a draw with no colours keeps the default colour.
            uint8_t b[4];
            std::memcpy(b, &d.colors[0], 4);
            m.color = CM_RGBA(b[0], b[1], b[2], b[3]);
        }
        marks.push_back(m);
    }
    return marks;
}

using ContourEditingFeedbackPoints = std::set<std::pair<int, int>>;
using ContourEditingFeedbackLines = std::set<std::pair<std::pair<int, int>, std::pair<int, int>>>;

// Rounds to the nearest integer so that points which come back from device conversion with small
// errors compare equal as set keys: 39.6 and 40.4 both give 40.
std::pair<int, int> ContourEditingFeedbackKey(double x, double y)
{
    return {int(std::lround(x)), int(std::lround(y))};
}

class ContourEditingFeedbackTests : public ContourEditingToolFixture {
protected:
    // The drawer becomes the canvas's layer renderer, so outlines the tool draws are collected in
    // drawer rather than in canvas.draws. ops is assigned from the view's ops and then aimed at
    // the recording canvas, and DrawFeedback draws through it.
    void SetUp() override
    {
        ContourEditingToolFixture::SetUp();
        drawer = new ContourEditingToolDrawer(canvas);
        canvas.InstallLayerRenderer(drawer);
        ops = view.ops;
        ops.SetCanvas(&canvas);
    }

    // The loop of radius 40 with handles 20 long, its one region selected.
    void SelectLoop()
    {
        AddLayer({Loop(40, 20)});
        GR_Layer* layer = drawing->GetLayer(0);
        ASSERT_FALSE(layer->Components().empty());
        for (GR_Component* c : layer->Components())
            T()->SelectComponent(layer, c, false);
        // Four anchors after the components are selected confirm that the loop was built and
        // selected as expected.
        ASSERT_EQ(Anchors().size(), 4u);
    }
    // An ASSERT here ends only this helper, not the calling test; the streamed point names the
    // anchor that was not found.
    void SelectAnchor(double x, double y)
    {
        const auto* entry = T()->FindAnchor(drawing->GetLayer(0), GR_Point2d(x, y));
        ASSERT_NE(entry, nullptr) << x << "," << y;
        T()->SetAnchorSelected(*entry, true);
    }
    void Redraw()
    {
        // Everything recorded by an earlier frame is dropped first, so each check sees exactly one
        // frame of feedback.
        canvas.draws.clear();
        canvas.log.clear();
        drawer->Clear();
        T()->DrawFeedback(ops);
    }
    // World points of the marks' centres, rounded.
    ContourEditingFeedbackPoints Centres(bool handles)
    {
        // Device centres are rounded to whole pixels before conversion and the world point is
        // rounded again, so a mark at the handle end (40, 20) gives the key (40, 20).
        ContourEditingFeedbackPoints out;
        for (const ContourEditingFeedbackMark& m : ContourEditingFeedbackMarks(canvas))
            if (m.handle == handles) {
                const UT_Point w = view.ops.DeviceToWorld(POINT{int32_t(std::lround(m.x)), int32_t(std::lround(m.y))});
                out.insert(ContourEditingFeedbackKey(w.x, w.y));
            }
        return out;
    }
    ContourEditingFeedbackLines HandleLines() const
    {
        // Each DrawLines draw holds segments as vertex pairs. The keys use the vertices as
        // recorded, which the expectations give in world units; the model-view stored with each
        // draw carries them to the device, as the component-drag test checks.
        ContourEditingFeedbackLines out;
        for (const RecordedDraw& d : canvas.draws)
            if (d.op == "DrawLines")
                for (size_t i = 0; i + 1 < d.vertices.size(); i += 2)
                    out.insert({ContourEditingFeedbackKey(d.vertices[i].x, d.vertices[i].y),
                                ContourEditingFeedbackKey(d.vertices[i + 1].x, d.vertices[i + 1].y)});
        return out;
    }
    // The one-segment paths: previews of rebuilt segments (outlines are
    // whole strokes).
    std::vector<GR_Bezier2d> Previews() const
    {
        // Outlines are collected by the drawer as whole paths, so only one-segment paths are taken
        // as previews.
        std::vector<GR_Bezier2d> out;
        for (const GR_BezierPath2d& p : drawer->paths)
            if (p.SegmentCount() == 1)
                out.push_back(p.GetSegment(0));
        return out;
    }
    bool Committed(const GR_Bezier2d& b) const
    {
        // True when any stroke on any layer has a segment of the same degree whose every control
        // point lies within 1e-3 of b's in both x and y; a different degree rules a segment out
        // before its points are compared.
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
            for (GR_VectorStroke* s : drawing->GetLayer(uint32_t(i))->Strokes())
                for (int k = 0; k < s->GetPath().SegmentCount(); ++k) {
                    const GR_Bezier2d a = s->GetPath().GetSegment(k);
                    if (a.degree != b.degree)
                        continue;
                    bool same = true;
                    for (int j = 0; j <= a.degree; ++j)
                        same = same && std::abs(a.points[j].x - b.points[j].x) < 1e-3 &&
                               std::abs(a.points[j].y - b.points[j].y) < 1e-3;
                    if (same)
                        return true;
                }
        return false;
    }

    // Created in SetUp; collects the paths, line widths, pick colours and model-views of drawn
    // outlines, and is cleared by Redraw.
    ContourEditingToolDrawer* drawer = nullptr;
    // Draw state for DrawFeedback; the picking test swaps its colour transform and render mode and
    // sets them back at its end.
    CGraphicOps ops;
};

} // namespace

TEST_F(ContourEditingFeedbackTests, ASelectedAnchorShowsItsHandlesAndItsNeighboursTheHandlesTowardIt)
{
    SelectLoop();
    // Anchors (40, 0), (0, 40), (-40, 0), (0, -40); each handle 20 along
    // the loop's tangent.
    struct Case {
        const char* name;
        std::vector<GR_Point2d> select;
        ContourEditingFeedbackLines lines;
    };
    // With (40, 0) selected, each neighbour shows only its handle pointing toward it: (0, 40)
    // shows (20, 40) and (0, -40) shows (20, -40), while (-40, 0) shows none. Selecting (-40, 0)
    // as well brings in the other handle of each neighbour, eight lines in all.
    const Case cases[] = {
        {"nothing selected: no handle", {}, {}},
        {"one anchor: both of its handles, one of each neighbour, none on the far side",
         {{40, 0}},
         {{{40, 0}, {40, 20}}, {{40, 0}, {40, -20}}, {{0, 40}, {20, 40}}, {{0, -40}, {20, -40}}}},
        {"two opposite anchors: every handle",
         {{40, 0}, {-40, 0}},
         {{{40, 0}, {40, 20}}, {{40, 0}, {40, -20}}, {{0, 40}, {20, 40}}, {{0, 40}, {-20, 40}},
          {{-40, 0}, {-40, 20}}, {{-40, 0}, {-40, -20}}, {{0, -40}, {20, -40}}, {{0, -40}, {-20, -40}}}},
    };
    for (const Case& c : cases) {
        // Each case starts with no anchor selected so that anchors selected by earlier cases do
        // not carry over; the component selection stays.
        T()->DeselectAllAnchors();
        for (const GR_Point2d& p : c.select)
            SelectAnchor(p.x, p.y);
        Redraw();
        EXPECT_EQ(HandleLines(), c.lines) << c.name;
        ContourEditingFeedbackPoints knobs;
        // The far end of each expected line is a handle position, and these are exactly the places
        // a handle mark must be.
        for (const auto& line : c.lines)
            knobs.insert(line.second);
        EXPECT_EQ(Centres(true), knobs) << c.name << ": a square at the end of every line, nowhere else";
        EXPECT_EQ(Centres(false), Anchors()) << c.name << ": every anchor has its square";
        EXPECT_TRUE(Previews().empty()) << c.name << ": nothing moved, nothing previewed";
    }
}

TEST_F(ContourEditingFeedbackTests, APickingPassRegistersComponentsAnchorsAndHandlesOnePixelLarger)
{
    SelectLoop();
    // A second square on another layer adds a component to name in the picking pass but, being
    // unselected, no anchors or handles.
    AddLayer({Square(100, 0, 40)});
    SelectAnchor(40, 0);
    size_t components = 0;
    // Every component of every layer; the picking pass must name each one.
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
        components += drawing->GetLayer(uint32_t(i))->Components().size();

    GR_PickingColorTransform picking;
    struct Pass {
        bool picking;
        float anchorSize, handleSize;
        int32_t outlineWidth;
        bool lines;
    };
    // Ordinary pass: anchor marks 5 pixels wide, handle marks 6, outlines 1 wide, handle lines
    // drawn. Picking pass: each mark one pixel larger, outlines 5 wide, no handle lines.
    const Pass passes[] = {{false, 5.0f, 6.0f, 1, true}, {true, 6.0f, 7.0f, 5, false}};
    for (const Pass& pass : passes) {
        // Cleared per pass so that no colour registered in an earlier pass can be found in a later
        // one.
        picking.Clear();
        ops.SetColorTransform(pass.picking ? &picking : nullptr);
        // The picking pass sets the colour transform and the render mode together; both are put
        // back after the loop.
        ops.SetRenderMode(pass.picking ? 2 : 0);
        // Set to 1 before drawing so that the check below shows the feedback restoring the width
        // after drawing outlines 5 wide.
        canvas.lineWidth = 1;
        Redraw();
        // Outlines: in a picking pass every region of the drawing (the
        // selected one once more), each in the colour that names it.
        std::set<GR_Component*> named;
        for (const ContourEditingToolDrawer::Drawn& d : drawer->drawn) {
            EXPECT_EQ(d.lineWidth, pass.outlineWidth) << pass.picking;
            if (!pass.picking)
                continue;
            // The outline's pick colour must resolve to a component pickable whose component owns
            // a stroke with exactly the outline's points, compared point for point with no
            // tolerance.
            const auto* hit = dynamic_cast<const ContourEditingFeedbackTool::ComponentPickable*>(
                picking.FindPickable(d.pickColor));
            ASSERT_NE(hit, nullptr);
            std::set<GR_VectorStroke*> strokes;
            hit->value.second->CollectStrokes(strokes);
            bool own = false;
            for (GR_VectorStroke* s : strokes) {
                const auto& p = s->GetPath().points;
                bool same = p.size() == d.path.points.size();
                for (size_t k = 0; same && k < p.size(); ++k)
                    same = p[k].x == d.path.points[k].x && p[k].y == d.path.points[k].y;
                own = own || same;
            }
            EXPECT_TRUE(own) << "the outline is painted in its own component's colour";
            named.insert(hit->value.second);
        }
        // The set folds the selected component's second outline into one entry, so its size counts
        // distinct components: all of them in the picking pass, none in the ordinary pass.
        EXPECT_EQ(named.size(), pass.picking ? components : 0u);
        EXPECT_EQ(canvas.lineWidth, 1) << "the width is set back";
        EXPECT_EQ(!HandleLines().empty(), pass.lines) << "handle lines are not pickable";

        // Squares: the colour under each names the anchor or handle drawn
        // there.
        size_t anchors = 0, handles = 0;
        for (const ContourEditingFeedbackMark& m : ContourEditingFeedbackMarks(canvas)) {
            EXPECT_FLOAT_EQ(m.size, m.handle ? pass.handleSize : pass.anchorSize) << pass.picking;
            m.handle ? ++handles : ++anchors;
            if (!pass.picking)
                continue;
            // For a handle, the position is the entry of value.first's handles at index
            // value.second; for an anchor, it is the anchor's own position. Converted to device
            // pixels, it must lie under the mark's centre within 0.01.
            GR_PickableObj* hit = picking.FindPickable(m.color);
            GR_Point2d at;
            if (m.handle) {
                const auto* h = dynamic_cast<const ContourEditingFeedbackTool::HandlePickable*>(hit);
                ASSERT_NE(h, nullptr);
                at = h->value.first.Handles().at(h->value.second);
            } else {
                const auto* a = dynamic_cast<const ContourEditingFeedbackTool::AnchorPickable*>(hit);
                ASSERT_NE(a, nullptr);
                at = a->value.Position();
            }
            const UT_Vector3 device = view.ops.TransformToDevice(UT_Vector3(at.x, at.y, 0.0));
            EXPECT_NEAR(m.x, device.x, 0.01);
            EXPECT_NEAR(m.y, device.y, 0.01);
        }
        // Only the selected loop is marked: its four anchors and the four handles that selecting
        // (40, 0) brings out, in both passes.
        EXPECT_EQ(anchors, 4u);
        EXPECT_EQ(handles, 4u);
    }
    ops.SetColorTransform(nullptr);
    ops.SetRenderMode(0);
}

TEST_F(ContourEditingFeedbackTests, ADragPreviewsExactlyTheSegmentsItsCommitMakes)
{
    struct Case {
        const char* name;
        bool loop;
        GR_Point2d anchor, press, to;
        uint32_t modifiers;
        size_t previews;
    };
    // Each case expects two previews, and each preview must be found among the committed segments
    // after the release.
    const Case cases[] = {
        {"a corner between straight lines", false, {40, 40}, {40, 40}, {50, 45}, 0, 2},
        {"a handle with its opposite handle in line", true, {40, 0}, {40, 20}, {50, 25}, 0, 2},
        {"handles pulled out of an anchor", false, {40, 40}, {40, 40}, {50, 45}, kNSHostAlt, 2},
    };
    for (const Case& c : cases) {
        // Tool, drawing and history are emptied so that the undo count of one belongs to this case
        // alone.
        T()->Reset();
        drawing->Clear();
        History().ClearUndo();
        if (c.loop) {
            SelectLoop();
        } else {
            AddLayer({Square(0, 0, 40)});
            // Clicking the square's bottom edge selects its component so that its anchors can be
            // clicked.
            ClickEdge(20, 0);
        }
        Click(At(c.anchor.x, c.anchor.y));
        ASSERT_EQ(Anchors(true).size(), 1u) << c.name;
        Hold(c.modifiers);
        Down(At(c.press.x, c.press.y));
        Redraw();
        EXPECT_TRUE(Previews().empty()) << c.name << ": pressed, not moved";
        // Moved in two steps; only the frame after the last step is read, so the previews must
        // equal what the release at that same point commits, not an intermediate shape.
        Drag(At((c.press.x + c.to.x) / 2, (c.press.y + c.to.y) / 2));
        Drag(At(c.to.x, c.to.y));
        Redraw();
        const std::vector<GR_Bezier2d> previews = Previews();
        EXPECT_EQ(previews.size(), c.previews) << c.name;
        Up(At(c.to.x, c.to.y));
        // Modifiers are released only after the release event, so the option case commits as a
        // pull-out.
        Hold(0);
        ASSERT_EQ(History().GetUndoCount(), 1u) << c.name;
        for (const GR_Bezier2d& b : previews)
            EXPECT_TRUE(Committed(b)) << c.name;
    }
}

TEST_F(ContourEditingFeedbackTests, AComponentDragDrawsTheWholeFeedbackDisplaced)
{
    SelectLoop();
    SelectAnchor(40, 0);
    Redraw();
    // Marks, handle lines and the canvas model-view are captured before the drag to compare
    // against.
    const std::vector<ContourEditingFeedbackMark> before = ContourEditingFeedbackMarks(canvas);
    const ContourEditingFeedbackLines lines = HandleLines();
    const UT_Matrix4 modelView = canvas.modelView;
    // On the loop's outline, far from every anchor and handle.
    const GR_Point2d edge = (*drawing->GetLayer(0)->Strokes().begin())->GetPath().PointAt(2.5);
    const POINT press = At(edge.x, edge.y);
    Down(press);
    // The press must land on the outline rather than on an anchor or handle, or the drag below
    // would not move the component.
    ASSERT_EQ(T()->Pick(Context(), press).kind, ContourEditingFeedbackTool::PickResult::kComponent);
    // Away from the outline, so that the pointer end does not snap to it.
    const POINT to = Offset(press, 40, 8);
    Drag(to);
    Redraw();
    const std::vector<ContourEditingFeedbackMark> after = ContourEditingFeedbackMarks(canvas);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // Marks come back in the same order, each shifted by the pointer's 40 and 8 device pixels.
        EXPECT_NEAR(after[i].x - before[i].x, 40.0, 0.01) << i;
        EXPECT_NEAR(after[i].y - before[i].y, 8.0, 0.01) << i;
    }
    const UT_Point a = view.ops.DeviceToWorld(press), b = view.ops.DeviceToWorld(to);
    // The expected matrix prefixes the world displacement between press and pointer to the
    // original model-view; outlines and handle lines keep their coordinates and move only through
    // it.
    const UT_Matrix4 moved = UT_Matrix4::Translation(UT_Vector3(b.x - a.x, b.y - a.y, 0.0)) * modelView;
    ASSERT_FALSE(drawer->drawn.empty());
    for (const ContourEditingToolDrawer::Drawn& d : drawer->drawn)
        EXPECT_EQ(Describe(d.modelView), Describe(moved)) << "outlines through the moved model-view";
    EXPECT_EQ(HandleLines(), lines);
    for (const RecordedDraw& d : canvas.draws)
        if (d.op == "DrawLines")
            EXPECT_EQ(Describe(d.modelView), Describe(moved)) << "handle lines through the moved model-view";
    EXPECT_EQ(Describe(canvas.modelView), Describe(modelView)) << "the matrix is set back";
    EXPECT_TRUE(Previews().empty()) << "no anchor changes shape in a component drag";
    Up(to);
    // Releasing commits the move as one undo step.
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

TEST_F(ContourEditingFeedbackTests, EachDragStepRepaintsTheOverlayAndNeverInvalidatesTheView)
{
    int listView = 0;
    // Aiming the list at a local address gives an identity whose needs-display count can be read;
    // the target is cleared at the end.
    view.list.SetTarget(&listView, &canvas);
    struct Case {
        const char* name;
        GR_Point2d press;
        bool outline;
    };
    const Case cases[] = {
        {"an anchor", {40, 0}, false},
        {"a handle", {40, 20}, false},
        {"the component", {0, 0}, true},
    };
    for (const Case& c : cases) {
        T()->Reset();
        drawing->Clear();
        SelectLoop();
        SelectAnchor(40, 0);
        POINT press = At(c.press.x, c.press.y);
        if (c.outline) {
            const GR_Point2d edge = (*drawing->GetLayer(0)->Strokes().begin())->GetPath().PointAt(2.5);
            press = At(edge.x, edge.y);
        }
        Down(press);
        // Counters and the drawer are reset after the press so that only the three drag steps are
        // measured.
        TestViewGraphics_Reset();
        view.invalidations = 0;
        drawer->Clear();
        const uint32_t frames = canvas.GetFrameCount();
        const POINT to = Offset(press, 40, 40);
        for (int step = 1; step <= 3; ++step)
            Drag(Offset(press, 10 * step + 10, 10 * step + 10));
        // Each step repaints the overlay once, giving three frames, while neither the list view
        // nor the drawing view is invalidated.
        EXPECT_EQ(canvas.GetFrameCount() - frames, 3u) << c.name << ": one overlay frame per step";
        EXPECT_EQ(TestViewGraphics_NeedsDisplayCount(static_cast<NSViewRef>(static_cast<void*>(&listView))), 0)
            << c.name;
        EXPECT_EQ(view.invalidations, 0) << c.name;
        EXPECT_FALSE(drawer->paths.empty()) << c.name << ": the frames drew the feedback";
        Up(to);
    }
    view.list.SetTarget(nullptr, &canvas);
}

namespace {

// Distinct objects only, so that the cursor returned can be mapped back to its registered id.
class ContourEditingFeedbackCursor : public NSCursor {};

// Cursors with their ids, handed out in order; next is the index of the next one to give.
struct ContourEditingFeedbackRegistry {
    std::vector<std::pair<NSCursorRef, uint32_t>> entries;
    size_t next = 0;
};

// Returns 0 once every entry has been given out; otherwise writes the next cursor and id, advances
// next and returns 1.
int ContourEditingFeedbackNextCursor(NSCursorRef* cursor, uint32_t* id, void* context)
{
    auto* list = static_cast<ContourEditingFeedbackRegistry*>(context);
    if (list->next == list->entries.size())
        return 0;
    *cursor = list->entries[list->next].first;
    *id = list->entries[list->next].second;
    ++list->next;
    return 1;
}

// Releases each cursor it is given when the registry is unloaded.
void ContourEditingFeedbackDropCursor(NSCursorRef cursor, uint32_t, void*) { cursor->release(); }

} // namespace

TEST_F(ContourEditingFeedbackTests, TheCursorNamesWhatLiesUnderThePointerAndTheGestureUnderWay)
{
    ContourEditingFeedbackRegistry registry;
    // Eleven cursors, ids 7039 to 7049 inclusive.
    for (uint32_t id = 7039; id <= 7049; ++id)
        registry.entries.emplace_back(new ContourEditingFeedbackCursor, id);
    CursorRegistry_Load(ContourEditingFeedbackNextCursor, &registry);
    // Maps each cursor back to its id; operator[] on a cursor that was not registered yields 0,
    // the same as no cursor.
    std::map<NSCursorRef, uint32_t> ids;
    for (const auto& [cursor, id] : registry.entries)
        ids[cursor] = id;
    SelectLoop();
    SelectAnchor(40, 0);
    const GR_Point2d edge = (*drawing->GetLayer(0)->Strokes().begin())->GetPath().PointAt(2.5);
    // Modifiers are held only for the query and released right after it.
    const auto cursorAt = [&](POINT p, uint32_t modifiers) {
        Hold(modifiers);
        const NSCursorRef cursor = T()->GetCursor(Context(), &p);
        Hold(0);
        return cursor ? ids[cursor] : 0u;
    };
    struct Case {
        const char* place;
        GR_Point2d at;
        uint32_t modifiers;
        uint32_t cursor;
    };
    // Idle cursors: each place has one cursor without modifiers and another with option, or with
    // control on the outline.
    const Case cases[] = {
        {"anchor", {40, 0}, 0, 7045},          {"anchor", {40, 0}, kNSHostAlt, 7044},
        {"handle", {40, 20}, 0, 7046},         {"handle", {40, 20}, kNSHostAlt, 7041},
        {"outline", edge, 0, 7042},            {"outline", edge, kNSHostCtrl, 7043},
        {"nothing", {0, 0}, 0, 7039},          {"nothing", {0, 0}, kNSHostAlt, 7049},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursorAt(At(c.at.x, c.at.y), c.modifiers), c.cursor) << c.place << " " << c.modifiers;

    // During a gesture the cursor belongs to the gesture, wherever it is.
    struct Gesture {
        const char* name;
        GR_Point2d press;
        uint32_t modifiers;
        bool drag;
        uint32_t cursor;
    };
    // An empty-space press starts a rectangle, or a lasso with option; a press on the selected
    // anchor starts an anchor drag, or with option a handle pull-out, which shows its cursor
    // before any move.
    const Gesture gestures[] = {
        {"rectangle", {0, 0}, 0, true, 7039},
        {"lasso", {0, 0}, kNSHostAlt, true, 7049},
        {"anchor drag", {40, 0}, 0, true, 7040},
        {"handles pulled out", {40, 0}, kNSHostAlt, false, 7040},
    };
    for (const Gesture& g : gestures) {
        Hold(g.modifiers);
        const POINT press = At(g.press.x, g.press.y);
        Down(press);
        if (g.drag)
            Drag(Offset(press, 12, 12));
        // Modifiers are released and the pointer is put over the outline, where the idle cursor
        // would be 7042, so only the gesture under way can account for the expected id.
        Hold(0);
        EXPECT_EQ(cursorAt(At(edge.x, edge.y), 0), g.cursor) << g.name;
        Up(Offset(press, g.drag ? 12 : 0, g.drag ? 12 : 0));
        // Any edit the gesture made is undone, then the tool is reset and the loop and anchor (40,
        // 0) are selected again, so each gesture starts from the same state.
        if (History().GetUndoCount() > 0)
            History().Undo();
        T()->Reset();
        for (GR_Component* comp : drawing->GetLayer(0)->Components())
            T()->SelectComponent(drawing->GetLayer(0), comp, false);
        SelectAnchor(40, 0);
    }
    // Unloads with the drop callback, which releases each cursor it is given.
    CursorRegistry_Unload(ContourEditingFeedbackDropCursor, nullptr);
}
