/*
 * Paints one colour swatch and decides whether it owns the colour object it shows. Both setters
 * first call dropColor, which deletes the old colour only while the owner flag is set, and then
 * store the new pointer without redrawing. paintEvent renders the stored colour through an image
 * drawn with Cairo and then frames it.
 */
#include "ColorUI/CUI_ColorRectView.h"

#include "ColorUI/CUI_CairoPainting.h"

#include "ColorValues/CUI_ColorValues.h"

#include "Color/CM_Color.h"

#include <QPainter>
#include <QPalette>

CUI_ColorRectView::CUI_ColorRectView(QWidget* parent) : QWidget(parent) {}

CUI_ColorRectView::~CUI_ColorRectView() { dropColor(); }

void CUI_ColorRectView::dropColor()
{
    // With ownership off, the pointer belongs to someone else (the gradient editor turns it off
    // for its preview), so it is only forgotten.
    if (m_owner)
        CUI_DeleteColor(m_color);
    m_color = nullptr;
}

void CUI_ColorRectView::setColor(CM_RGBA rgba)
{
    dropColor();
    m_color = CUI_NewSolidColor(rgba);
}

void CUI_ColorRectView::setBaseColor(CM_BaseColorObj* color)
{
    dropColor();
    m_color = color;
}

// With no colour set this returns null instead of asking the colour for its RGBA.
CM_RGBA* CUI_ColorRectView::getColor() const { return m_color ? CUI_RGBAOfColor(m_color) : nullptr; }

void CUI_ColorRectView::paintEvent(QPaintEvent*)
{
    if (!m_color || !m_visible)
        return;
    QPainter painter(this);
    const QRect bounds = rect();
    if (!m_enable) {
        QColor grey = palette().color(QPalette::Disabled, QPalette::WindowText);
        grey.setAlphaF(0.5f);
        painter.fillRect(bounds, grey);
        painter.setPen(QColor(Qt::lightGray));
        painter.drawRect(bounds.adjusted(0, 0, -1, -1));
        return;
    }
    const CM_BaseColorObj* color = m_color;
    // The image is exactly the widget's size and is drawn at the origin, so the colour fills the
    // whole rect before the two frames go on top.
    painter.drawImage(0, 0, CUI_PaintWithCairo(bounds.size(), [&](NSGraphicsContext* context) {
                          CUI_DrawColor(context, color, 0, 0, bounds.width(), bounds.height(), false);
                      }));
    painter.setPen(Qt::black);
    painter.drawRect(bounds.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::darkGray);
    painter.drawRect(bounds.adjusted(1, 1, -2, -2));
}
