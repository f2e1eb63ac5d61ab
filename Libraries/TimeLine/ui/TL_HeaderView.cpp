/*
 * Clears the outline's selection on each press, then handles the press as usual.
 */
#include "TL_HeaderView.h"

#include <QAbstractItemView>
#include <QMouseEvent>

TL_HeaderView::TL_HeaderView(QWidget* parent)
    : QWidget(parent)
{
}

void TL_HeaderView::mousePressEvent(QMouseEvent* event)
{
    if (m_outline)
        m_outline->clearSelection();
    QWidget::mousePressEvent(event);
}
