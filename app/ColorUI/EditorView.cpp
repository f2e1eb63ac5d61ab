/*
 * Shows one curve and lets the user pick, drag, add and remove its keys and Bezier handles, zoom
 * by band, click or slider, grab-scroll, and see rulers and a grid drawn with cairo. The curve is
 * held as m_worldPath and mapped to m_devicePath through m_WtoD and m_DtoW. The view sits as the
 * viewport child of a QAbstractScrollArea: visibleViewRect and scrollPoint turn its y-up view
 * points into the scroll bars' y-down values and back. Mouse and key handlers update the pick
 * state (m_pointType, m_pointNumber, m_controlPointNumber, m_selection) and pass the actual curve
 * changes to the EditorViewController. Mouse positions are kept in window coordinates, so the
 * modal autoscroll loop and the drag anchor can reuse them.
 */
#include "ColorUI/EditorView.h"

#include "ColorUI/EditorViewController.h"

#include "Cursors/CursorRegistry.h"
#include "Cursors/NSCursorRef.h"
#include "Events/NSEvent.h"
#include "Objects/NSObjectRef.h"
#include "QtCursors.h"
#include "QtViewHandles.h"
#include "Views/NSViewRef.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

// Inset of the device box from each edge of the frame. centerFunction widens the box by the same
// amount to get the whole frame back.
const double kDeviceMargin = 10;
// Period of the repeating events that drive drag autoscrolling in trackExpandFunction.
const double kAutoscrollPeriod = 0.25;
// However small a step the rulers are handed, they never draw more ticks.
const int kMaxTicks = 10000;

// Tests whether p lies in an ellipse centred on the marker, with semi-axes equal to the marker's
// full width and height. The ellipse equation is multiplied out, so there is no division. Example:
// a 6×6 marker is hit within 6 points of its centre.
bool hitsMarker(QPointF p, QPointF centre, QSizeF size)
{
    const double dx = p.x() - centre.x(), dy = p.y() - centre.y();
    const double w = size.width(), h = size.height();
    return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
}

// The key number a path element stands for, or -1 for elements that are
// never picked.
int keyNumberOf(const OnlyViewPath& path, int element)
{
    // Element 0, a MoveTo, gives key 0 (0 / 2), and a CurveTo at element i gives key i, so key k
    // is the end point of element k.
    const OnlyViewPath::Kind kind = path.at(element).kind;
    if (kind == OnlyViewPath::MoveTo)
        return element / 2;
    if (kind == OnlyViewPath::CurveTo)
        return element;
    return -1;
}

// Covers every point the path uses, control points included: three for a CurveTo, none for a
// Close, one otherwise. An empty path gives a null rectangle. The bounds are grown by hand because
// QRectF::united skips a null rectangle, and the zero-size start rectangle would lose the first
// point.
QRectF pointBounds(const OnlyViewPath& path)
{
    QRectF bounds;
    bool first = true;
    for (int i = 0; i < path.count(); ++i) {
        const OnlyViewPath::Element& e = path.at(i);
        const int used = e.kind == OnlyViewPath::CurveTo ? 3 : (e.kind == OnlyViewPath::Close ? 0 : 1);
        for (int k = 0; k < used; ++k) {
            const QPointF p = e.points[k];
            if (first) {
                bounds = QRectF(p, QSizeF(0, 0));
                first = false;
            } else {
                bounds.setLeft(std::min(bounds.left(), p.x()));
                bounds.setRight(std::max(bounds.right(), p.x()));
                bounds.setTop(std::min(bounds.top(), p.y()));
                bounds.setBottom(std::max(bounds.bottom(), p.y()));
            }
        }
    }
    return bounds;
}

// Rulers draw in their own y-down coordinates: text stands upright there
// with its top at `top`.
void drawRulerText(cairo_t* cr, const QString& text, double left, double top)
{
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    // cairo places text by its baseline, so adding the font's ascent puts the text's top at `top`.
    cairo_move_to(cr, left, top + font.ascent);
    cairo_show_text(cr, text.toUtf8().constData());
}

void fillTick(cairo_t* cr, QRectF r, double alpha)
{
    // The negated test also rejects NaN, as well as zero and negative alphas.
    if (!(alpha > 0))
        return;
    cairo_set_source_rgba(cr, 0, 0, 0, std::min(alpha, 1.0));
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr);
}

} // namespace

EditorView::EditorView(QWidget* parent)
    : OnlyView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // The scroller width starts as the style's scroll bar thickness until setRulerFades replaces
    // it.
    m_scrollerWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    updateDeviceBox();
}

EditorView::~EditorView()
{
    // Stops the periodic events if the view is destroyed while the tracking loop runs.
    if (m_tracking)
        NSEventRef_stopPeriodicEvents();
}

void EditorView::setController(EditorViewController* controller)
{
    m_editor = controller;
    // The controller serves both as editor and as the base view's delegate.
    setDelegate(controller);
}

void EditorView::setTools(QButtonGroup* tools)
{
    m_tools = tools;
    // Button ids are used as Tool values; chooseTool ignores ids outside EditTool to GrabTool.
    if (tools)
        connect(tools, &QButtonGroup::idClicked, this, [this](int id) { chooseTool(id); });
}

void EditorView::setZoomers(QSlider* horizontal, QSlider* vertical)
{
    m_hZoomer = horizontal;
    m_vZoomer = vertical;
    // Each lambda captures its own slider, so onSliderZoom can tell which axis moved.
    for (QSlider* slider : {horizontal, vertical}) {
        if (slider)
            connect(slider, &QSlider::valueChanged, this, [this, slider] { onSliderZoom(slider); });
    }
    syncSliders();
}

void EditorView::setRulerFades(double verticalRulerThickness, double scrollerWidth)
{
    // Distances over which ruler ticks fade out toward the vertical ruler and toward the scroller.
    m_leftFade = verticalRulerThickness;
    m_scrollerWidth = scrollerWidth;
}

// ---- scrolling and frame ----

QAbstractScrollArea* EditorView::scrollArea() const
{
    // Only a parent that is the viewport of a QAbstractScrollArea counts. Otherwise the result is
    // null, and the scrolling methods do nothing.
    QWidget* viewport = parentWidget();
    auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
    return area && area->viewport() == viewport ? area : nullptr;
}

void EditorView::followScrollBars()
{
    // Dropping the old connections first keeps a reparented view from following its old scroll
    // bars or getting each signal twice.
    disconnect(m_hScroll);
    disconnect(m_vScroll);
    QAbstractScrollArea* area = scrollArea();
    if (!area)
        return;
    // Only the ruler along the axis that scrolled is drawn again, whoever
    // moved the scroll bar.
    m_hScroll = connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                        [this] { emit rulersNeedDisplay(true, false); });
    m_vScroll = connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                        [this] { emit rulersNeedDisplay(false, true); });
}

bool EditorView::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        followScrollBars();
    return OnlyView::event(event);
}

// Example: height 1000, viewport 300 tall, vertical scroll value 200: the visible rectangle runs
// from y 500 to 800 in the view's y-up coordinates.
QRectF EditorView::visibleViewRect() const
{
    QAbstractScrollArea* area = scrollArea();
    if (!area)
        return OnlyView::visibleViewRect();
    // The scroll bars count the view's points scrolled away: known before
    // the dialog is first shown, unlike the visible region.
    const QSize port = area->viewport()->size();
    const double w = std::min(port.width(), width());
    const double h = std::min(port.height(), height());
    const double top = area->verticalScrollBar()->value();
    return QRectF(area->horizontalScrollBar()->value(), height() - top - h, w, h);
}

// Inverse of visibleViewRect: origin.y is the visible bottom in y-up coordinates. With the numbers
// above, origin y 500 gives a scroll value of 1000 - 500 - 300 = 200.
void EditorView::scrollPoint(QPointF origin)
{
    QAbstractScrollArea* area = scrollArea();
    if (!area)
        return;
    const QRectF v = visibleViewRect();
    area->horizontalScrollBar()->setValue(int(std::lround(origin.x())));
    area->verticalScrollBar()->setValue(int(std::lround(height() - origin.y() - v.height())));
}

void EditorView::setFrameSize(QSize size)
{
    OnlyView::setFrameSize(size);
    // Picks follow the new scale at once, before the next paint.
    update();
    // The sliders follow the new zoom. When the whole frame fits, there is nothing to grab, so the
    // grab tool is disabled and, if it was active, the edit tool is chosen and its button checked.
    syncSliders();
    const QRectF v = visibleViewRect();
    const bool whole = v.width() >= width() && v.height() >= height();
    QAbstractButton* grab = m_tools ? m_tools->button(GrabTool) : nullptr;
    if (!grab)
        return;
    grab->setEnabled(!whole);
    if (whole && m_tool == GrabTool) {
        if (QAbstractButton* edit = m_tools->button(EditTool))
            edit->setChecked(true);
        chooseTool(EditTool);
    }
}

void EditorView::syncSliders()
{
    const QRectF v = visibleViewRect();
    // A zero extent is skipped so the fraction never divides by zero. QSignalBlocker keeps the new
    // value from running onSliderZoom again.
    if (m_hZoomer && width() > 0) {
        QSignalBlocker block(m_hZoomer);
        m_hZoomer->setValue(int(std::lround(mapScale(v.width() / width()))));
    }
    if (m_vZoomer && height() > 0) {
        QSignalBlocker block(m_vZoomer);
        m_vZoomer->setValue(int(std::lround(mapScale(v.height() / height()))));
    }
}

void EditorView::updateDeviceBox()
{
    // The size is floored at 0 for views narrower or shorter than twice the margin.
    m_deviceBBox = QRectF(kDeviceMargin, kDeviceMargin, std::max(0.0, width() - 2 * kDeviceMargin),
                          std::max(0.0, height() - 2 * kDeviceMargin));
    emit rulersNeedDisplay(true, true);
}

void EditorView::updateFunction(QRectF worldBox)
{
    // An unchanged world box only needs the device path mapped again. A new box also redraws the
    // vertical ruler and moves the handle rectangle.
    if (worldBox == m_worldBBox) {
        updateDevicePath();
    } else {
        // A flat curve still shows four display units of values.
        if (worldBox.height() == 0 && m_unitFactor != 0)
            worldBox.adjust(0, -2 / m_unitFactor, 0, 2 / m_unitFactor);
        m_worldBBox = worldBox;
        emit rulersNeedDisplay(false, true);
        update();
        updateControlRect();
    }
    QWidget::update();
}

void EditorView::updateControlRect()
{
    // The handle rectangle is only kept while a handle is picked.
    if (m_pointType == HandlePoint && m_editor)
        m_controlRect = m_editor->rectForControlPoint(m_controlPointNumber);
}

void EditorView::updateSelectionModifier(Qt::KeyboardModifiers modifiers)
{
    m_modifiers = modifiers;
    // Control wins over Shift. Alt is only kept in m_modifiers, where the zoom cursor and handle
    // dragging read it.
    if (modifiers & Qt::ControlModifier)
        m_selectionModifier = RemoveModifier;
    else if (modifiers & Qt::ShiftModifier)
        m_selectionModifier = AddModifier;
    else
        m_selectionModifier = NoModifier;
    resetCursorRects();
}

// ---- picking ----

void EditorView::pickFunction(QPointF p)
{
    const OnlyViewPath& path = m_devicePath;
    const int n = path.count();
    if (n == 0)
        return;
    if (m_useControlPoints && m_pointNumber != -1) {
        m_pointType = HandlePoint;
        const int k = m_pointNumber;
        const QSizeF size = controlPointSize();
        // Handle 0 of key k is the first control of element k + 1, handle 1
        // the second control of element k.
        auto hitsHandle = [&](int element, int control) {
            return element >= 0 && element < n && path.at(element).kind == OnlyViewPath::CurveTo
                && hitsMarker(p, path.at(element).points[control], size);
        };
        if (k == 0) {
            if (hitsHandle(1, 0)) {
                m_controlPointNumber = 0;
                return;
            }
        } else if (k == n - 1) {
            if (hitsHandle(k, 1)) {
                m_controlPointNumber = 1;
                return;
            }
        } else if (hitsHandle(k, 1)) {
            m_controlPointNumber = 1;
            return;
        } else if (hitsHandle(k + 1, 0)) {
            m_controlPointNumber = 0;
            return;
        }
    }
    m_pointType = KeyPoint;
    const QSizeF size = pointSize();
    // The first key hit in path order wins, so overlapping markers pick the earlier key. The
    // selection is read from m_worldPath at the same index, so both paths must list their elements
    // in the same order.
    for (int i = 0; i < n && i < m_worldPath.count(); ++i) {
        const int key = keyNumberOf(path, i);
        if (key < 0 || !hitsMarker(p, path.at(i).endPoint(), size))
            continue;
        m_pointNumber = key;
        m_selection = m_worldPath.at(i).endPoint();
        return;
    }
    m_pointType = FramePoint;
    m_pointNumber = -1;
    // A miss turns into a frame pick at the clicked x, held inside the world box.
    const double x = clampToWorldX(m_DtoW.map(p).x());
    findNearestKeyOrFramePoint(float(x));
}

double EditorView::clampToWorldX(double x) const
{
    // min and max rather than std::clamp, which is undefined when the box's left lies right of its
    // right.
    return std::max(m_worldBBox.left(), std::min(x, m_worldBBox.right()));
}

void EditorView::pickFunctionWithRect(QRectF r)
{
    // Picks the first key whose end point lies in r. When none does, the pick state stays as it
    // was.
    for (int i = 0; i < m_devicePath.count() && i < m_worldPath.count(); ++i) {
        const int key = keyNumberOf(m_devicePath, i);
        if (key < 0 || !r.contains(m_devicePath.at(i).endPoint()))
            continue;
        m_pointNumber = key;
        m_selection = m_worldPath.at(i).endPoint();
        return;
    }
}

void EditorView::checkSelection(QPointF p)
{
    pickFunction(p);
    // Shift on empty space adds a key, and Control on a removable key removes it; any other click
    // just shows and reports the new pick.
    if (m_selectionModifier == AddModifier && m_pointNumber == -1) {
        if (m_editor)
            m_editor->onAddPoint(this);
        return;
    }
    if (m_selectionModifier == RemoveModifier && canRemoveSelectedKey()) {
        removeSelectedKey();
        return;
    }
    updateControlRect();
    QWidget::update();
    if (m_editor)
        m_editor->updateValues();
}

void EditorView::setSelectionAnimated(float frame, float)
{
    // frame is an absolute frame number; subtracting m_startFrame gives the world x. The second
    // argument is unused. After the pick, the view scrolls one key width beyond the selection
    // whenever it lies outside the visible area.
    m_pointNumber = -1;
    const double x = clampToWorldX(double(frame) - m_startFrame);
    findNearestKeyOrFramePoint(float(x));
    // The device path shows values multiplied by m_unitFactor, so the world value is scaled before
    // mapping.
    const QPointF d = m_WtoD.map(QPointF(m_selection.x(), m_selection.y() * m_unitFactor));
    const QRectF v = visibleViewRect();
    const double keyWidth = pointSize().width();
    if (d.x() < v.left())
        scrollPoint(QPointF(d.x() - keyWidth, v.y()));
    else if (d.x() > v.right())
        scrollPoint(QPointF(d.x() - v.width() + keyWidth, v.y()));
    QWidget::update();
    if (m_editor)
        m_editor->updateValues();
}

// m_pointNumber > 0 excludes both key 0 and -1, which means no key is picked.
bool EditorView::canRemoveSelectedKey() const
{
    // The first key and the last (at the world's right edge) stay: every
    // curve keeps its two ends.
    return m_pointNumber > 0 && m_selection.x() < m_worldBBox.right();
}

void EditorView::removeSelectedKey()
{
    if (!canRemoveSelectedKey())
        return;
    if (m_editor)
        m_editor->onRemovePoint(this);
    // The removed key can no longer be dragged, so the pick is cleared.
    m_pointType = NoPoint;
}

// ---- dragging ----

void EditorView::handleArrowDrag(QPointF q, Qt::KeyboardModifiers modifiers)
{
    if (m_pointType != HandlePoint && m_pointType != KeyPoint)
        return;
    // However far the mouse goes, the point stays within a tenth of the
    // visible height of the visible area; the view scrolls instead.
    const QRectF v = visibleViewRect();
    if (q.y() < v.top())
        q.setY(v.top() - 0.1 * v.height());
    else if (q.y() > v.bottom())
        q.setY(v.bottom() + 0.1 * v.height());
    // The device path shows values times m_unitFactor, so dividing gives the curve's own value.
    // Alt is passed to the controller as 1 when moving a handle.
    QPointF w = m_DtoW.map(q);
    if (m_unitFactor != 0)
        w.setY(w.y() / m_unitFactor);
    if (!m_editor)
        return;
    if (m_pointType == HandlePoint)
        m_editor->moveControlPoint(m_controlPointNumber, w, (modifiers & Qt::AltModifier) ? 1 : 0);
    else
        m_editor->moveKeyPointTo(float(w.y()));
}

// Scrolls on each axis by the distance q lies outside the visible area, and by nothing on an axis
// where it lies inside.
void EditorView::autoscroll(QPointF q)
{
    const QRectF v = visibleViewRect();
    double dx = 0, dy = 0;
    if (q.x() < v.left())
        dx = q.x() - v.left();
    else if (q.x() > v.right())
        dx = q.x() - v.right();
    if (q.y() < v.top())
        dy = q.y() - v.top();
    else if (q.y() > v.bottom())
        dy = q.y() - v.bottom();
    scrollPoint(QPointF(v.x() + dx, v.y() + dy));
}

// Runs a modal loop while a key or handle is dragged outside the visible area. Periodic events
// apply the drag at the last mouse position and autoscroll. Drag events only move that position
// and end the loop once the mouse is back inside, and a mouse-up finishes the drag. m_tracking
// keeps the loop from being entered twice.
void EditorView::trackExpandFunction()
{
    if (m_tracking)
        return;
    m_tracking = true;
    NSEventRef_startPeriodicEventsAfterDelay(0, kAutoscrollPeriod);
    const NSViewRef self = QtViewRef(this);
    for (bool done = false; !done;) {
        NSAutoreleasePoolRef pool = NSAutoreleasePoolRef_create();
        NSEventRef event = NSViewRef_nextEventMatchingMask(self, NSAnyEventMask, kNSWaitUntilAnEventComes, 1);
        if (!event) {
            done = true;
        } else {
            const NSPoint at = event->locationInWindow();
            const QPoint windowPoint(int(std::floor(at.x)), int(std::floor(at.y)));
            switch (event->type()) {
            case NSPeriodic: {
                // Uses the last known mouse position, so dragging and scrolling go on while the
                // mouse holds still outside.
                const QPointF q = viewPointFromWindow(m_mouse);
                handleArrowDrag(q, QApplication::keyboardModifiers());
                if (!visibleViewRect().contains(q))
                    autoscroll(q);
                if (QAbstractScrollArea* area = scrollArea())
                    area->repaint();
                else
                    repaint();
                break;
            }
            case NSLeftMouseDragged:
                m_mouse = windowPoint;
                // Back inside: ordinary dragging goes on with the next event.
                done = visibleViewRect().contains(viewPointFromWindow(windowPoint));
                break;
            case NSLeftMouseUp:
                m_mouse = windowPoint;
                mouseUpAt(windowPoint, QApplication::keyboardModifiers());
                done = true;
                break;
            default:
                break;
            }
        }
        // Each pass gets its own autorelease pool, released here before the next event.
        NSObjectRef_release(pool);
    }
    NSEventRef_stopPeriodicEvents();
    m_tracking = false;
}

void EditorView::handleGrabDrag(QPoint p)
{
    QAbstractScrollArea* area = scrollArea();
    if (!area)
        return;
    const int oldX = area->horizontalScrollBar()->value();
    const int oldY = area->verticalScrollBar()->value();
    // Window y grows downwards, as the scroll bars do.
    area->horizontalScrollBar()->setValue(oldX + m_lastDragged.x() - p.x());
    area->verticalScrollBar()->setValue(oldY + m_lastDragged.y() - p.y());
    // At a scroll limit the anchor stays, so the page follows again as soon
    // as the mouse comes back.
    if (area->horizontalScrollBar()->value() != oldX)
        m_lastDragged.setX(p.x());
    if (area->verticalScrollBar()->value() != oldY)
        m_lastDragged.setY(p.y());
}

// ---- zooming ----

void EditorView::zoomToRect(QRectF r)
{
    const QRectF v = visibleViewRect();
    const QSizeF frame = size();
    if (frame.isEmpty())
        return;
    // The new extent is frameExtent × visible / wanted, so the wanted span fills the visible area.
    // Example: frame 1000, visible 250, wanted 100 gives 2500. A zero or non-finite extent becomes
    // the limit, and the result is never below the visible extent (or the limit if smaller).
    auto extent = [](double frameExtent, double visible, double wanted, double limit) {
        const double zoomed = wanted > 0 ? frameExtent * visible / wanted : limit;
        return std::clamp(std::isfinite(zoomed) ? zoomed : limit, std::min(visible, limit), limit);
    };
    const double width = extent(frame.width(), v.width(), r.width(), kMaxFrameWidth);
    const double height = extent(frame.height(), v.height(), r.height(), kMaxFrameHeight);
    const QSize newSize(int(std::lround(width)), int(std::lround(height)));
    setFrameSize(newSize);
    // r's origin is rescaled to the new frame and becomes the new scroll origin.
    scrollPoint(QPointF(r.x() * newSize.width() / frame.width(), r.y() * newSize.height() / frame.height()));
}

double EditorView::sliderZoomExtent(double visible, QSlider* slider, double limit) const
{
    // A slider at its end reads as scale 0: the frame would be infinitely
    // large. Slider zoom is bounded as rectangle zoom is.
    const double scale = unmapScale(slider->value());
    const double zoomed = scale > 0 ? visible / scale : limit;
    return std::clamp(std::isfinite(zoomed) ? zoomed : limit, std::min(visible, limit), limit);
}

void EditorView::onSliderZoom(QSlider* sender)
{
    if (!sender)
        return;
    const QRectF v = visibleViewRect();
    const QSizeF frame = size();
    if (frame.isEmpty())
        return;
    // Keeps the centre of the visible area in place. Example: v.x 100, visible width 200, frame
    // 1000, new width 2000: the centre 200 becomes 400, and the view scrolls to 300. Any sender
    // other than the horizontal slider is taken as the vertical one.
    if (sender == m_hZoomer) {
        const int width = int(std::lround(sliderZoomExtent(v.width(), sender, kMaxFrameWidth)));
        setFrameSize(QSize(width, int(frame.height())));
        scrollPoint(QPointF((v.x() + v.width() / 2) * width / frame.width() - v.width() / 2, v.y()));
    } else if (m_vZoomer) {
        const int height = int(std::lround(sliderZoomExtent(v.height(), sender, kMaxFrameHeight)));
        setFrameSize(QSize(int(frame.width()), height));
        scrollPoint(QPointF(v.x(), (v.y() + v.height() / 2) * height / frame.height() - v.height() / 2));
    }
}

void EditorView::centerFunction()
{
    // The world box covers every key and control point. The device box grown by the margin is the
    // whole frame, so zoomToRect sets the frame to the visible size (frame 1000, visible 250 gives
    // 250) and scrolls to the origin.
    QRectF b = pointBounds(m_worldPath);
    if (b.height() == 0 && m_unitFactor != 0)
        b.adjust(0, -2 / m_unitFactor, 0, 2 / m_unitFactor);
    updateFunction(b);
    zoomToRect(m_deviceBBox.adjusted(-kDeviceMargin, -kDeviceMargin, kDeviceMargin, kDeviceMargin));
}

// ---- tools and cursors ----

void EditorView::chooseTool(int tool)
{
    // Ids outside the Tool range are ignored, leaving the tool as it was.
    if (tool < EditTool || tool > GrabTool)
        return;
    m_tool = Tool(tool);
    resetCursorRects();
}

void EditorView::switchGrid()
{
    m_grid = !m_grid;
    QWidget::update();
}

int EditorView::cursorId() const
{
    // An active grab overrides the tool's cursor; 0 stands for the plain arrow.
    if (m_grabbing)
        return kGrabbingCursor;
    switch (m_tool) {
    case EditTool:
        if (m_selectionModifier == AddModifier)
            return kAddPointCursor;
        if (m_selectionModifier == RemoveModifier)
            return kRemovePointCursor;
        return 0;
    case ZoomTool:
        return (m_modifiers & Qt::AltModifier) ? kZoomOutCursor : kZoomInCursor;
    case GrabTool:
        return kGrabCursor;
    }
    return 0;
}

QWidget* EditorView::cursorTarget()
{
    QAbstractScrollArea* area = scrollArea();
    return area ? area->viewport() : this;
}

void EditorView::resetCursorRects()
{
    // A registered cursor for the id is used if one exists; otherwise Qt's closed hand, open hand
    // or cross stands in.
    QCursor cursor(Qt::ArrowCursor);
    if (const int id = cursorId()) {
        if (NSCursorRef shipped = NSCursorRef_cursorWithID(std::uint32_t(id)))
            cursor = QtCursorOf(shipped)->cursor();
        else if (id == kGrabbingCursor)
            cursor = QCursor(Qt::ClosedHandCursor);
        else if (id == kGrabCursor)
            cursor = QCursor(Qt::OpenHandCursor);
        else
            cursor = QCursor(Qt::CrossCursor);
    }
    cursorTarget()->setCursor(cursor);
}

// ---- events ----

QPointF EditorView::viewPointFromWindow(QPoint windowPoint) const
{
    // Flips y, so view points grow upward from the view's bottom edge, as the world mapping and
    // visibleViewRect expect.
    const QPointF p = mapFrom(window(), QPointF(windowPoint));
    return QPointF(p.x(), height() - p.y());
}

QPoint EditorView::windowPointOf(QPointF widgetPoint) const
{
    return mapTo(window(), widgetPoint).toPoint();
}

void EditorView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons are ignored so the event passes on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint at = windowPointOf(event->position());
    m_mouse = at;
    // The window-coordinate press point anchors the zoom band and the grab drag, and seeds the
    // tracking loop's mouse position.
    m_lastDragged = at;
    setFocus(Qt::MouseFocusReason);
    updateSelectionModifier(event->modifiers());
    switch (m_tool) {
    case EditTool:
        checkSelection(viewPointFromWindow(at));
        break;
    case ZoomTool: {
        // The band is drawn over this picture, so the curve is not drawn
        // again while it moves.
        m_bandImageRect = QRect(0, 0, width(), height()).intersected(
            QRectF(visibleViewRect().x(), height() - visibleViewRect().bottom(), visibleViewRect().width(),
                   visibleViewRect().height()).toAlignedRect());
        // The rectangle is the visible part in widget (y-down) coordinates: its top is the height
        // minus the visible bottom.
        m_bandImage = grab(m_bandImageRect).toImage();
        break;
    }
    case GrabTool:
        m_grabbing = true;
        resetCursorRects();
        break;
    }
}

void EditorView::mouseMoveEvent(QMouseEvent* event)
{
    // Only moves with the left button held do anything.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = windowPointOf(event->position());
    m_mouse = at;
    switch (m_tool) {
    case EditTool: {
        if (m_pointType != HandlePoint && m_pointType != KeyPoint)
            break;
        const QPointF q = viewPointFromWindow(at);
        // Inside the visible area a drag moves the point directly; outside it, the modal loop
        // takes over until the mouse returns or is released.
        if (visibleViewRect().contains(q))
            handleArrowDrag(q, event->modifiers());
        else
            trackExpandFunction();
        break;
    }
    case ZoomTool:
        drawBand(at);
        break;
    case GrabTool:
        handleGrabDrag(at);
        break;
    }
}

void EditorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = windowPointOf(event->position());
    m_mouse = at;
    mouseUpAt(at, event->modifiers());
}

// Shared by mouse release and the tracking loop, which sees the mouse-up itself.
void EditorView::mouseUpAt(QPoint windowPoint, Qt::KeyboardModifiers modifiers)
{
    switch (m_tool) {
    case EditTool:
        if (m_pointType == HandlePoint || m_pointType == KeyPoint) {
            m_pointType = NoPoint;
            QWidget::update();
            if (m_editor)
                m_editor->onMouseUp();
        }
        break;
    case ZoomTool: {
        // Clearing the band and its image lets paintEvent draw the curve again.
        m_band = QRect();
        m_bandImage = QImage();
        // m_lastDragged is still the press point here, because the zoom tool never moves it.
        const QPointF a = viewPointFromWindow(m_lastDragged);
        const QPointF b = viewPointFromWindow(windowPoint);
        QRectF r = QRectF(a, b).normalized();
        if (r.width() == 0 || r.height() == 0) {
            // A click: in by a fifth, or out by a quarter with Alt.
            const double f = (modifiers & Qt::AltModifier) ? 1.25 : 0.8;
            const QRectF v = visibleViewRect();
            // Example: a visible area of 400×300 gives a 320×240 rectangle on a plain click, or
            // 500×375 with Alt, centred on the click.
            r = QRectF(0, 0, v.width() * f, v.height() * f);
            r.moveCenter(b);
        }
        zoomToRect(r);
        QWidget::update();
        break;
    }
    case GrabTool:
        m_grabbing = false;
        resetCursorRects();
        if (QAbstractScrollArea* area = scrollArea())
            area->viewport()->update();
        break;
    }
}

void EditorView::drawBand(QPoint windowPoint)
{
    if (m_bandImage.isNull() || !isVisible())
        return;
    const QPoint a = mapFrom(window(), m_lastDragged);
    const QPoint b = mapFrom(window(), windowPoint);
    const QRect band = QRect(a, b).normalized();
    // The old and new bands are both repainted, grown by a pixel so the old outline is fully
    // cleared.
    const QRect dirty = m_band.united(band).adjusted(-1, -1, 1, 1);
    m_band = band;
    repaint(dirty);
}

void EditorView::keyPressEvent(QKeyEvent* event)
{
    // OR-ing the pressed modifier into the state makes it right whether or not the event already
    // reports that key.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Shift:
        updateSelectionModifier(event->modifiers() | Qt::ShiftModifier);
        return;
    case Qt::Key_Control:
        updateSelectionModifier(event->modifiers() | Qt::ControlModifier);
        return;
    case Qt::Key_Alt:
        updateSelectionModifier(event->modifiers() | Qt::AltModifier);
        return;
    case Qt::Key_0:
        if (!keypad)
            break;
        // Keypad 0 adds a key only when no key is picked.
        if (m_pointNumber == -1 && m_editor)
            m_editor->onAddPoint(this);
        return;
    case Qt::Key_N: {
        // N recentres the view on the mouse, but only when the mouse is over the visible area.
        const QPointF mouse = viewPointFromWindow(window()->mapFromGlobal(QCursor::pos()));
        const QRectF v = visibleViewRect();
        if (v.contains(mouse))
            scrollPoint(QPointF(mouse.x() - v.width() / 2, mouse.y() - v.height() / 2));
        return;
    }
    case Qt::Key_Period:
    case Qt::Key_Comma:
        if (!keypad)
            break;
        removeSelectedKey();
        return;
    case Qt::Key_Delete:
        removeSelectedKey();
        return;
    case Qt::Key_Left:
        // Moves the selection one frame left; m_startFrame is added because setSelectionAnimated
        // subtracts it again.
        setSelectionAnimated(float(m_selection.x() - 1 + m_startFrame), 0);
        return;
    case Qt::Key_Right:
        setSelectionAnimated(float(m_selection.x() + 1 + m_startFrame), 0);
        return;
    default:
        break;
    }
    OnlyView::keyPressEvent(event);
}

void EditorView::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
        // Masking out the released key keeps the state right whether or not the event still
        // reports it.
        updateSelectionModifier(event->modifiers() & ~Qt::ShiftModifier);
        return;
    case Qt::Key_Control:
        updateSelectionModifier(event->modifiers() & ~Qt::ControlModifier);
        return;
    case Qt::Key_Alt:
        updateSelectionModifier(event->modifiers() & ~Qt::AltModifier);
        return;
    default:
        OnlyView::keyReleaseEvent(event);
    }
}

// ---- drawing ----

void EditorView::paintEvent(QPaintEvent* event)
{
    const QRect exposed = event->rect().intersected(rect());
    if (exposed.isEmpty())
        return;
    QPainter painter(this);
    // While a band is being dragged, only the cached picture and the band outline are drawn.
    if (!m_band.isNull() && !m_bandImage.isNull()) {
        painter.drawImage(m_bandImageRect.topLeft(), m_bandImage);
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_band);
        return;
    }
    paintExposed(painter, exposed);
}

void EditorView::drawRect(cairo_t* cr, QRectF dirty)
{
    // Layers are drawn back to front: background, grid, curve, points, then the selection on top.
    if (m_needsUpdate)
        update();
    drawBackground(cr, dirty);
    drawGrid(cr, visibleViewRect());
    drawCurve(cr);
    drawPointsWithDelegate(cr, m_controller);
    drawSelection(cr, dirty, m_pointType == KeyPoint);
}

void EditorView::drawGrid(cairo_t* cr, QRectF r)
{
    if (!m_grid)
        return;
    drawXGrid(cr, r);
    drawYGrid(cr, r);
}

// Ticks inside [low, high] are fully opaque and fade linearly over the fade distance outside.
// Example: low 0, lowFade 20, position -5 gives (-5 - 0 + 20) / 20 = 0.75.
double EditorView::tickAlpha(double position, double low, double high, double lowFade, double highFade)
{
    if (position >= low && position <= high)
        return 1;
    double alpha = 0;
    if (position < low && lowFade > 0)
        alpha = (position - low + lowFade) / lowFade;
    else if (position > high && highFade > 0)
        alpha = (high - position + highFade) / highFade;
    return std::clamp(alpha, 0.0, 1.0);
}

void EditorView::drawXAxis(cairo_t* cr, QRectF r, bool halfTick, double offset)
{
    const double s = m_step.x();
    if (!(s > 0))
        return;
    const double t = axisTickSize();
    const double h = axisFontSize();
    const double x0 = m_DtoW.map(QPointF(r.left(), r.top())).x();
    const double x1 = m_DtoW.map(QPointF(r.right(), r.top())).x();
    // Ticks run from the step multiple at or below the visible left to the one at or above its
    // right. The fades are never longer than one step's width on screen.
    const double a = std::floor(x0 / s) * s, b = std::ceil(x1 / s) * s;
    const double d = std::fabs(s * m_WtoD.m11());
    const double lowFade = std::min(m_leftFade, d), highFade = std::min(m_scrollerWidth, d);
    auto deviceX = [&](double v) { return std::floor(m_WtoD.map(QPointF(v, 0)).x() + 0.5); };
    auto alphaAt = [&](double x) { return tickAlpha(x, r.left(), r.right(), lowFade, highFade); };
    auto halfTickAt = [&](double v) {
        const double x = deviceX(v);
        fillTick(cr, QRectF(x - offset, r.y() - t / 2, 1, t / 2), alphaAt(x));
    };
    if (halfTick)
        halfTickAt(a - s / 2);
    int ticks = 0;
    for (double v = a; v <= b && ticks < kMaxTicks; v += s, ++ticks) {
        const double x = deviceX(v);
        const double alpha = alphaAt(x);
        if (alpha > 0) {
            // Labels count frames from 1: with m_startFrame 0, world x 0 is labelled 1.
            const QString label = QString::asprintf("%.f", v + m_startFrame + 1);
            fillTick(cr, QRectF(x - offset, r.y() - t, 1, t), alpha);
            drawRulerText(cr, label, x - offset - axisTextWidth(label) / 2, r.y() - t - h);
        }
        if (halfTick)
            halfTickAt(v + s / 2);
    }
}

void EditorView::drawYAxis(cairo_t* cr, QRectF r, bool halfTick, double offset)
{
    const double s = m_step.y();
    if (!(s > 0))
        return;
    const double t = axisTickSize();
    const double h = axisFontSize();
    const double y0 = m_DtoW.map(QPointF(r.left(), r.top())).y();
    const double y1 = m_DtoW.map(QPointF(r.left(), r.bottom())).y();
    // m_pegOffset shifts the labelled values. Ticks fall on multiples of the step in those shifted
    // values, and deviceY takes the offset off again before mapping.
    const double a = std::floor((std::min(y0, y1) + m_pegOffset) / s) * s;
    const double b = std::ceil((std::max(y0, y1) + m_pegOffset) / s) * s;
    auto deviceY = [&](double v) { return std::floor(m_WtoD.map(QPointF(0, v - m_pegOffset)).y() + 0.5); };
    // Below the visible area the scroller hides the ticks, above it half a
    // label's height.
    auto alphaAt = [&](double y) { return tickAlpha(y, r.top(), r.bottom(), m_scrollerWidth, h / 2); };
    auto halfTickAt = [&](double v) {
        const double y = deviceY(v);
        // The ruler draws y-down, so each tick's position is offset minus its device y.
        fillTick(cr, QRectF(r.x() - t / 2, offset - y, t / 2, 1), alphaAt(y));
    };
    if (halfTick)
        halfTickAt(a - s / 2);
    int ticks = 0;
    for (double v = a; v <= b && ticks < kMaxTicks; v += s, ++ticks) {
        const double y = deviceY(v);
        const double alpha = alphaAt(y);
        if (alpha > 0) {
            const QString label = valueLabel(v);
            fillTick(cr, QRectF(r.x() - t, offset - y, t, 1), alpha);
            drawRulerText(cr, label, r.x() - axisTextWidth(label) - t, offset - y - h / 2);
        }
        if (halfTick)
            halfTickAt(v + s / 2);
    }
}
