// The curve plot of the property bar's curve tabs and the curve editors: its
// plot area, step choice, nearest-key search and labels, its drawing on real
// windows, and views it cannot divide (hidden, tiny, a one-frame curve).
// Then the editors' interactive view, driven by the mouse and keys inside a
// scroll area, over a real spline.

#include "ColorUI/EditorView.h"
#include "ColorUI/EditorViewController.h"
#include "ColorUI/OnlyView.h"

#include "Curves/CFunctionPoint.h"
#include "Curves/CSpline.h"
#include "Curves/SplineEditor.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Axis text of fixed size, so the step tables do not hang on a font.
class FixedFontView : public OnlyView {
public:
    // Both overrides feed the plot margins and the step search, so a constant 11-point font and a
    // 20-point width for every label let the expected steps and margins below be written as exact
    // numbers.
    double axisFontSize() const override { return 11; }
    double axisTextWidth(const QString&) const override { return 20; }
};

// Returns false as soon as any of the six affine coefficients is NaN or infinite. The
// undividable-view tests use it to check that a zero-sized plot or world leaves no such value in
// the mapping.
bool finite(const QTransform& t)
{
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v))
            return false;
    return true;
}

// Walks every element of the path and every point stored in each element, so a single bad
// coordinate anywhere fails the check.
bool finite(const OnlyViewPath& path)
{
    for (int i = 0; i < path.count(); ++i)
        for (const QPointF& p : path.at(i).points)
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return false;
    return true;
}

// Keys at frames 0, 3 and 7 in the sampled form: a mark per key, then the
// samples.
void fillSampled(OnlyViewPath& path)
{
    // Cleared first, so the path holds only this shape even if the view already had one.
    path.clear();
    // Each key is a moveTo followed by a lineTo to the same point, a zero-length segment that
    // marks the key. That makes six elements for three keys, numbered 0 to 2 as keys but 0 to 5 as
    // elements.
    for (QPointF key : {QPointF(0, 1), QPointF(3, 2), QPointF(7, 5)}) {
        path.moveTo(key);
        path.lineTo(key);
    }
    // After the marks come the samples: from the last key back to the first, giving eight elements
    // in all.
    path.lineTo({7, 5});
    path.lineTo({0, 1});
}

// View points have y up and image rows run down, so the row is flipped. With a 300-row image, view
// y 0 is row 299. Coordinates are truncated, not rounded.
QColor pixelAtViewPoint(const QImage& image, QPointF p)
{
    return image.pixelColor(int(p.x()), image.height() - 1 - int(p.y()));
}

} // namespace

// Worked numbers: 100 frames over 500 points is 5 points a frame, so a step of 10 frames spaces
// labels 50 points apart, room for 20-point labels. 400 values over 300 points is 0.75 points a
// unit, so a step of 50 is 37.5 points. The angle flag changes only the value step, to 60.
TEST(CurvePlotView, StepsFollowTheLabelsAndTheAngleSeries)
{
    struct Case {
        bool angle;
        double frameStep, valueStep;
    };
    // 100 frames on 500 points with 20-point labels; 0 to 400 on 300 points
    // with an 11-point font.
    for (Case c : {Case{true, 10, 60}, Case{false, 10, 50}}) {
        FixedFontView view;
        // The width is a 65-point left margin, a 500-point plot and a 12-point right margin. The
        // height is the 11-point font plus 4, then 300, then 12, so the plot's y is 15.
        view.setFrameSize(QSize(65 + 500 + 12, 11 + 4 + 300 + 12));
        ASSERT_EQ(view.deviceBBox(), QRectF(65, 15, 500, 300));
        view.setUseAngle(c.angle);
        // The transforms are set before the two searches, which are given only the device box.
        view.computeTransforms(QRectF(0, 0, 100, 400));
        view.findBestXStep(view.deviceBBox());
        view.findBestYStep(view.deviceBBox());
        EXPECT_EQ(view.step(), QPointF(c.frameStep, c.valueStep)) << "angle " << c.angle;
    }
}

// 1e6 frames over 500 points: a step of 100000 gives ten labels 50 points apart. 1e6 values over
// 300 points gives 30 points a step. With angles on, the value step stays the same at this range.
TEST(CurvePlotView, LargeRangesStillFindAStep)
{
    FixedFontView view;
    // The same 577 by 327 frame as above, so the plot box is again 500 by 300.
    view.setFrameSize(QSize(577, 327));
    view.computeTransforms(QRectF(0, 0, 1e6, 1e6));
    view.findBestXStep(view.deviceBBox());
    view.findBestYStep(view.deviceBBox());
    EXPECT_EQ(view.step().x(), 100000);
    EXPECT_EQ(view.step().y(), 100000);
    view.setUseAngle(true);
    view.findBestYStep(view.deviceBBox());
    EXPECT_EQ(view.step().y(), 100000);
}

TEST(CurvePlotView, PlotAreaLeavesRoomForTheLabels)
{
    // With a 600 by 200 frame the plot is 600 - 65 - 12 = 523 points wide and 200 - 15 - 12 = 173
    // high. The margins do not scale with the frame.
    FixedFontView view;
    view.setFrameSize(QSize(600, 200));
    EXPECT_EQ(view.deviceBBox().x(), 65);
    EXPECT_EQ(view.deviceBBox().width(), 523);
    EXPECT_EQ(view.deviceBBox().y(), 15);
    EXPECT_EQ(view.deviceBBox().height(), 200 - 15 - 12);
}

TEST(CurvePlotView, ValueLabelsCarryTheDirectionSuffixes)
{
    // Labels end in a space. Without suffixes a negative value keeps its minus sign. With suffixes
    // the sign becomes the suffix instead: 10 reads "10 N ", -10 reads "10 S ", and zero takes
    // neither.
    OnlyView view;
    EXPECT_EQ(view.valueLabel(-10), "-10 ");
    view.setPositiveLabel(" N", " S");
    EXPECT_EQ(view.valueLabel(10), "10 N ");
    EXPECT_EQ(view.valueLabel(-10), "10 S ");
    EXPECT_EQ(view.valueLabel(0), "0 ");
}

TEST(CurvePlotView, SelectionPicksTheNearestKeyOrFrame)
{
    struct Case {
        float frame;
        int point;
        QPointF selection;
    };
    // World x 0 to 8 from frame 10; the previous selection value is 9.
    const Case cases[] = {
        {13.4f, 1, {3, 2}},  // nearer the key than any frame
        {12.5f, 1, {3, 2}},  // as far from the key as from frame 3: the key wins
        {15.0f, -1, {5, 9}}, // a whole frame between keys
        {17.2f, 2, {7, 5}},
        {60.0f, -1, {50, 9}}, // outside the world: the line moves, no key
    };
    // A fresh view for each case, so no selection or key number carries from one case to the next.
    for (const Case& c : cases) {
        OnlyView view;
        fillSampled(view.worldPath());
        // The world box starts at x 0, and with start frame 10 each frame f lies at world x f -
        // 10. For example, 13.4 maps to 3.4 and 60 maps to 50.
        view.updateFunction(QRectF(0, 0, 8, 6));
        view.setStartFrame(10);
        // The two-argument form seeds the previous selection with value 9. Where no key is chosen
        // the result keeps that 9 as its y, as the third and last cases show.
        view.setSelection(0, 9);
        view.setSelection(c.frame);
        EXPECT_EQ(view.pointNumber(), c.point) << c.frame;
        EXPECT_EQ(view.selection(), c.selection) << c.frame;
    }
}

// The spline starts with two keys; adding one at frame 4 makes three. Built through cairo, the
// path is one moveTo and two curveTo elements, and each element ends at a key.
TEST(CurvePlotView, SplineKeysAreNumberedByTheirCurveElement)
{
    CSpline spline(0, 0.0, 9, 100.0);
    float frame = 4;
    SplineEditor_addKey(&spline, &frame);
    OnlyView view;
    // The 4 by 4 surface only provides a cairo context. Cairo does not clip path coordinates to
    // the surface size.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(surface);
    SplineEditor_buildCurvePath(&spline, cr);
    // The path is read from cr before the context is destroyed, since destroying the context
    // discards its path.
    view.worldPath().loadFromCairo(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    ASSERT_EQ(view.worldPath().count(), 3);
    view.updateFunction(QRectF(0, 0, 9, 100));
    // Frame 4.3 lies nearest the key at frame 4, which is the end of element 1. The selection then
    // takes that key's value.
    view.setSelection(4.3f);
    EXPECT_EQ(view.pointNumber(), 1);
    // Cairo keeps path points to 1/256.
    EXPECT_NEAR(view.selection().y(), SplineEditor_evaluate(&spline, 4), 1.0 / 256);
    // Frame 8.8 is nearest the last key, the end of element 2.
    view.setSelection(8.8f);
    EXPECT_EQ(view.pointNumber(), 2);
}

TEST(CurvePlotView, AnEmptyPathKeepsTheSelection)
{
    // With no elements there is nothing to search, so the seeded selection (2, 7) and key number
    // -1 are kept.
    OnlyView view;
    view.setSelection(2, 7);
    view.setSelection(5.0f);
    EXPECT_EQ(view.selection(), QPointF(2, 7));
    EXPECT_EQ(view.pointNumber(), -1);
}

TEST(CurvePlotView, DrawsTheSelectedKeyWhereTheCurveHasIt)
{
    OnlyView view;
    view.setFrameSize(QSize(400, 300));
    fillSampled(view.worldPath());
    view.updateFunction(QRectF(0, 0, 8, 6));
    // The view is shown and exposed, so grab paints through the same path as a real window.
    // Painting also sets the steps, which is why they are positive afterwards.
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Frame 3 is a key, so key 1 becomes selected. It is drawn magenta and the other keys dark
    // red.
    view.setSelection(3.0f);
    const QImage image = view.grab().toImage();
    ASSERT_FALSE(view.needsUpdate());
    EXPECT_GT(view.step().x(), 0);
    EXPECT_GT(view.step().y(), 0);
    const QPointF key = view.worldToDevice().map(QPointF(3, 2));
    EXPECT_EQ(pixelAtViewPoint(image, key), QColor(255, 0, 255));
    const QPointF other = view.worldToDevice().map(QPointF(7, 5));
    EXPECT_EQ(pixelAtViewPoint(image, other), QColor(128, 0, 0));
    // The plot frame is dark grey at the bottom-left of the plot area.
    EXPECT_EQ(pixelAtViewPoint(image, view.deviceBBox().topLeft() + QPointF(0, 5)), QColor(96, 96, 96));
}

TEST(CurvePlotView, TheDelegateColoursKeysByKeyNumber)
{
    // Records every key number the paint asks about, and answers true only for key 2. That key
    // should then be drawn green instead of the usual dark red.
    struct EnforceSecond : OnlyViewDelegate {
        std::vector<int> asked;
        bool shouldEnforceControlPointColorForPoint(int key) override
        {
            asked.push_back(key);
            return key == 2;
        }
    } delegate;
    OnlyView view;
    view.setDelegate(&delegate);
    view.setFrameSize(QSize(400, 300));
    fillSampled(view.worldPath());
    view.updateFunction(QRectF(0, 0, 8, 6));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setSelection(0.0f);
    // Cleared after the selection, so only the questions asked by the grab's paint remain. Showing
    // the view may already have painted once.
    delegate.asked.clear();
    const QImage image = view.grab().toImage();
    // The selected key 0 is not asked; the sampled form's keys are asked by
    // key number, never by element.
    EXPECT_EQ(delegate.asked, (std::vector<int>{1, 2}));
    EXPECT_EQ(pixelAtViewPoint(image, view.worldToDevice().map(QPointF(7, 5))), QColor(0, 128, 0));
    EXPECT_EQ(pixelAtViewPoint(image, view.worldToDevice().map(QPointF(3, 2))), QColor(128, 0, 0));
}

TEST(CurvePlotView, UndividableViewsDrawWithoutSteps)
{
    struct Case {
        const char* name;
        QSize size;
        QRectF world;
        bool shown;
    };
    // Each case leaves the view with no usable plot or world extent: never shown, smaller than its
    // margins, or a zero-sized world on a hidden view.
    const Case cases[] = {
        {"never shown", {400, 300}, {0, 0, 8, 6}, false},
        {"smaller than its margins", {50, 20}, {0, 0, 8, 6}, true},
        {"one frame long and flat, hidden", {400, 300}, {3, 2, 0, 0}, false},
    };
    for (const Case& c : cases) {
        OnlyView view;
        view.setFrameSize(c.size);
        fillSampled(view.worldPath());
        view.updateFunction(c.world);
        if (c.shown) {
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        }
        view.grab(); // draws; a search without a bound never returns
        view.update();
        // The steps stay zero because no division was possible, while the mapping and the device
        // path stay finite.
        EXPECT_EQ(view.step(), QPointF(0, 0)) << c.name;
        EXPECT_TRUE(finite(view.worldToDevice())) << c.name;
        EXPECT_TRUE(finite(view.devicePath())) << c.name;
    }
}

TEST(CurvePlotView, AOneFrameCurveIsPlottedOverOneFrame)
{
    OnlyView view;
    view.setFrameSize(QSize(400, 300));
    fillSampled(view.worldPath());
    // A zero-sized world at frame 3, value 2. The test expects it to be widened to a span of one
    // frame.
    view.updateFunction(QRectF(3, 2, 0, 0));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.grab();
    view.update();
    EXPECT_TRUE(finite(view.worldToDevice()));
    EXPECT_TRUE(finite(view.devicePath()));
    EXPECT_TRUE(std::isfinite(view.step().x()) && std::isfinite(view.step().y()));
    EXPECT_GT(view.step().x(), 0);
    // The frame fills the plot width.
    EXPECT_NEAR(view.worldToDevice().map(QPointF(4, 2)).x() - view.worldToDevice().map(QPointF(3, 2)).x(),
                view.deviceBBox().width(), 1e-6);
}

namespace {

// What the curve editor dialog does with the view's requests, over a real
// spline: every edit changes the curve and rebuilds the view's path. The
// world box keeps its extent while keys move, so the view's scale holds
// during a drag.
class SplineDialog : public EditorViewController {
public:
    // One record per call to moveKeyPointTo. It holds the value set, the milliseconds since the
    // dialog was built, and the view's visible rectangle at that moment. The drag test uses these
    // to check the pacing and the scrolling.
    struct Move {
        float value;
        qint64 ms;
        QRectF visible;
    };

    // The controller is set before the first rebuild. After the rebuild, the world box is forced
    // to 40 frames by 50 values. The clock starts last, so the recorded times count from the end
    // of setup.
    SplineDialog(EditorView& view, CFunctionBase& curve) : m_view(view), m_curve(curve)
    {
        m_view.setController(this);
        m_view.setUseControlPoints(true);
        rebuild();
        m_view.updateFunction(QRectF(0, 0, 40, 50));
        m_clock.start();
    }

    // The path is built on a throwaway cairo context and loaded into the view. Then updateFunction
    // is passed the view's current world box rather than the new path's extent, so edits never
    // rescale the view.
    void rebuild()
    {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
        cairo_t* cr = cairo_create(surface);
        SplineEditor_buildCurvePath(&m_curve, cr);
        m_view.worldPath().loadFromCairo(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        m_view.updateFunction(m_view.worldBBox());
    }

    void onAddPoint(EditorView*) override
    {
        // The new key goes at the selected frame. The frame is passed by address, and whatever
        // value comes back is what the selection moves to, so the view lands on the new key.
        float x = float(m_view.selection().x());
        SplineEditor_addKey(&m_curve, &x);
        rebuild();
        m_view.setSelection(x);
        ++adds;
    }
    void onRemovePoint(EditorView*) override
    {
        // The key removed is the view's current key number. Reselecting the same frame afterwards
        // recomputes the key number against the rebuilt path, which gives -1 where no key remains
        // there.
        SplineEditor_removeKey(&m_curve, m_view.pointNumber());
        rebuild();
        m_view.setSelection(float(m_view.selection().x()));
        ++removes;
    }
    void moveKeyPointTo(float value) override
    {
        SplineEditor_setKeyValue(&m_curve, m_view.pointNumber(), &value);
        // The visible rectangle is recorded before the rebuild, so it is the area the value was
        // computed from.
        moves.push_back({value, m_clock.elapsed(), m_view.visibleViewRect()});
        rebuild();
    }
    void moveControlPoint(int handle, QPointF world, int constraint) override
    {
        // The handle index and the constraint pass through unchanged. Only the world point is
        // narrowed to float.
        SplineEditor_moveHandle(&m_curve, m_view.pointNumber(), handle, float(world.x()), float(world.y()), constraint);
        rebuild();
    }
    QRectF rectForControlPoint(int) override { return {}; }
    // These overrides only count calls, so tests can check how often the view reported an edit or
    // a mouse-up.
    void updateValues() override { ++updates; }
    void onMouseUp() override { ++mouseUps; }
    bool shouldEnforceControlPointColorForPoint(int) override { return false; }

    int adds = 0, removes = 0, updates = 0, mouseUps = 0;
    std::vector<Move> moves;

private:
    EditorView& m_view;
    CFunctionBase& m_curve;
    QElapsedTimer m_clock;
};

// Keys at frames 0, 20 and 40 with values 0, 50 and 0, in a view inside a
// scroll area whose viewport is the whole view, with tool buttons and zoom
// sliders.
struct EditorWindow {
    // The spline is declared first and outlives the dialog, which holds references to it and to
    // the view. Members are destroyed in reverse order, so the dialog goes before the area deletes
    // the view it owns through setWidget.
    CSpline spline{0, 0.0, 40, 0.0};
    QScrollArea area;
    EditorView* view = new EditorView;
    QButtonGroup tools;
    QPushButton edit{"Edit"}, zoom{"Zoom"}, grab{"Grab"};
    QSlider horizontal{Qt::Horizontal}, vertical{Qt::Vertical};
    std::unique_ptr<SplineDialog> dialog;

    EditorWindow()
    {
        // The middle key is added at frame 20 and then given value 50 through its key index, 1.
        float frame = 20, value = 50;
        SplineEditor_addKey(&spline, &frame);
        SplineEditor_setKeyValue(&spline, 1, &value);
        area.setWidget(view);
        // Scroll bars that are always on keep the viewport the same size however large the view
        // grows, so the zoom tests can compare against one fixed size.
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area.resize(440, 340);
        for (QPushButton* b : {&edit, &zoom, &grab})
            b->setCheckable(true);
        // The button ids are the tool values, so the view can map a checked button to its tool.
        tools.addButton(&edit, EditorView::EditTool);
        tools.addButton(&zoom, EditorView::ZoomTool);
        tools.addButton(&grab, EditorView::GrabTool);
        edit.setChecked(true);
        for (QSlider* s : {&horizontal, &vertical})
            s->setRange(0, 100);
        view->setTools(&tools);
        view->setZoomers(&horizontal, &vertical);
        area.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
        // The frame is sized only after the window is exposed, when the viewport has its final
        // size. The dialog comes last, because its first rebuild maps the path through that frame.
        view->setFrameSize(area.viewport()->size());
        dialog = std::make_unique<SplineDialog>(*view, spline);
    }

    // The widget point of a device point (view points, y up), to the pixel.
    QPoint at(QPointF device) const
    {
        // Device y counts up from the view's bottom, widget y down from its top. With a 300-high
        // view, device y 100.4 becomes widget y 200 after rounding.
        return QPoint(int(std::lround(device.x())), int(std::lround(view->height() - device.y())));
    }
    // For a curve element, points 0 and 1 are its two handles and point 2 its end, the key.
    QPointF device(int element, int control) const { return view->devicePath().at(element).points[control]; }
    QPointF keyAt(int element) const { return view->devicePath().at(element).endPoint(); }
    int keyCount() { return SplineEditor_getKeyCount(&spline); }
};

bool finiteTransform(const QTransform& t)
{
    // Checks the same six coefficients as finite above.
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

TEST(CurveEditorView, PicksOnlyTheSelectedKeysOwnHandles)
{
    struct Case {
        const char* name;
        int selected;         // key selected before the click, -1 none
        int element, control; // where the click lands: a control (0, 1) or the end point (2)
        EditorView::PointType type;
        int point, handle;
    };
    // Element 1's handle 0 is key 0's outgoing handle and its handle 1 is key 1's incoming one.
    // Element 2 likewise joins keys 1 and 2. A handle counts only when it belongs to the selected
    // key; otherwise the press picks a frame of the curve.
    const Case cases[] = {
        {"key 0: its outgoing handle", 0, 1, 0, EditorView::HandlePoint, 0, 0},
        {"last key: its incoming handle", 2, 2, 1, EditorView::HandlePoint, 2, 1},
        {"middle key: its incoming handle", 1, 1, 1, EditorView::HandlePoint, 1, 1},
        {"middle key: its outgoing handle", 1, 2, 0, EditorView::HandlePoint, 1, 0},
        {"key 0: the next key's incoming handle is no handle of its", 0, 1, 1, EditorView::FramePoint, -1, -1},
        {"last key: the previous key's outgoing handle is no handle of its", 2, 2, 0, EditorView::FramePoint, -1, -1},
        {"no key: a key", -1, 1, 2, EditorView::KeyPoint, 1, -1},
        {"no key: a handle is a frame of the curve", -1, 1, 0, EditorView::FramePoint, -1, -1},
    };
    for (const Case& c : cases) {
        EditorWindow w;
        ASSERT_EQ(w.view->devicePath().count(), 3);
        // Sets the selection state directly, so the press is judged against the case's key rather
        // than a previous click.
        w.view->setPointNumber(c.selected);
        QTest::mousePress(w.view, Qt::LeftButton, {}, w.at(w.device(c.element, c.control)));
        EXPECT_EQ(w.view->pointType(), c.type) << c.name;
        EXPECT_EQ(w.view->pointNumber(), c.point) << c.name;
        EXPECT_EQ(w.view->controlPointNumber(), c.handle) << c.name;
        // After release, a picked key or handle is cleared, but a picked frame stays.
        QTest::mouseRelease(w.view, Qt::LeftButton, {}, w.at(w.device(c.element, c.control)));
        EXPECT_EQ(w.view->pointType(), c.type == EditorView::FramePoint ? EditorView::FramePoint : EditorView::NoPoint)
            << c.name;
    }
}

TEST(CurveEditorView, AKeyIsHitUpToItsRadius)
{
    EditorWindow w;
    w.view->setPointNumber(-1);
    const QPointF key = w.keyAt(1);
    // 4 points off the key's centre still picks the key, while 4.01 points off picks a frame. The
    // radius limit is inclusive.
    w.view->pickFunction(key + QPointF(4, 0));
    EXPECT_EQ(w.view->pointType(), EditorView::KeyPoint);
    EXPECT_EQ(w.view->pointNumber(), 1);
    w.view->setPointNumber(-1);
    w.view->pickFunction(key + QPointF(0, 4.01));
    EXPECT_EQ(w.view->pointType(), EditorView::FramePoint);
}

TEST(CurveEditorView, AKeyDraggedFarBelowChangesOnlyItsValueATenthBelowAndScrollsOnTicks)
{
    EditorWindow w;
    const QSize port = w.area.viewport()->size();
    // The view is four viewports tall and scrolled to its top, so a drag below the viewport has
    // room to scroll down.
    w.view->setFrameSize(QSize(port.width(), port.height() * 4));
    w.area.verticalScrollBar()->setValue(0);
    const double frameBefore = w.spline.GetPoints()[1]->GetX();
    QTest::mousePress(w.view, Qt::LeftButton, {}, w.at(w.keyAt(1)));
    ASSERT_EQ(w.view->pointType(), EditorView::KeyPoint);
    ASSERT_EQ(w.view->pointNumber(), 1);
    // Cleared after the press, so only moves made while the mouse is held far below are counted.
    w.dialog->moves.clear();
    // Far below the visible area, and the mouse stays there: only the
    // periodic events move the key. The release comes from a timer, as the
    // drag's loop holds the mouse until then.
    // It comes once three steps were taken (at most ten seconds: a loaded
    // machine delivers the periodic events late).
    const QPoint below(w.at(w.keyAt(1)).x(), port.height() + 200);
    QElapsedTimer held;
    held.start();
    QTimer release;
    release.setInterval(10);
    // Polled every 10 ms inside the drag's loop. It releases the mouse once three moves are
    // recorded, or after ten seconds.
    QObject::connect(&release, &QTimer::timeout, [&] {
        if (w.dialog->moves.size() < 3 && held.elapsed() < 10000)
            return;
        release.stop();
        QTest::mouseRelease(w.view, Qt::LeftButton, {}, below);
    });
    release.start();
    // The move starts the drag, which only returns when the timer releases the button. The short
    // wait lets the release's events finish.
    QTest::mouseMove(w.view, below);
    QTest::qWait(50);

    EXPECT_EQ(w.dialog->mouseUps, 1);
    // A step per quarter second, not one per pass of the loop.
    ASSERT_GE(w.dialog->moves.size(), 2u);
    EXPECT_LE(w.dialog->moves.size(), 6u);
    for (size_t i = 0; i < w.dialog->moves.size(); ++i) {
        const SplineDialog::Move& m = w.dialog->moves[i];
        const double y = w.view->worldToDevice().map(QPointF(20, m.value)).y();
        // Each tick puts the key's device y a tenth of the visible height beyond the visible top,
        // recomputed from the area visible at that tick.
        EXPECT_NEAR(y, m.visible.top() - 0.1 * m.visible.height(), 0.01) << "tick " << i;
        if (i > 0) {
            EXPECT_GE(m.ms - w.dialog->moves[i - 1].ms, 100) << "tick " << i;
            // Ticks are at least 100 ms apart, and each one finds the visible area moved further
            // along than the last, so the view scrolls once per tick.
            EXPECT_LT(m.visible.top(), w.dialog->moves[i - 1].visible.top()) << "tick " << i;
        }
    }
    EXPECT_GT(w.area.verticalScrollBar()->value(), 0);
    // Only the value changed: the key keeps its frame, and no key was added or removed.
    EXPECT_EQ(w.spline.GetPoints()[1]->GetX(), frameBefore);
    EXPECT_EQ(w.keyCount(), 3);
}

TEST(CurveEditorView, ShiftClickBetweenKeysAddsAKeyWithoutChangingTheCurve)
{
    struct Case {
        const char* name;
        QPointF world; // where the click lands
        int keys;      // keys afterwards
    };
    // World (10, 5) lies on a whole frame between keys, so a key is added there. At 20.4 the key
    // at 20 is nearer than any frame, so that key is picked and none is added.
    const Case cases[] = {
        {"on a whole frame between keys", {10, 5}, 4},
        {"nearer to a key than to any frame", {20.4, 20}, 3},
    };
    for (const Case& c : cases) {
        EditorWindow w;
        w.view->setPointNumber(-1);
        std::vector<float> before;
        // The curve is sampled every half frame, 81 samples, before the click, so the new key can
        // be shown to leave the shape as it was.
        for (float f = 0; f <= 40; f += 0.5f)
            before.push_back(SplineEditor_evaluate(&w.spline, f));
        QTest::mouseClick(w.view, Qt::LeftButton, Qt::ShiftModifier, w.at(w.view->worldToDevice().map(c.world)));
        EXPECT_EQ(w.keyCount(), c.keys) << c.name;
        size_t i = 0;
        for (float f = 0; f <= 40; f += 0.5f, ++i)
            // Keys keep single precision: hundredths of a pixel here.
            EXPECT_NEAR(SplineEditor_evaluate(&w.spline, f), before[i], 5e-3) << c.name << " at " << f;
        if (c.keys == 4) {
            // The new key at frame 10 falls between keys 0 and 1, so it becomes key 1.
            EXPECT_EQ(w.view->pointNumber(), 1) << c.name;
            EXPECT_EQ(w.view->selection().x(), 10) << c.name;
        }
    }
}

TEST(CurveEditorView, CtrlClickRemovesNeitherTheFirstNorTheLastKey)
{
    struct Case {
        const char* name;
        int element;
        int keys;
    };
    // The first and last keys survive a Control-click. Only the middle key is removed, leaving
    // two.
    const Case cases[] = {{"first", 0, 3}, {"last", 2, 3}, {"middle", 1, 2}};
    for (const Case& c : cases) {
        EditorWindow w;
        w.view->setPointNumber(-1);
        // The frame is read from the world path before the click, because removing a key changes
        // the path.
        const float frame = float(w.view->worldPath().at(c.element).endPoint().x());
        QTest::mouseClick(w.view, Qt::LeftButton, Qt::ControlModifier, w.at(w.keyAt(c.element)));
        EXPECT_EQ(w.keyCount(), c.keys) << c.name;
        // The selection stays on the frame.
        EXPECT_NEAR(w.view->selection().x(), frame, 1.0 / 256) << c.name;
        if (c.keys == 2)
            EXPECT_EQ(w.view->pointNumber(), -1) << c.name;
    }
}

TEST(CurveEditorView, SlidersAtTheirEndKeepTheFrameWithinBounds)
{
    EditorWindow w;
    const QSize port = w.area.viewport()->size();
    // The slider range is 0 to 100. At 100 the frame is clamped to the view's maximum size but
    // never made smaller than the viewport.
    w.horizontal.setValue(100);
    EXPECT_LE(w.view->width(), EditorView::kMaxFrameWidth);
    EXPECT_GE(w.view->width(), port.width());
    w.vertical.setValue(100);
    EXPECT_LE(w.view->height(), EditorView::kMaxFrameHeight);
    EXPECT_GE(w.view->height(), port.height());
    w.view->update();
    EXPECT_TRUE(finiteTransform(w.view->worldToDevice()));
    EXPECT_GT(w.view->step().x(), 0);
    // The sliders show the scale the frame really has.
    EXPECT_EQ(w.horizontal.value(), int(std::lround(EditorView::mapScale(double(port.width()) / w.view->width()))));
    // Back at 0 the whole curve is visible again.
    w.horizontal.setValue(0);
    w.vertical.setValue(0);
    EXPECT_EQ(w.view->size(), port);
}

TEST(CurveEditorView, ZoomIsBoundedAndFitShowsTheWholeCurveWithTheEditTool)
{
    EditorWindow w;
    const QSize port = w.area.viewport()->size();
    EXPECT_FALSE(w.grab.isEnabled());
    // Alt-click with the zoom tool when everything is visible changes nothing.
    w.zoom.click();
    ASSERT_EQ(w.view->tool(), EditorView::ZoomTool);
    // The zoom tool with Alt is clicked while the whole curve is visible, and the size must stay
    // at the viewport.
    QTest::mouseClick(w.view, Qt::LeftButton, Qt::AltModifier, QPoint(200, 150));
    EXPECT_EQ(w.view->size(), port);
    // A one-point rectangle zooms as far as allowed, no further.
    w.view->zoomToRect(QRectF(100, 100, 0.001, 0.001));
    EXPECT_EQ(w.view->size(), QSize(40000, 30000));
    EXPECT_TRUE(w.grab.isEnabled());
    w.grab.click();
    ASSERT_EQ(w.view->tool(), EditorView::GrabTool);
    // Fitting restores the viewport size and switches back to the edit tool. The grab tool is
    // disabled again because everything is visible.
    w.view->centerFunction();
    EXPECT_EQ(w.view->size(), port);
    EXPECT_EQ(w.view->tool(), EditorView::EditTool);
    EXPECT_TRUE(w.edit.isChecked());
    EXPECT_FALSE(w.grab.isEnabled());
    // Every key and handle lies inside the plot.
    const QRectF plot = w.view->deviceBBox().adjusted(-0.01, -0.01, 0.01, 0.01);
    for (int i = 0; i < w.view->devicePath().count(); ++i) {
        const OnlyViewPath::Element& e = w.view->devicePath().at(i);
        // Curve elements hold two handles and a key, other elements only their first point. The
        // plot box is widened by a hundredth of a point to allow for rounding.
        for (int k = 0; k < (e.kind == OnlyViewPath::CurveTo ? 3 : 1); ++k)
            EXPECT_TRUE(plot.contains(e.points[k])) << i << " " << k;
    }
}

TEST(CurveEditorView, CursorsFollowTheToolAndTheModifiers)
{
    EditorWindow w;
    struct Case {
        EditorView::Tool tool;
        Qt::KeyboardModifiers modifiers;
        int cursor;
    };
    const Case cases[] = {
        {EditorView::EditTool, Qt::NoModifier, 0},
        {EditorView::EditTool, Qt::ShiftModifier, 5027},
        {EditorView::EditTool, Qt::ControlModifier | Qt::ShiftModifier, 5028},
        {EditorView::ZoomTool, Qt::NoModifier, 5031},
        {EditorView::ZoomTool, Qt::AltModifier, 5160},
        {EditorView::GrabTool, Qt::NoModifier, 5030},
    };
    // The same view is reused, but each case sets both the tool and the modifiers, so no case
    // depends on the previous one.
    for (const Case& c : cases) {
        w.view->chooseTool(c.tool);
        w.view->updateSelectionModifier(c.modifiers);
        EXPECT_EQ(w.view->cursorId(), c.cursor) << c.tool << " " << c.modifiers;
    }
    // A key press changes the modifiers as the keys go down and up.
    w.view->chooseTool(EditorView::EditTool);
    w.view->updateSelectionModifier(Qt::NoModifier);
    w.view->setFocus();
    QTest::keyPress(w.view, Qt::Key_Shift);
    EXPECT_EQ(w.view->selectionModifier(), EditorView::AddModifier);
    QTest::keyRelease(w.view, Qt::Key_Shift);
    EXPECT_EQ(w.view->selectionModifier(), EditorView::NoModifier);
    // After the Shift release, the viewport's cursor is the plain arrow again.
    EXPECT_EQ(w.area.viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(CurveEditorView, ArrowKeysStepTheSelectionByAFrame)
{
    EditorWindow w;
    // Frame 18 is not a key, so one step right gives frame 19, and a second reaches the key at 20,
    // key 1.
    w.view->setSelection(18.0f);
    ASSERT_EQ(w.view->pointNumber(), -1);
    w.view->setFocus();
    QTest::keyClick(w.view, Qt::Key_Right);
    EXPECT_EQ(w.view->selection().x(), 19);
    QTest::keyClick(w.view, Qt::Key_Right);
    EXPECT_EQ(w.view->pointNumber(), 1);
    // Keypad delete removes the selected middle key; keypad 0 adds it back.
    QTest::keyClick(w.view, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(w.keyCount(), 2);
    // Keypad 0 adds a key at the still-selected frame 20, and the view selects it as key 1 again.
    QTest::keyClick(w.view, Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(w.keyCount(), 3);
    EXPECT_EQ(w.view->pointNumber(), 1);
}

TEST(CurveEditorView, ARubberBandZoomsOntoItsRectangleAndGrabScrollsWithTheMouse)
{
    EditorWindow w;
    const QSize port = w.area.viewport()->size();
    w.zoom.click();
    // The band runs from (100, 100) to (200, 150), 100 by 50 widget points. The move in between
    // checks that the band follows the mouse.
    QTest::mousePress(w.view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(w.view, QPoint(150, 130));
    QTest::mouseMove(w.view, QPoint(200, 150));
    // The band is framed in grey over the picture taken at mouse-down.
    const QImage band = w.view->grab().toImage();
    EXPECT_EQ(band.pixelColor(150, 100), QColor(128, 128, 128));
    EXPECT_EQ(band.pixelColor(100, 125), QColor(128, 128, 128));
    QTest::mouseRelease(w.view, Qt::LeftButton, {}, QPoint(200, 150));
    // Releasing zooms so the band fills the viewport. Width scales by viewport width over 100 and
    // height by viewport height over 50. The scroll bars then put the band's corner, (100, 100)
    // times those scales, at the viewport's corner.
    const double scaleX = port.width() / 100.0, scaleY = port.height() / 50.0;
    EXPECT_NEAR(w.view->width(), port.width() * scaleX, 1);
    EXPECT_NEAR(w.view->height(), port.height() * scaleY, 1);
    // The band's corner is the visible area's corner.
    EXPECT_NEAR(w.area.horizontalScrollBar()->value(), 100 * scaleX, 2);
    EXPECT_NEAR(w.area.verticalScrollBar()->value(), 100 * scaleY, 2);

    w.grab.click();
    ASSERT_EQ(w.view->tool(), EditorView::GrabTool);
    const int x = w.area.horizontalScrollBar()->value(), y = w.area.verticalScrollBar()->value();
    // The press point is mapped from the scroll area into the view, so it is the same screen spot
    // after the zoom has scrolled the view.
    const QPoint from = w.view->mapFrom(&w.area, QPoint(200, 150));
    QTest::mousePress(w.view, Qt::LeftButton, {}, from);
    EXPECT_EQ(w.view->cursorId(), EditorView::kGrabbingCursor);
    QTest::mouseMove(w.view, from + QPoint(-30, -20));
    // Moving the mouse 30 left and 20 up scrolls by +30 and +20, so the content follows the hand.
    EXPECT_EQ(w.area.horizontalScrollBar()->value(), x + 30);
    EXPECT_EQ(w.area.verticalScrollBar()->value(), y + 20);
    QTest::mouseRelease(w.view, Qt::LeftButton, {}, from + QPoint(-30, -20));
    EXPECT_EQ(w.view->cursorId(), EditorView::kGrabCursor);
}

TEST(CurveEditorView, RulerTicksFadeOutPastTheVisibleArea)
{
    EditorWindow w;
    w.view->setRulerFades(73, 15);
    // A tick spacing over 15 device points puts neighbouring ticks on opposite sides of the
    // 15-point fade.
    w.horizontal.setValue(75); // four times as wide
    const double step = w.view->step().x();
    ASSERT_GT(step, 0);
    ASSERT_GT(step * w.view->worldToDevice().m11(), 15);
    // Scroll so that a tick stands 7 points right of the visible area.
    auto tickX = [&](int k) { return std::floor(w.view->worldToDevice().map(QPointF(k * step, 0)).x() + 0.5); };
    const int width = int(w.view->visibleViewRect().width());
    int k = 1;
    // Finds the first tick at least 20 points past the visible width, so that scrolling can place
    // it exactly 7 points beyond the right edge.
    while (tickX(k) < width + 20)
        ++k;
    const double tick = tickX(k);
    w.area.horizontalScrollBar()->setValue(int(tick) - 7 - width);
    const QRectF visible = w.view->visibleViewRect();
    ASSERT_EQ(visible.right(), tick - 7);

    // The ruler's own picture, y down, its edge line at the bottom.
    const int height = 8 + 14;
    // Wide enough to reach the next tick plus 10 points. Cairo's ARGB32 format and Qt's
    // premultiplied ARGB32 share one pixel layout, so cairo draws straight into the image's bytes.
    QImage ruler(int(tickX(k + 1) - visible.x()) + 10, height, QImage::Format_ARGB32_Premultiplied);
    ruler.fill(Qt::transparent);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(ruler.bits(), CAIRO_FORMAT_ARGB32, ruler.width(),
                                                                   ruler.height(), int(ruler.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    // The rectangle's y is the image height, so the axis edge sits at the bottom. visible.x is
    // passed as the origin, so image column 0 is the visible area's left edge.
    w.view->drawXAxis(cr, QRectF(visible.x(), height, visible.width(), visible.height()), false, visible.x());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    auto alphaAt = [&](double deviceX) { return ruler.pixelColor(int(deviceX - visible.x()), height - 2).alpha(); };
    EXPECT_EQ(alphaAt(tickX(k - 1)), 255) << "inside";
    // Inside the visible area ticks are opaque. A tick 7 points into a 15-point fade keeps 8/15 of
    // full alpha, 255 * 8 / 15 = 136. The next tick, past the fade, is transparent.
    EXPECT_NEAR(alphaAt(tick), 255 * 8 / 15, 2) << "7 points past the edge of a 15-point fade";
    EXPECT_EQ(alphaAt(tickX(k + 1)), 0) << "past the fade";
}
