/*
 * Paints the outline's name cells itself, without the base delegate: the level mode's ground, the
 * decoration icon at the left edge, then the display text fitted to the space left, bold when the
 * bold role says so. FitTitle and CellFont are static, so the same fitting and face can be used
 * outside painting.
 */
#include "TL_TextCell.h"

#include "TL_LevelMode.h"

#include "QtFitTitle.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>

namespace {

constexpr QChar kEllipsis(0x2026);
// Space between the icon and the name.
constexpr int kIconGap = 2;

// Turns the decoration into an image: a pixmap is converted, an icon is taken at its first listed
// size or at 16 by 16 when it lists none, and anything else gives a null image.
QImage DecorationImage(const QVariant& decoration)
{
    if (decoration.canConvert<QImage>() && decoration.typeId() == QMetaType::QImage)
        return decoration.value<QImage>();
    if (decoration.typeId() == QMetaType::QPixmap)
        return decoration.value<QPixmap>().toImage();
    if (decoration.typeId() == QMetaType::QIcon) {
        const QIcon icon = decoration.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        return icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.front()).toImage();
    }
    return {};
}

} // namespace

QString TL_TextCell::FitTitle(const QString& title, qreal width, const std::function<qreal(const QString&)>& widthOf)
{
    return QtFitTitleToWidth(title, width, widthOf, QString(kEllipsis));
}

QString TL_TextCell::FitTitle(const QString& title, qreal width, const QFontMetricsF& metrics)
{
    return QtFitTitleToWidth(title, width, metrics, QString(kEllipsis));
}

QFont TL_TextCell::CellFont(bool bold)
{
    QFont font = QApplication::font();
    font.setBold(bold);
    return font;
}

void TL_TextCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect frame = option.rect;
    // save and restore bracket the font, pen and clip set below.
    painter->save();
    if (std::optional<QColor> ground = TL_TextCellBackground(index.data(kTL_LevelModeRole).toInt()))
        painter->fillRect(frame, *ground);
    int textLeft = frame.x() + kIconGap;
    const QImage icon = DecorationImage(index.data(Qt::DecorationRole));
    if (!icon.isNull()) {
        const QSize size = icon.deviceIndependentSize().toSize();
        // For example a 20-pixel row and a 16-pixel icon put the icon 2 pixels down.
        painter->drawImage(QRect(QPoint(frame.x(), frame.y() + (frame.height() - size.height()) / 2), size), icon);
        textLeft += size.width();
    }
    const QFont font = CellFont(index.data(kTL_BoldRole).toBool());
    // right() + 1 is the frame's far edge; a 100-pixel frame at x 0 with a 16-pixel icon leaves
    // text from x 18, 82 pixels wide.
    const QRect textRect(textLeft, frame.y(), std::max(0, frame.right() + 1 - textLeft), frame.height());
    const QString title = FitTitle(index.data(Qt::DisplayRole).toString(), textRect.width(), QFontMetricsF(font));
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
    // The clip keeps glyphs that overhang the fitted width inside the cell.
    painter->setClipRect(textRect);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    painter->restore();
}
