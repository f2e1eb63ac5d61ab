#pragma once

#include <QStyledItemDelegate>

// The outline's visibility boxes: the whole cell filled by level mode, then
// an untitled check box.
class TL_CheckCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
