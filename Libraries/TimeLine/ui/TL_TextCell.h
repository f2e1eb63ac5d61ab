#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QFontMetricsF;

// The outline's name cells: the row's ground by level mode, the icon flush
// left and centred, then the name fitted with a trailing ellipsis. Never
// draws the toolkit's selection highlight.
class TL_TextCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // `title` itself when it fits `width`, else its longest start that fits
    // followed by an ellipsis, cut between characters as the user sees them;
    // the ellipsis alone when not even that fits.
    static QString FitTitle(const QString& title, qreal width, const std::function<qreal(const QString&)>& widthOf);
    static QString FitTitle(const QString& title, qreal width, const QFontMetricsF& metrics);
    // The face of a row: bold for the camera in use.
    static QFont CellFont(bool bold);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
