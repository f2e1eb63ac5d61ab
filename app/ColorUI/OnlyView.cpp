/*
 * Draws a key-framed curve with cairo into an off-screen image: labelled axis ticks, a frame
 * around the plot, the curve, its keys, and the selected key with its handles. The world path
 * (frames against stored values) is scaled by the unit factor and mapped into the device box, the
 * plot area inside fixed margins, through the transform that update() builds; device y grows
 * upwards, and paintExposed flips cairo to match. drawRect calls update() whenever a change has
 * set the needs-update flag, so the transforms, device path and tick steps are rebuilt before they
 * are drawn. Tick steps are chosen so that labels neither crowd together nor pass about a dozen
 * per axis.
 */
#include "ColorUI/OnlyView.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const char* const kAxisFontFamily = "Sans";
const double kAxisFontPoints = 11; // the platform's small system font size
const double kLeftMargin = 65;
const double kOuterMargin = 12;

// One context for text measurement, kept for the program's life as the
// axis font is.
cairo_t* measuringContext()
{
    // Built once, on first use; the surface is released straight away because the context holds
    // its own reference to it.
    static cairo_t* cr = [] {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* context = cairo_create(surface);
        cairo_surface_destroy(surface);
        return context;
    }();
    return cr;
}

void selectAxisFont(cairo_t* cr)
{
    cairo_select_font_face(cr, kAxisFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kAxisFontPoints);
}

void setColor(cairo_t* cr, const QColor& c)
{
    cairo_set_source_rgba(cr, c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

// The first candidate at least `minimum` and above `gap`, or 0 when the
// range cannot be divided (empty, hidden or non-finite): an unbounded
// search would never end there.
template <typename Next>
double firstFittingStep(double range, double minimum, double gap, double first, Next next)
{
    if (!std::isfinite(range) || range <= 0 || !std::isfinite(minimum) || !std::isfinite(gap))
        return 0;
    int index = 0;
    // The search stops past 1e30 or at a non-finite step, so a huge minimum gives 0 instead of
    // spinning.
    for (double s = first; std::isfinite(s) && s < 1e30; s = next(s, ++index)) {
        if (s >= minimum && s > gap)
            return s;
    }
    return 0;
}

// 1, 2, 5, 10, then times 2.5, 2, 2 over and over.
double nextPlainStep(double s, int index)
{
    // The index counts calls starting from 1: from 1, indices 1, 2 and 3 give 2, 5 and 10, and
    // then indices 4 to 7 give 25, 50, 100 and 250.
    if (index <= 3)
        return s * (index == 2 ? 2.5 : 2);
    return s * ((index - 4) % 3 == 0 ? 2.5 : 2);
}

double nextAngleStep(double, int index)
{
    // The step passed in is ignored: indices 1 to 9 read the table (2 up to 360), and beyond that
    // the value restarts at 1000 and replays the plain cycle, so index 10 gives 1000, 11 gives
    // 2500 and 12 gives 5000.
    static const double series[] = {1, 2, 5, 10, 15, 30, 60, 90, 180, 360};
    if (index < 10)
        return series[index];
    double s = 1000;
    for (int i = 10; i < index; ++i)
        s = nextPlainStep(s, i - 10 + 4);
    return s;
}

bool usable(QRectF r)
{
    // Rejects NaN or infinite coordinates and empty or inverted rectangles, so the transforms and
    // step searches only get sizes they can divide by.
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height())
        && r.width() > 0 && r.height() > 0;
}

} // namespace

OnlyView::OnlyView(QWidget* parent)
    : QWidget(parent)
{
    // Sizes the plot area from the widget's initial size, before any resize event arrives.
    updateDeviceBox();
}

OnlyView::~OnlyView() = default;

QColor OnlyView::colorWithCOLORREF(quint32 value)
{
    // Red comes from the lowest byte and alpha from the highest, so 0x80402010 gives red 0x10,
    // green 0x20, blue 0x40 and alpha 0x80.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF), int((value >> 24) & 0xFF));
}

QColor OnlyView::colorWithCOLORREF(quint32 value, float alpha)
{
    QColor c = colorWithCOLORREF(value);
    c.setAlphaF(alpha);
    return c;
}

QColor OnlyView::viewColor(const char* key)
{
    struct Entry {
        const char* key;
        quint32 value;
    };
    static const Entry entries[] = {
        {"FCT_EDIT_BG_COLOR", 0xFFE0FFFF},          {"FCT_EDIT_FRAME_COLOR", 0xFF000000},
        {"FCT_EDIT_GRID_LIGHT_COLOR", 0xFFC0C0C0},  {"FCT_EDIT_GRID_DARK_COLOR", 0xFF606060},
        {"FCT_EDIT_INDICATOR_COLOR", 0xFFC00000},   {"FCT_EDIT_CURVE_COLOR", 0xFF00C000},
        {"FCT_EDIT_KEYPOINT_COLOR", 0xFF000080},    {"FCT_EDIT_KEYPOINT_SELECTED_COLOR", 0xFFFF00FF},
        {"FCT_EDIT_CONTROL_POINT_COLOR", 0xFF008000},
    };
    // Keys are matched by string content, not by pointer; an unknown key falls through to black.
    for (const Entry& e : entries) {
        if (std::strcmp(e.key, key) != 0)
            continue;
        QColor c = colorWithCOLORREF(e.value);
        // int() truncates, so a channel of 192 becomes 115.
        if (std::strcmp(key, "FCT_EDIT_CURVE_COLOR") == 0) // darkened 40 % toward black
            c = QColor(int(c.red() * 0.6), int(c.green() * 0.6), int(c.blue() * 0.6), c.alpha());
        return c;
    }
    return Qt::black;
}

void OnlyView::updateFunction(QRectF worldBox)
{
    m_worldBBox = worldBox;
    // Only records the box and schedules a repaint; the transforms are rebuilt by update() at the
    // next draw.
    setNeedsUpdate(true);
}

void OnlyView::setUseControlPoints(bool flag)
{
    m_useControlPoints = flag;
    // QWidget::update is named explicitly because this class's own update() rebuilds the geometry
    // instead of scheduling a paint.
    QWidget::update();
}

void OnlyView::setPositiveLabel(const QString& positive, const QString& negative)
{
    m_posLabel = positive;
    m_negLabel = negative;
}

void OnlyView::setNeedsUpdate(bool flag)
{
    m_needsUpdate = flag;
    if (flag)
        QWidget::update();
}

void OnlyView::setFrameSize(QSize size)
{
    // The device box follows the new size at once; scales and steps wait for the next draw.
    resize(size);
    updateDeviceBox();
    setNeedsUpdate(true);
}

void OnlyView::setSelection(float frame)
{
    // The key number is cleared first, so a frame with no key nearby ends with no key selected;
    // the frame is made relative to the start frame.
    m_pointNumber = -1;
    findNearestKeyOrFramePoint(frame - m_startFrame);
    QSizeF p = pointSize();
    // The repaint covers the plot area grown by one point size on each side, turned from y-up view
    // points into Qt's y-down widget rectangle.
    QRectF dirty = m_deviceBBox.adjusted(-p.width(), -p.height(), p.width(), p.height());
    QWidget::update(QRectF(dirty.x(), height() - dirty.bottom(), dirty.width(), dirty.height()).toAlignedRect());
}

double OnlyView::axisFontSize() const
{
    // The font is selected again on each call so the result never depends on what the shared
    // context held before; ascent plus descent is rounded up to whole points.
    cairo_t* cr = measuringContext();
    selectAxisFont(cr);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    return std::ceil(extents.ascent + extents.descent);
}

double OnlyView::axisTextWidth(const QString& text) const
{
    cairo_t* cr = measuringContext();
    selectAxisFont(cr);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.toUtf8().constData(), &extents);
    // x_advance is the pen's movement, so trailing spaces count towards the width.
    return extents.x_advance;
}

QRectF OnlyView::visibleViewRect() const
{
    // Flips Qt's y-down region into y-up view points: a fully visible 200×100 widget gives (0, 0,
    // 200, 100), and its top half alone gives (0, 50, 200, 50).
    QRect r = visibleRegion().boundingRect();
    if (r.isEmpty())
        return {};
    return QRectF(r.x(), height() - (r.y() + r.height()), r.width(), r.height());
}

void OnlyView::updateDeviceBox()
{
    // The bottom margin holds one line of labels plus a tick, the left margin is 65, and the top
    // and right are 12; a 300×200 view with h 13 and t 8 gets the box (65, 21, 223, 167).
    double h = axisFontSize();
    double t = axisTickSize();
    // A view smaller than its margins has an empty plot area, never a
    // negative one.
    m_deviceBBox = QRectF(kLeftMargin, h + t, std::max(0.0, width() - kLeftMargin - kOuterMargin),
                          std::max(0.0, height() - h - t - kOuterMargin));
}

void OnlyView::computeTransforms(QRectF world)
{
    // An unusable world or box resets both transforms to identity instead of dividing by zero or
    // spreading NaN.
    if (!usable(world) || !usable(m_deviceBBox)) {
        m_WtoD = QTransform();
        m_DtoW = QTransform();
        return;
    }
    double sx = m_deviceBBox.width() / world.width();
    double sy = m_deviceBBox.height() / world.height();
    // Qt applies the factors left to right: move the world's corner to zero, scale, then move to
    // the box's corner; world x 0..100 onto a 223-wide box at 65 sends x 50 to 65 + 50 × 2.23 =
    // 176.5.
    m_WtoD = QTransform::fromTranslate(-world.x(), -world.y()) * QTransform::fromScale(sx, sy)
        * QTransform::fromTranslate(m_deviceBBox.x(), m_deviceBBox.y());
    bool invertible = false;
    m_DtoW = m_WtoD.inverted(&invertible);
}

void OnlyView::updateDevicePath()
{
    // Stored values are scaled by the unit factor before the world-to-device map, matching the
    // world box that update() scaled in the same way.
    m_devicePath = m_worldPath.mapped(QTransform::fromScale(1, m_unitFactor) * m_WtoD);
}

void OnlyView::update()
{
    // The order matters: the box first, then the transforms built from it, then the device path
    // mapped through them, then the steps measured through the inverse.
    updateDeviceBox();
    QRectF world = m_worldBBox;
    // A curve one frame long (or a flat one) still gets a frame (a unit) of
    // room, so the transforms never divide by zero.
    if (!(world.width() > 0))
        world.setWidth(1);
    if (!(world.height() > 0)) {
        world.setY(world.y() - 0.5);
        world.setHeight(1);
    }
    // Both edges in the shown unit (setY would move the top edge alone).
    world = QRectF(world.x(), world.y() * m_unitFactor, world.width(), world.height() * m_unitFactor).normalized();
    computeTransforms(world);
    updateDevicePath();
    // Steps are sized for the part of the plot that is on screen, so a zoomed view inside a scroll
    // area spaces ticks for what can be seen; with nothing visible the steps are 0 and no ticks or
    // grid lines are drawn.
    QRectF visible = m_deviceBBox.intersected(visibleViewRect());
    if (usable(visible) && usable(m_deviceBBox)) {
        findBestXStep(visible);
        findBestYStep(visible);
    } else {
        m_step = QPointF(0, 0);
    }
    m_needsUpdate = false;
}

void OnlyView::findBestXStep(QRectF r)
{
    double x0 = m_DtoW.map(QPointF(r.left(), r.top())).x();
    double x1 = m_DtoW.map(QPointF(r.right(), r.bottom())).x();
    // Labels are 1-based frames offset by the start frame; with 500 frames over 250 points and
    // 25-point labels, the gap is 35 × 2 = 70 and the minimum is floor(500 / 11) = 45, so the
    // chosen step is 100.
    QString first = QString::asprintf("%.f", std::floor(x0 + m_startFrame + 1));
    QString last = QString::asprintf("%.f", std::ceil(x1 + m_startFrame + 1));
    double labelWidth = std::max(axisTextWidth(first), axisTextWidth(last));
    double range = x1 - x0;
    double minimum = std::floor(range / 11);
    double gap = r.width() > 0 ? (labelWidth + 10) * range / r.width() : NAN;
    m_step.setX(firstFittingStep(range, minimum, gap, 1, nextPlainStep));
}

void OnlyView::findBestYStep(QRectF r)
{
    double y0 = m_DtoW.map(QPointF(r.left(), r.top())).y();
    double y1 = m_DtoW.map(QPointF(r.right(), r.bottom())).y();
    double range = y1 - y0;
    // Allows about a dozen ticks at most, each needing the label height plus 5 points of room.
    double minimum = std::floor(range / 12);
    double gap = r.height() > 0 ? (axisFontSize() + 5) * range / r.height() : NAN;
    m_step.setY(m_useAngle ? firstFittingStep(range, minimum, gap, 1, nextAngleStep)
                           : firstFittingStep(range, minimum, gap, 1, nextPlainStep));
}

void OnlyView::findNearestKeyOrFramePoint(float x)
{
    if (m_worldPath.isEmpty())
        return;
    // Snaps to the nearest whole frame first; outside the world box that frame is kept on its own
    // and the selection's y is left unchanged.
    m_selection.setX(std::floor(x + 0.5));
    if (x < m_worldBBox.x() || x > m_worldBBox.x() + m_worldBBox.width())
        return;
    // A key replaces the rounded frame when it is no farther from x: at x 3.4 the frame 3 is 0.4
    // away, so a key at 3.7 (0.3 away) wins; on ties the later key wins, and the scan stops at the
    // first key at or past x, which relies on the path running left to right.
    double best = std::fabs(x - m_selection.x());
    for (int i = 0; i < m_worldPath.count(); ++i) {
        const OnlyViewPath::Element& e = m_worldPath.at(i);
        int number;
        if (e.kind == OnlyViewPath::MoveTo)
            number = i / 2;
        else if (e.kind == OnlyViewPath::CurveTo)
            number = i;
        else
            continue;
        QPointF candidate = e.endPoint();
        double distance = std::fabs(candidate.x() - x);
        if (distance <= best) {
            m_selection = candidate;
            m_pointNumber = number;
            best = distance;
        }
        if (candidate.x() - x >= 0)
            break;
    }
}

QString OnlyView::valueLabel(double v) const
{
    if (!m_posLabel.isNull() && !m_negLabel.isNull()) {
        // With both labels set, the sign becomes a suffix: with labels up and down, -12 gives
        // "12down " and 0 gives "0 "; the trailing space keeps the right-aligned text clear of its
        // tick.
        const QString& suffix = v > 0 ? m_posLabel : (v < 0 ? m_negLabel : QString());
        return QString::asprintf("%.f", std::fabs(v)) + suffix + QStringLiteral(" ");
    }
    return QString::asprintf("%.f ", v);
}

void OnlyView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The box follows every resize; everything else waits for the flag at the next draw.
    updateDeviceBox();
    setNeedsUpdate(true);
}

void OnlyView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    paintExposed(painter, event->rect());
}

void OnlyView::paintExposed(QPainter& painter, const QRect& rect)
{
    // Only what is exposed: a zoomed frame can be far larger than any image.
    const QRect exposed = rect.intersected(this->rect());
    if (exposed.isEmpty())
        return;
    // The image covers only the exposed rectangle, and a failed allocation (a null image) skips
    // the paint.
    QImage image(exposed.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(Qt::transparent);
    // Cairo's ARGB32 and Qt's premultiplied ARGB32 have the same pixel layout, so cairo draws
    // straight into the image's bits using the image's own stride.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                                                   image.height(), int(image.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    // View point (x, y) lands on image pixel (x - exposed.x, height - exposed.y - y): in a
    // 200-high widget exposed from widget y 50, view y 150 becomes image row 0.
    cairo_translate(cr, -exposed.x(), height() - exposed.y());
    cairo_scale(cr, 1, -1);
    drawRect(cr, QRectF(exposed.x(), height() - (exposed.y() + exposed.height()), exposed.width(), exposed.height()));
    cairo_destroy(cr);
    // Flushed so that all of cairo's drawing is in the bits before Qt reads them.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    painter.drawImage(exposed.topLeft(), image);
}

void OnlyView::drawRect(cairo_t* cr, QRectF dirty)
{
    if (m_needsUpdate)
        update();
    // The selection is drawn last so that its indicator and the selected key sit on top of
    // everything else.
    drawGrid(cr, dirty);
    drawXAxis(cr, m_deviceBBox, false);
    drawYAxis(cr, m_deviceBBox, false);
    drawCurve(cr);
    drawPointsWithDelegate(cr, m_controller);
    drawSelection(cr, m_deviceBBox, false);
}

void OnlyView::fillRect(cairo_t* cr, QRectF r)
{
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr);
}

void OnlyView::fillCircle(cairo_t* cr, QPointF centre, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, centre.x(), centre.y(), radius, 0, 2 * M_PI);
    cairo_fill(cr);
}

void OnlyView::drawText(cairo_t* cr, const QString& text, double left, double bottom)
{
    selectAxisFont(cr);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_save(cr);
    cairo_move_to(cr, left, bottom + font.descent);
    cairo_scale(cr, 1, -1);
    cairo_show_text(cr, text.toUtf8().constData());
    cairo_restore(cr);
}

void OnlyView::drawBackground(cairo_t* cr, QRectF r)
{
    setColor(cr, viewColor("FCT_EDIT_BG_COLOR"));
    fillRect(cr, r);
}

void OnlyView::drawGrid(cairo_t* cr, QRectF)
{
    setColor(cr, viewColor("FCT_EDIT_GRID_DARK_COLOR"));
    const QRectF& b = m_deviceBBox;
    cairo_set_line_width(cr, 1);
    // Half-point offsets put the 1-point lines on pixel centres so that they stay sharp.
    cairo_rectangle(cr, b.x() + 0.5, b.y() - 0.5, b.width(), b.height() + 1);
    cairo_stroke(cr);
}

void OnlyView::drawXGrid(cairo_t* cr, QRectF r)
{
    double s = m_step.x();
    if (!(s > 0))
        return;
    setColor(cr, viewColor("FCT_EDIT_GRID_LIGHT_COLOR"));
    double x0 = m_DtoW.map(r.topLeft()).x(), x1 = m_DtoW.map(r.bottomRight()).x();
    // Lines run from the step multiple at or before the rectangle to the one at or after it; each
    // is rounded to a whole device point and drawn only inside r.
    for (double x = std::floor(x0 / s) * s; x <= std::ceil(x1 / s) * s; x += s) {
        double p = std::floor(m_WtoD.map(QPointF(x, 0)).x() + 0.5);
        if (p >= r.x() && p <= r.x() + r.width())
            fillRect(cr, QRectF(p, r.y(), 1, r.height()));
    }
}

void OnlyView::drawYGrid(cairo_t* cr, QRectF r)
{
    double s = m_step.y();
    if (!(s > 0))
        return;
    setColor(cr, viewColor("FCT_EDIT_GRID_DARK_COLOR"));
    double y0 = m_DtoW.map(r.topLeft()).y(), y1 = m_DtoW.map(r.bottomRight()).y();
    // Multiples are counted with the peg offset added and shifted back to be placed: with step 10
    // and offset 3, the lines fall at world values 7, 17 and so on.
    for (double v = std::floor((y0 + m_pegOffset) / s) * s; v <= std::ceil((y1 + m_pegOffset) / s) * s; v += s) {
        double y = std::floor(m_WtoD.map(QPointF(0, v - m_pegOffset)).y() + 0.5);
        if (y >= r.y() && y <= r.y() + r.height())
            fillRect(cr, QRectF(r.x(), y, r.width(), 1));
    }
}

void OnlyView::drawXAxis(cairo_t* cr, QRectF r, bool halfTick)
{
    double s = m_step.x();
    if (!(s > 0))
        return;
    cairo_set_source_rgb(cr, 0, 0, 0);
    double t = axisTickSize();
    double h = axisFontSize();
    double x0 = m_DtoW.map(r.topLeft()).x(), x1 = m_DtoW.map(r.bottomRight()).x();
    double first = std::floor(x0 / s) * s;
    for (double x = first; x <= std::ceil(x1 / s) * s; x += s) {
        double p = std::floor(m_WtoD.map(QPointF(x, 0)).x() + 0.5);
        if (p >= r.x() && p <= r.x() + r.width()) {
            QString label = QString::asprintf("%.f", x + m_startFrame + 1);
            // Centred on the tick, which hangs t points below the box's bottom edge, with the text
            // under the tick.
            drawText(cr, label, p - axisTextWidth(label) / 2, r.y() - t - h);
            fillRect(cr, QRectF(p, r.y() - t, 1, t));
        }
        if (halfTick) {
            // Half ticks go midway between steps; the one before the first step is drawn only
            // there, and on this axis only when that step lies past frame 0.
            if (x == first && x > 0)
                fillRect(cr, QRectF(std::floor(m_WtoD.map(QPointF(x - s / 2, 0)).x() + 0.5), r.y() - t / 2, 1, t / 2));
            fillRect(cr, QRectF(std::floor(m_WtoD.map(QPointF(x + s / 2, 0)).x() + 0.5), r.y() - t / 2, 1, t / 2));
        }
    }
}

void OnlyView::drawYAxis(cairo_t* cr, QRectF r, bool halfTick)
{
    double s = m_step.y();
    if (!(s > 0))
        return;
    cairo_set_source_rgb(cr, 0, 0, 0);
    double t = axisTickSize();
    double h = axisFontSize();
    double y0 = m_DtoW.map(r.topLeft()).y(), y1 = m_DtoW.map(r.bottomRight()).y();
    double first = std::floor((y0 + m_pegOffset) / s) * s;
    auto deviceY = [&](double v) { return std::floor(m_WtoD.map(QPointF(0, v - m_pegOffset)).y() + 0.5); };
    for (double v = first; v <= std::ceil((y1 + m_pegOffset) / s) * s; v += s) {
        double y = deviceY(v);
        if (y >= r.y() && y <= r.y() + r.height()) {
            QString label = valueLabel(v);
            // Right-aligned so the text ends at the tick's left end, and centred vertically on the
            // tick.
            drawText(cr, label, r.x() - t - axisTextWidth(label), y - h / 2);
            fillRect(cr, QRectF(r.x() - t, y, t, 1));
        }
        if (halfTick) {
            if (v == first)
                fillRect(cr, QRectF(r.x() - t / 2, deviceY(v - s / 2), t / 2, 1));
            fillRect(cr, QRectF(r.x() - t / 2, deviceY(v + s / 2), t / 2, 1));
        }
    }
}

void OnlyView::drawCurve(cairo_t* cr)
{
    setColor(cr, viewColor("FCT_EDIT_CURVE_COLOR"));
    cairo_set_line_width(cr, 1);
    cairo_new_path(cr);
    m_devicePath.appendToCairo(cr);
    cairo_stroke(cr);
}

void OnlyView::drawPointsWithDelegate(cairo_t* cr, OnlyViewDelegate* delegate)
{
    if (m_devicePath.isEmpty())
        return;
    const QColor keyColor = viewColor("FCT_EDIT_KEYPOINT_COLOR");
    const QColor enforced = viewColor("FCT_EDIT_CONTROL_POINT_COLOR");
    const double radius = pointSize().width();
    for (int i = 0; i < m_devicePath.count(); ++i) {
        const OnlyViewPath::Element& e = m_devicePath.at(i);
        bool asHandle = false;
        if (e.kind == OnlyViewPath::MoveTo) {
            // The element that the selected number names (a move at twice the number, a curve at
            // the number itself) is skipped here because drawSelection draws it last; a move can
            // take the handle colour when the delegate asks for it.
            if (i == 2 * m_pointNumber)
                continue;
            asHandle = delegate && delegate->shouldEnforceControlPointColorForPoint(i / 2);
        } else if (e.kind != OnlyViewPath::CurveTo || i == m_pointNumber) {
            continue;
        }
        setColor(cr, asHandle ? enforced : keyColor);
        fillCircle(cr, e.endPoint() + QPointF(0.5, 0.5), radius);
    }
}

QPointF OnlyView::deviceSelection() const
{
    // The selected key stands where the curve's key stands, whatever the
    // fraction of the peg offset.
    return m_WtoD.map(QPointF(m_selection.x(), m_selection.y() * m_unitFactor));
}

void OnlyView::drawSelection(cairo_t* cr, QRectF r, bool levelIndicator)
{
    QPointF d = deviceSelection();
    const QRectF& b = m_deviceBBox;
    setColor(cr, viewColor("FCT_EDIT_INDICATOR_COLOR"));
    // The vertical indicator is drawn only when the selection is within the box, allowing half a
    // point either side, and it spans both the box and r.
    if (d.x() >= b.x() - 0.5 && d.x() <= b.x() + b.width() + 0.5) {
        double x = std::floor(d.x() + 0.5);
        fillRect(cr, QRectF(x, b.y(), 1, b.height()).united(QRectF(x, r.y(), 1, r.height())));
    }
    if (levelIndicator)
        fillRect(cr, QRectF(r.x(), std::floor(d.y() + 0.5), r.width(), 1));
    if (m_pointNumber == -1)
        return;
    int n = m_pointNumber;
    // The incoming handle is the second control point of the selected curve, and the outgoing one
    // is the first control point of the next curve; an end without a neighbouring curve gets no
    // handle on that side.
    if (m_useControlPoints && n < m_devicePath.count()) {
        if (n > 0 && m_devicePath.at(n).kind == OnlyViewPath::CurveTo)
            drawControlPoint(cr, m_devicePath.at(n).points[1], d);
        if (n < m_devicePath.count() - 1 && m_devicePath.at(n + 1).kind == OnlyViewPath::CurveTo)
            drawControlPoint(cr, m_devicePath.at(n + 1).points[0], d);
    }
    setColor(cr, viewColor("FCT_EDIT_KEYPOINT_SELECTED_COLOR"));
    fillCircle(cr, d + QPointF(0.5, 0.5), pointSize().width());
}

void OnlyView::drawControlPoint(cairo_t* cr, QPointF control, QPointF key)
{
    // The stem from handle to key is stroked first, in the frame colour, so the handle dot covers
    // its end.
    setColor(cr, viewColor("FCT_EDIT_FRAME_COLOR"));
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, control.x(), control.y());
    cairo_line_to(cr, key.x(), key.y());
    cairo_stroke(cr);
    setColor(cr, viewColor("FCT_EDIT_CONTROL_POINT_COLOR"));
    fillCircle(cr, control + QPointF(0.5, 0.5), controlPointSize().width());
}
