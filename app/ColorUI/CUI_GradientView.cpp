/*
 * Draws a gradient strip and its markers and turns mouse input into calls on a separate engine,
 * which is reached through the CUI_GradientViewImp_* functions. The engine's coordinates grow
 * upwards, so recalcRects gives it flipped rectangles and mouse positions are flipped before they
 * are passed in. The engine calls DrawOneMarker back during paintEvent, through a painter pointer
 * that is set only for that call. Changes go to the controller interface, and an attached
 * CUI_ColorRectView shows the engine's own gradient object without owning it.
 */
#include "ColorUI/CUI_GradientView.h"

#include "ColorUI/CUI_CairoPainting.h"
#include "ColorUI/CUI_ColorPanelControllerAPI.h"
#include "ColorUI/CUI_ColorRectView.h"

#include "Gradient/CUI_GradientViewImp.h"
#include "Swatches/CUI_ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

CUI_GradientView::CUI_GradientView(QWidget* parent)
    : QWidget(parent), m_gradientImp(CUI_GradientViewImp_create(this))
{
    recalcRects();
}

CUI_GradientView::~CUI_GradientView()
{
    // The preview only borrows the engine's colour, so it is cleared before the engine is deleted
    // and never keeps a dangling pointer.
    if (m_gradPreview && m_gradPreview->baseColor() == get())
        m_gradPreview->setBaseColor(nullptr);
    CUI_GradientViewImp_delete(m_gradientImp);
}

void CUI_GradientView::attachPreview(CUI_ColorRectView* preview)
{
    m_gradPreview = preview;
    if (!preview)
        return;
    // Turning ownership off stops the preview from deleting the engine's gradient, and the colour
    // is shown because a preview otherwise draws nothing.
    preview->setOwner(false);
    preview->setColorShown(true);
}

int CUI_GradientView::setGradient(const CM_BaseColorObj* color)
{
    // The engine returns the type, and the preview is pointed again at the engine's current colour
    // object.
    const int type = CUI_GradientViewImp_setGradient(m_gradientImp, color);
    if (m_gradPreview)
        m_gradPreview->setBaseColor(get());
    Redisplay();
    return type;
}

CM_Color* CUI_GradientView::get() const { return CUI_GradientViewImp_color(m_gradientImp); }

void CUI_GradientView::setMarkerColor(CM_RGBA color)
{
    CUI_GradientViewImp_setMarkerColor(m_gradientImp, color);
    Redisplay();
}

CM_RGBA CUI_GradientView::getMarkerColor() const { return CUI_GradientViewImp_markerColor(m_gradientImp); }

void CUI_GradientView::changeColorType(int type)
{
    // Setting the current type again does nothing: no redraw and no change notification.
    if (type == CUI_GradientViewImp_gradientType(m_gradientImp))
        return;
    CUI_GradientViewImp_setGradientType(m_gradientImp, type);
    Redisplay();
    notifyGradChange();
}

void CUI_GradientView::changeSelection()
{
    const CM_RGBA color = CUI_GradientViewImp_selectedMarkerColor(m_gradientImp);
    // The selected marker's colour is packed here, so the controller receives both forms of it.
    if (m_parentInterface)
        m_parentInterface->onGradientMarkerChange(color, CUI_PackColor(color));
}

void CUI_GradientView::notifyGradChange()
{
    if (m_parentInterface)
        m_parentInterface->onGradientChange();
}

void CUI_GradientView::changeState(bool enabled)
{
    m_bEnable = enabled;
    if (m_gradPreview)
        m_gradPreview->changeState(enabled);
}

void CUI_GradientView::Redisplay()
{
    update();
    if (m_gradPreview)
        m_gradPreview->update();
}

void CUI_GradientView::recalcRects()
{
    const double bw = width();
    const double bh = height();
    // Coordinates grow upwards here: the strip is the upper two thirds,
    // 6 pixels in from either side; the marker band the lower third.
    const double stripWidth = bw - 12.0;
    // For a 112x30 widget: the strip is 100x20 at (6,10), so its bottom is 10 up from the widget's
    // foot; the marker band is 12x10 at the origin, and m_nOffset is 6.
    const double stripHeight = bh * 2.0 / 3.0;
    m_gradRectEditor = QRectF(6.0, bh - stripHeight, stripWidth, stripHeight);
    m_nEditorWidth = int(stripWidth);
    const CUI_GradientRect editor{int(m_gradRectEditor.x()), int(m_gradRectEditor.y()) + int(stripHeight),
                                  int(m_gradRectEditor.x()) + int(stripWidth), int(m_gradRectEditor.y())};
    m_gradRectMarker = QRectF(0.0, 0.0, bw - stripWidth, bh - stripHeight);
    const CUI_GradientRect marker{0, int(m_gradRectMarker.height()), int(m_gradRectMarker.width()), 0};
    m_nOffset = int(m_gradRectEditor.x() - m_gradRectMarker.x());
    CUI_GradientViewImp_setRects(m_gradientImp, editor, marker, m_nEditorWidth, m_nOffset);
}

void CUI_GradientView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    recalcRects();
}

void CUI_GradientView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The strip in the widget's own coordinates, which run downwards.
    const int stripHeight = int(m_gradRectEditor.height());
    // Flips the strip to downward coordinates: in the 30-high example, y = 30 - 10 - 20 = 0, so
    // the strip sits at the top.
    const QRect strip(int(m_gradRectEditor.x()), height() - int(m_gradRectEditor.y()) - stripHeight,
                      int(m_gradRectEditor.width()), stripHeight);
    if (strip.width() <= 0 || strip.height() <= 0)
        return;
    if (!m_bEnable) {
        QColor grey = palette().color(QPalette::Disabled, QPalette::WindowText);
        grey.setAlphaF(0.5f);
        painter.fillRect(strip, grey);
        painter.setPen(QColor(Qt::lightGray));
        painter.drawRect(strip.adjusted(0, 0, -1, -1));
        return;
    }
    const CM_Color* gradient = get();
    painter.drawImage(strip.topLeft(), CUI_PaintWithCairo(strip.size(), [&](NSGraphicsContext* context) {
                          CUI_DrawColorSwatch(0, 0, strip.width(), strip.height(), context, gradient, true);
                      }));
    painter.setPen(Qt::black);
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::darkGray);
    painter.drawRect(strip.adjusted(1, 1, -2, -2));
    painter.setRenderHint(QPainter::Antialiasing, false);
    // m_painter is set only while the engine draws markers, so a DrawOneMarker call outside a
    // paint event returns early.
    m_painter = &painter;
    CUI_GradientViewImp_drawMarkers(m_gradientImp);
    m_painter = nullptr;
}

void CUI_GradientView::DrawOneMarker(int x, uint32_t packedColor, bool selected)
{
    if (!m_painter)
        return;
    QPainter& painter = *m_painter;
    const int h = int(m_gradRectMarker.height());
    // The band's points grow upwards from the view's bottom edge.
    const auto at = [this](double px, double py) { return QPointF(px, height() - py); };
    // The marker is a pentagon 8 pixels wide, with its tip at h-1 and its sides from h-6 to h-16
    // up from the bottom; with h = 10 the tip lies 9 pixels above the bottom edge.
    QPainterPath outline(at(x, h - 1));
    outline.lineTo(at(x + 4, h - 6));
    outline.lineTo(at(x + 4, h - 16));
    outline.lineTo(at(x - 4, h - 16));
    outline.lineTo(at(x - 4, h - 6));
    outline.closeSubpath();
    const CM_RGBA color = CUI_UnpackColor(packedColor);
    painter.fillPath(outline, QColor(color.r, color.g, color.b));
    painter.setPen(Qt::black);
    painter.drawPath(outline);
    if (!selected)
        return;
    const QRect square(x - 3, height() - (h - 14) - 6, 6, 6);
    painter.setPen(Qt::black);
    painter.drawRect(square.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawRect(square.adjusted(1, 1, -2, -2));
}

QPoint CUI_GradientView::engineLocation(const QMouseEvent* event) const
{
    const QPointF p = event->position();
    // Flips y to the engine's upward axis: a click at y = 5 in a 30-high widget becomes 25.
    return QPoint(int(p.x()), int(double(height()) - p.y()));
}

void CUI_GradientView::mousePressEvent(QMouseEvent* event)
{
    // A disabled view ignores all mouse input, and only the left button starts, drags or ends an
    // edit.
    if (!m_bEnable || event->button() != Qt::LeftButton)
        return;
    const QPoint p = engineLocation(event);
    CUI_GradientViewImp_mouseDown(m_gradientImp, p.x(), p.y());
}

void CUI_GradientView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bEnable || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = engineLocation(event);
    CUI_GradientViewImp_mouseDragged(m_gradientImp, p.x(), p.y());
}

void CUI_GradientView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bEnable || event->button() != Qt::LeftButton)
        return;
    CUI_GradientViewImp_mouseUp(m_gradientImp);
}
