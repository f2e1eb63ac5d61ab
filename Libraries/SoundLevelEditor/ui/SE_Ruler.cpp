/*
 * A horizontal scale of equal cells. setData sets the first value, the maximum, pixels per cell,
 * value per cell and label precision. getValuePosition and calcValue map between values and
 * pixels. calcRulerDivision picks a tick spacing from how many cells span 40 pixels. paintEvent
 * draws ticks, the border and the range bar in upward coordinates and the labels top-down. A press
 * either grabs a range handle, whose drag moves that end within limits and posts RulerRangeChange,
 * or posts RulerClick for the cell under the mouse and again at each drag. Handle drags scroll the
 * parent's scroll area through SE_Autoscroll.
 */
#include "SE_Ruler.h"

#include "SE_MouseTracking.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

const int32_t SE_RulerHeight = 22;

namespace {

QFont SE_RulerLabelFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    // Always 9 points, whatever size the system font has.
    font.setPointSizeF(9.0);
    return font;
}

} // namespace

SE_Ruler::SE_Ruler(const QRect& parentRect, QWidget* parent)
    : QWidget(parent)
{
    // Takes the parent rectangle's x and width, at y 0.
    setGeometry(parentRect.x(), 0, parentRect.width(), SE_RulerHeight);
}

void SE_Ruler::setData(float first, float last, float pixelPerCell, float increment, int32_t precision)
{
    m_first = first;
    m_Max = last;
    m_pixelPerCell = pixelPerCell;
    m_increment = increment;
    m_precision = precision;
}

int32_t SE_Ruler::getValuePosition(float value) const
{
    if (m_increment == 0.0f)
        return 0;
    // Example: first 0, 10 pixels per cell, increment 1, value 3 gives 30 + 5 = 35, the cell's
    // centre.
    return static_cast<int32_t>((value - m_first) * m_pixelPerCell / m_increment + m_pixelPerCell * 0.5f);
}

float SE_Ruler::calcValue(int32_t x) const
{
    if (m_pixelPerCell <= 0.0f)
        return m_first;
    // Example: x 35 at 10 pixels per cell gives whole cell 3, so value 3; truncation toward zero
    // puts x −5 in cell 0 as well.
    return static_cast<float>(static_cast<int32_t>(static_cast<float>(x) / m_pixelPerCell)) * m_increment + m_first;
}

void SE_Ruler::setRange(float start, float end, bool active)
{
    m_startRange = start;
    m_endRange = end;
    m_rangeSelectionEnabled = active;
    update();
}

void SE_Ruler::getRange(float* start, float* end) const
{
    if (start)
        *start = m_startRange;
    if (end)
        *end = m_endRange;
}

void SE_Ruler::calcRulerDivision(float* spacing, float* increment, int32_t* majorIncrement) const
{
    // n is the number of cells 40 pixels span. Example: at 0.5 pixels per cell n is 80, so ticks
    // fall every 25 cells, 12.5 pixels apart, and every fourth tick (100 cells) is labelled.
    const auto n = static_cast<int32_t>(std::ceil(40.0f / m_pixelPerCell));
    int32_t ticks = n;
    float factor = 1.0f;
    if (n > 1000) {
        ticks = 4;
        factor = 2500;
    } else if (n > 500) {
        ticks = 4;
        factor = 250;
    } else if (n > 100) {
        ticks = 10;
        factor = 50;
    } else if (n > 50) {
        ticks = 4;
        factor = 25;
    } else if (n > 20) {
        ticks = 5;
        factor = 10;
    } else if (n > 10) {
        ticks = 4;
        factor = 5;
    } else if (n > 5) {
        ticks = 10;
    } else if (n == 3) {
        ticks = 4;
    }
    *spacing = m_pixelPerCell * factor;
    *increment = m_increment * factor;
    *majorIncrement = ticks;
}

void SE_Ruler::paintEvent(QPaintEvent* event)
{
    // A zero cell width makes nothing to draw and would break the division below.
    if (m_pixelPerCell == 0.0f)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect dirty = event->rect();
    // The dirty rectangle in upward coordinates, for the drawing done after the flip.
    const QRectF area(dirty.x(), height() - dirty.y() - dirty.height(), dirty.width(), dirty.height());
    // The fill uses the top-down rectangle because the flip is not yet applied.
    painter.fillRect(dirty, palette().window());
    SE_Flip::Apply(painter, this);
    drawBackground(painter, area);
    if (m_rangeSelectionEnabled)
        drawRangeBar(painter);

    float spacing = 0;
    float step = 0;
    int32_t perLabel = 0;
    calcRulerDivision(&spacing, &step, &perLabel);
    if (spacing <= 0.0f)
        return;
    const double left = area.left();
    const double right = area.right() + 1.0;
    // Starting 30 pixels left of the dirty area redraws labels whose text begins outside it but
    // reaches in.
    const int64_t i0 = left > 30.0 ? static_cast<int64_t>((left - 30.0) / spacing) : 0;
    const int64_t i1 = static_cast<int64_t>(right / spacing);
    const float h = static_cast<float>(height());
    painter.setPen(Qt::black);
    for (int64_t i = i0; i <= i1; ++i) {
        // Ticks sit on whole pixels and are drawn through the column centre.
        const double x = std::floor(static_cast<double>(i) * spacing);
        const bool major = perLabel == 0 || i % perLabel == 0;
        // Ticks rise from the bottom edge; major ones span the full height and minor ones a
        // quarter of it plus one.
        painter.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, major ? h : h / 4 + 1));
    }
    // Labels read the right way up: drawn without the flip.
    painter.resetTransform();
    painter.setFont(SE_RulerLabelFont());
    const QFontMetrics metrics(painter.font());
    for (int64_t i = i0; i <= i1; ++i) {
        if (perLabel != 0 && i % perLabel != 0)
            continue;
        const double x = static_cast<double>(i) * spacing;
        // A label that would start at or beyond the right edge of the dirty area is skipped.
        if (x + 3 >= right)
            continue;
        const double value = static_cast<double>(i) * step + m_first;
        // Any nonzero precision gives three decimals; otherwise the value is truncated to an
        // integer.
        const QString text = m_precision != 0 ? QString::asprintf("%.3f", value)
                                              : QString::asprintf("%i", static_cast<int>(value));
        // The baseline 6 pixels above the bottom edge.
        painter.drawText(QPointF(x + 3, h - 6 - metrics.descent()), text);
    }
}

void SE_Ruler::drawBackground(QPainter& painter, const QRectF& area)
{
    painter.setPen(Qt::black);
    // The left border is drawn only when the dirty area reaches x 0.
    if (area.left() <= 0.0)
        painter.drawLine(QPointF(0.5, 0), QPointF(0.5, area.height()));
    // The two bottom pixel rows form the ruler's lower border.
    painter.drawLine(QPointF(area.left(), 0.5), QPointF(area.right() + 1, 0.5));
    painter.drawLine(QPointF(area.left(), 1.5), QPointF(area.right() + 1, 1.5));
}

void SE_Ruler::drawRangeBar(QPainter& painter)
{
    const int32_t h = height();
    const int32_t s = getValuePosition(m_startRange);
    const int32_t e = getValuePosition(m_endRange);
    // In upward coordinates the bar spans y h−14 to h−4 and x from one pixel past the start handle
    // to one pixel before the end handle.
    const QRectF bar(s + 1, h - 14, e - s - 2, 10);
    painter.fillRect(bar, palette().color(QPalette::Mid));
    const QPointF bl(bar.left() + 0.5, bar.top() + 0.5);
    const QPointF br(bar.right() - 0.5, bar.top() + 0.5);
    const QPointF tr(bar.right() - 0.5, bar.bottom() - 0.5);
    const QPointF tl(bar.left() + 0.5, bar.bottom() - 0.5);
    painter.setPen(Qt::black);
    // Black on the bottom and right edges, dark gray on the top and left.
    painter.drawLine(bl, br);
    painter.drawLine(br, tr);
    painter.setPen(Qt::darkGray);
    painter.drawLine(tr, tl);
    painter.drawLine(tl, bl);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const int32_t p : {s, e}) {
        // Each handle is a diamond centred at (p, h−8) that reaches 4 pixels each way.
        const QPointF diamond[] = {{double(p), double(h - 12)}, {double(p + 4), double(h - 8)},
                                   {double(p), double(h - 4)}, {double(p - 4), double(h - 8)}};
        painter.drawPolygon(diamond, 4);
    }
}

void SE_Ruler::postClick(int32_t value)
{
    NSNotificationCenterRef::defaultCenter().postNotificationName(
        getClickNotificationName(), this, PlistValue::Dictionary{{"frame", PlistValue(static_cast<int64_t>(value))}});
}

void SE_Ruler::mousePressEvent(QMouseEvent* event)
{
    if (!m_rangeSelectionEnabled || !m_enable || event->button() != Qt::LeftButton)
        return;
    const QPointF p = SE_Flip::FromWidget(this, event->position());
    const float h = static_cast<float>(height());
    m_dragType = 0;
    // The handle band is upward y from h−15 to h−3, and x within 12 of a handle; the start handle
    // wins where the two overlap.
    if (p.y() > h - 15 && p.y() < h - 3) {
        const int32_t s = getValuePosition(m_startRange);
        const int32_t e = getValuePosition(m_endRange);
        if (p.x() > s - 12 && p.x() < s + 12)
            m_dragType = 1;
        else if (p.x() > e - 12 && p.x() < e + 12)
            m_dragType = 2;
    }
    const auto v = static_cast<int32_t>(calcValue(static_cast<int32_t>(p.x())));
    if (m_dragType != 0) {
        // Handle drags measure their deltas in cells from this one.
        m_startDragCell = v;
    } else {
        m_dragType = 3;
        postClick(v);
    }
    const QPoint pressWindow = mapTo(window(), event->position().toPoint());
    SE_TrackMouse(this, pressWindow, [this](const SE_TrackStep& step) {
        const auto value = static_cast<int32_t>(calcValue(static_cast<int32_t>(step.point.x())));
        if (m_dragType == 3) {
            // Periodic steps never come for clicks because they answer false, so each drag reposts
            // the cell under the mouse.
            if (!step.periodic)
                postClick(value);
            return false;
        }
        bool changed = false;
        dragRange(step.point, value - m_startDragCell, &changed);
        bool outside = false;
        if (step.periodic) {
            // A periodic step means the mouse is still outside, so the area scrolls again.
            SE_Autoscroll(parentWidget(), step.windowPoint);
            outside = true;
        } else {
            const QRectF visible = SE_VisibleRect(this);
            outside = step.point.x() < visible.left() || step.point.x() > visible.right();
            if (outside)
                SE_Autoscroll(parentWidget(), step.windowPoint);
        }
        update();
        return outside;
    });
    // Cleared so the next press starts without a drag type.
    m_dragType = 0;
}

void SE_Ruler::dragRange(QPointF, int32_t delta, bool* changed)
{
    if (delta == 0)
        return;
    if (m_dragType == 1) {
        // Example: start 10, end 50, first 0, delta −15 gives −5, clamped up to 1; the start stays
        // between first + 1 and end − 1.
        float start = static_cast<float>(static_cast<int32_t>(m_startRange + static_cast<float>(delta)));
        if (start >= m_endRange)
            start = static_cast<float>(static_cast<int32_t>(m_endRange - 1));
        if (start <= m_first)
            start = static_cast<float>(static_cast<int32_t>(m_first + 1));
        if (start != m_startRange) {
            // The drag origin moves by what was applied, not by the raw delta, so a clamped drag
            // does not build up a backlog.
            m_startDragCell += static_cast<int32_t>(start - m_startRange);
            m_startRange = start;
            *changed = true;
        }
    } else if (m_dragType == 2) {
        float end = static_cast<float>(static_cast<int32_t>(m_endRange + static_cast<float>(delta)));
        if (end <= m_startRange)
            end = static_cast<float>(static_cast<int32_t>(m_startRange + 1));
        // The end stays between start + 1 and the maximum − 1.
        if (end >= m_Max)
            end = static_cast<float>(static_cast<int32_t>(m_Max - 1));
        if (end != m_endRange) {
            m_startDragCell += static_cast<int32_t>(end - m_endRange);
            m_endRange = end;
            *changed = true;
        }
    }
    // Posted only when an end actually moved.
    if (*changed)
        NSNotificationCenterRef::defaultCenter().postNotificationName(getNotificationName(), this);
}
