/*
 * Paints and sizes the cells of a row's current-scene and visibility columns. The style first
 * draws the ordinary item background, without its own check indicator. Then a radio button or
 * check box, chosen by the cell's kind, is drawn centred in the cell, on when the row's check
 * state is Checked. The size hint allows for the indicator plus a small margin.
 */
#include "SQ_ButtonCell.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

void SQ_ButtonCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Without this the style would also draw its own check box at the cell's edge, beside the
    // centred one.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const bool radio = m_kind == Kind::Radio;
    QStyleOptionButton button;
    button.state = QStyle::State_Enabled;
    // Only Qt::Checked turns the button on; unchecked and partly checked both draw it off.
    button.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    const int width = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                         nullptr, option.widget);
    const int height = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight,
                                          nullptr, option.widget);
    button.rect = QRect(0, 0, width, height);
    // The indicator keeps its style size and is moved so its centre falls on the cell's centre.
    button.rect.moveCenter(option.rect.center());
    button.palette = option.palette;
    style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &button, painter,
                         option.widget);
}

QSize SQ_ButtonCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // The check-box width is used for both kinds; a 13-pixel indicator gives a 17 by 17 hint.
    const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
    return {side + 4, side + 4};
}
