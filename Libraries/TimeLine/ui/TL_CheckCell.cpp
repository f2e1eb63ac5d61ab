/*
 * Paints a visibility cell by filling it with the colour for its level mode, then centring a style
 * check box when the index carries a check state.
 */
#include "TL_CheckCell.h"

#include "TL_LevelMode.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

void TL_CheckCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->fillRect(option.rect, TL_CheckCellBackground(index.data(kTL_LevelModeRole).toInt()));
    const QVariant state = index.data(Qt::CheckStateRole);
    // Cells with no check state, such as name cells, get only the background.
    if (!state.isValid())
        return;
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton box;
    // Only the enabled flag is kept from the item's state, and on or off follows Qt::Checked.
    box.state = option.state & QStyle::State_Enabled;
    box.state |= state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &box, option.widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &box, option.widget);
    box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(w, h), option.rect);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}
