/*
 * Paints one ruler of the curve editor. On each paint it wraps a fresh image in a cairo surface,
 * gives the engine's SplineRuler its size and the curve view's visible rectangle, and the ruler
 * calls back drawXAxis or drawYAxis, which pass the cairo context on to the view. The context
 * exists only during that call. Afterwards the image is drawn onto the widget, with an edge line
 * on the side that faces the curve. The accessory title is placed in the far band whenever it is
 * set and on every resize.
 */
#include "ColorUI/SplineRulerView.h"

#include "ColorUI/EditorView.h"

#include <QPainter>
#include <QPaintEvent>
#include <QStyle>

#include <algorithm>

#include <cairo.h>

SplineRulerView::SplineRulerView(SplineRuler::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_ruler(orientation, this), m_orientation(orientation)
{
    setAutoFillBackground(true);
}

void SplineRulerView::setAccessoryView(QWidget* accessory, int thickness)
{
    m_accessory = accessory;
    // A negative thickness is kept as 0.
    m_accessoryThickness = std::max(0, thickness);
    // Reparenting puts the title inside this ruler, where placeAccessory can set its geometry.
    if (accessory)
        accessory->setParent(this);
    placeAccessory();
}

void SplineRulerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAccessory();
}

void SplineRulerView::placeAccessory()
{
    if (!m_accessory)
        return;
    // The horizontal title stays clear of the scroller's width at both ends,
    // as the scrollers below it do.
    if (m_orientation == SplineRuler::kHorizontal) {
        // The inset is capped at half the width, so the title's width never goes below zero. With
        // a 20-pixel ruler and a 15-pixel scroller, the inset is 10 and the width is 0.
        const int inset = std::min(style()->pixelMetric(QStyle::PM_ScrollBarExtent), width() / 2);
        m_accessory->setGeometry(inset, 0, width() - 2 * inset, m_accessoryThickness);
    } else {
        m_accessory->setGeometry(0, 0, m_accessoryThickness, height());
    }
}

void SplineRulerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // With no view or an empty size, only the background is painted.
    if (!m_view || width() <= 0 || height() <= 0)
        return;
    // Premultiplied ARGB32 matches CAIRO_FORMAT_ARGB32's layout, so cairo draws straight into the
    // image's bytes, using its own row stride.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    image.fill(Qt::transparent);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                                                   image.height(), int(image.bytesPerLine()));
    // Set only while the ruler draws. Callbacks outside a paint find it null and return.
    m_cr = cairo_create(surface);
    m_ruler.SetFrame(UT_Rect(0, 0, width(), height()));
    const QRectF visible = m_view->visibleViewRect();
    // The visible rectangle is handed over as its four edges, left, top, right and bottom, and not
    // as a size.
    m_ruler.drawHashMarksAndLabelsInRect(UT_Rect(), UT_Rect(visible.left(), visible.top(), visible.right(),
                                                            visible.bottom()));
    cairo_destroy(m_cr);
    m_cr = nullptr;
    // Flushed before the surface goes, so all of cairo's drawing is in the image before it is
    // painted.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    painter.drawImage(0, 0, image);
    // The edge line between the ruler and the curve.
    painter.setPen(palette().color(QPalette::Mid));
    if (m_orientation == SplineRuler::kHorizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());
}

void SplineRulerView::drawXAxis(const UT_Rect& r, bool drawHalfTick)
{
    if (!m_cr || !m_view)
        return;
    // The ruler's left end is the visible area's left edge.
    m_view->drawXAxis(m_cr, QRectF(r.x0, r.y0, r.Width(), r.Height()), drawHalfTick, r.x0);
}

void SplineRulerView::drawYAxis(const UT_Rect& r, bool drawHalfTick)
{
    if (!m_cr || !m_view)
        return;
    // The ruler's top is the visible area's top, the largest view y.
    m_view->drawYAxis(m_cr, QRectF(r.x0, r.y0, r.Width(), r.Height()), drawHalfTick, r.y1);
}
