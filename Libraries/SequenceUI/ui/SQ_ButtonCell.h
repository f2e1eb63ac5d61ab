#pragma once

#include <QStyledItemDelegate>

// The current-scene radio button or the visibility check box of a row,
// drawn from the row's check state and centred in its column.
class SQ_ButtonCell : public QStyledItemDelegate {
public:
    enum class Kind { Radio, CheckBox };

    SQ_ButtonCell(Kind kind, QObject* parent) : QStyledItemDelegate(parent), m_kind(kind) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Kind m_kind;
};
