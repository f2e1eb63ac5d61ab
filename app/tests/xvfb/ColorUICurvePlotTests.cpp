// The curve plot of the property bar's curve tabs and the curve editors: its
// plot area, step choice, nearest-key search and labels, its drawing on real
// windows, and views it cannot divide (hidden, tiny, a one-frame curve).

#include "ColorUI/OnlyView.h"

#include "Curves/CSpline.h"
#include "Curves/SplineEditor.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <cairo.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Axis text of fixed size, so the step tables do not hang on a font.
class FixedFontView : public OnlyView {
public:
    double axisFontSize() const override { return 11; }
    double axisTextWidth(const QString&) const override { return 20; }
};

bool finite(const QTransform& t)
{
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v))
            return false;
    return true;
}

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
    path.clear();
    for (QPointF key : {QPointF(0, 1), QPointF(3, 2), QPointF(7, 5)}) {
        path.moveTo(key);
        path.lineTo(key);
    }
    path.lineTo({7, 5});
    path.lineTo({0, 1});
}

QColor pixelAtViewPoint(const QImage& image, QPointF p)
{
    return image.pixelColor(int(p.x()), image.height() - 1 - int(p.y()));
}

} // namespace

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
        view.setFrameSize(QSize(65 + 500 + 12, 11 + 4 + 300 + 12));
        ASSERT_EQ(view.deviceBBox(), QRectF(65, 15, 500, 300));
        view.setUseAngle(c.angle);
        view.computeTransforms(QRectF(0, 0, 100, 400));
        view.findBestXStep(view.deviceBBox());
        view.findBestYStep(view.deviceBBox());
        EXPECT_EQ(view.step(), QPointF(c.frameStep, c.valueStep)) << "angle " << c.angle;
    }
}

TEST(CurvePlotView, LargeRangesStillFindAStep)
{
    FixedFontView view;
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
    FixedFontView view;
    view.setFrameSize(QSize(600, 200));
    EXPECT_EQ(view.deviceBBox().x(), 65);
    EXPECT_EQ(view.deviceBBox().width(), 523);
    EXPECT_EQ(view.deviceBBox().y(), 15);
    EXPECT_EQ(view.deviceBBox().height(), 200 - 15 - 12);
}

TEST(CurvePlotView, ValueLabelsCarryTheDirectionSuffixes)
{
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
    for (const Case& c : cases) {
        OnlyView view;
        fillSampled(view.worldPath());
        view.updateFunction(QRectF(0, 0, 8, 6));
        view.setStartFrame(10);
        view.setSelection(0, 9);
        view.setSelection(c.frame);
        EXPECT_EQ(view.pointNumber(), c.point) << c.frame;
        EXPECT_EQ(view.selection(), c.selection) << c.frame;
    }
}

TEST(CurvePlotView, SplineKeysAreNumberedByTheirCurveElement)
{
    CSpline spline(0, 0.0, 9, 100.0);
    float frame = 4;
    SplineEditor_addKey(&spline, &frame);
    OnlyView view;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(surface);
    SplineEditor_buildCurvePath(&spline, cr);
    view.worldPath().loadFromCairo(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    ASSERT_EQ(view.worldPath().count(), 3);
    view.updateFunction(QRectF(0, 0, 9, 100));
    view.setSelection(4.3f);
    EXPECT_EQ(view.pointNumber(), 1);
    // Cairo keeps path points to 1/256.
    EXPECT_NEAR(view.selection().y(), SplineEditor_evaluate(&spline, 4), 1.0 / 256);
    view.setSelection(8.8f);
    EXPECT_EQ(view.pointNumber(), 2);
}

TEST(CurvePlotView, AnEmptyPathKeepsTheSelection)
{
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
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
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
