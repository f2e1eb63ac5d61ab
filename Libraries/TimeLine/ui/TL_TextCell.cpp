#include "TL_TextCell.h"

#include "TL_LevelMode.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <vector>

namespace {

constexpr QChar kEllipsis(0x2026);
// Space between the icon and the name.
constexpr int kIconGap = 2;

// Lengths of the title's starts that end between two characters as the user
// sees them: never inside a surrogate pair or a combining sequence.
std::vector<qsizetype> CharacterBoundaries(const QString& title)
{
    std::vector<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        boundaries.push_back(at);
    return boundaries;
}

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
    if (widthOf(title) <= width)
        return title;
    const std::vector<qsizetype> boundaries = CharacterBoundaries(title);
    // Halving over whole characters between a start that fits (lo) and one
    // that does not (hi). It ends once they are neighbours, also when no
    // start fits at all (a name column dragged narrower than the ellipsis):
    // the answer is then the ellipsis alone.
    std::size_t lo = 0;
    std::size_t hi = boundaries.size();
    QString best(kEllipsis);
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        QString candidate = title.left(boundaries[mid - 1]) + kEllipsis;
        if (widthOf(candidate) <= width) {
            lo = mid;
            best = std::move(candidate);
        } else {
            hi = mid;
        }
    }
    return best;
}

QString TL_TextCell::FitTitle(const QString& title, qreal width, const QFontMetricsF& metrics)
{
    return FitTitle(title, width, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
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
    painter->save();
    if (std::optional<QColor> ground = TL_TextCellBackground(index.data(kTL_LevelModeRole).toInt()))
        painter->fillRect(frame, *ground);
    int textLeft = frame.x() + kIconGap;
    const QImage icon = DecorationImage(index.data(Qt::DecorationRole));
    if (!icon.isNull()) {
        const QSize size = icon.deviceIndependentSize().toSize();
        painter->drawImage(QRect(QPoint(frame.x(), frame.y() + (frame.height() - size.height()) / 2), size), icon);
        textLeft += size.width();
    }
    const QFont font = CellFont(index.data(kTL_BoldRole).toBool());
    const QRect textRect(textLeft, frame.y(), std::max(0, frame.right() + 1 - textLeft), frame.height());
    const QString title = FitTitle(index.data(Qt::DisplayRole).toString(), textRect.width(), QFontMetricsF(font));
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::Active, QPalette::Text));
    painter->setClipRect(textRect);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    painter->restore();
}
