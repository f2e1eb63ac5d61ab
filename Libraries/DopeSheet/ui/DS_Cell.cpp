/*
 * Draws the shared parts of every exposure-sheet data cell. drawWithFrame lays the selection under
 * the kind-specific interior and the colour line and current-cell frame over it. The kinds call
 * drawnAsBlank first and stop when it paints white. Otherwise they pass their text and picture to
 * drawInteriorText, which places the text, shortens it to the room left by the note and lock
 * marks, and draws those marks. namedImage keeps one process-wide cache of resource pictures.
 */
#include "DS_Cell.h"

#include "DS_HeaderCell.h"
#include "PelmoCellData.h"
#include "TableData.h"

#include "Images/NSImages.h"
#include "QtImage.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

namespace {

constexpr qreal kDSCellNoteRoom = 12.0;
constexpr qreal kDSCellLockRoom = 14.0;

} // namespace

QImage DS_Cell::namedImage(const QString& name)
{
    // Null images are cached too, so a name with no picture, or one whose resource is not a
    // QtImage, is looked up only once.
    static QHash<QString, QImage> cache;
    auto found = cache.find(name);
    if (found != cache.end())
        return found.value();
    QImage image;
    if (auto* named = dynamic_cast<QtImage*>(NSImageRef_imageNamed(name.toUtf8().constData())))
        image = named->PreferredBitmap();
    cache.insert(name, image);
    return image;
}

const PelmoCellData* DS_Cell::cellData() const
{
    const TableData* value = representedObject();
    return value ? value->userData().get() : nullptr;
}

void DS_Cell::drawWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView& view)
{
    // Order matters: the selection background goes down first so the interior draws over it. The
    // colour line at x + 5 and the current-cell frame, inset 4, are drawn last so nothing covers
    // them.
    const bool selected = isSelectedLook();
    if (selected) {
        painter.setPen(Qt::white);
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.fillRect(frame.adjusted(2, 2, -2, -2), selectedBackgroundColor());
    }
    drawInteriorWithFrame(painter, frame, view);
    if (m_color.isValid()) {
        painter.setPen(QPen(m_color, 1.0));
        painter.drawLine(QPointF(frame.x() + 5.0, frame.y() + 2.0),
                         QPointF(frame.x() + 5.0, frame.y() + frame.height() - 2.0));
    }
    if (selected && isCurrent()) {
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame.adjusted(4, 4, -5, -5));
    }
}

bool DS_Cell::drawnAsBlank(QPainter& painter, const QRect& frame, bool empty)
{
    if (!empty || isSelectedLook())
        return false;
    painter.fillRect(frame, Qt::white);
    return true;
}

void DS_Cell::drawInteriorText(QPainter& painter, const QRect& frame, Kind kind, const QString& text,
                               const QImage& picture, bool textAtTop)
{
    const PelmoCellData* data = cellData();
    const QRectF area = QRectF(frame).adjusted(2.0, 2.0, -2.0, -2.0);
    const QFontMetricsF& metrics = fontMetrics();
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());

    // The text box is centred horizontally and sits 3 points above the bottom of the area, which
    // is the frame inset by 2 on each side.
    QRectF t(area.x() + (area.width() - size.width()) * 0.5, area.y() + area.height() - 3.0 - size.height(),
             size.width(), size.height());
    if (textAtTop)
        t.moveTop(area.y() + 4.0);

    const bool noted = data && data->hasToolTip();
    const bool locked = data && data->isLocked();
    const qreal tip = noted ? kDSCellNoteRoom : 0.0;
    const qreal lock = locked ? kDSCellLockRoom : 0.0;
    // Example: a 60-point frame gives a 56-point area; with both a note and a lock, room is 56 −
    // 12 − 14 − 5 = 25, so a 40-point text box is cut to 25 and fitTitle shortens the text to
    // that.
    const qreal room = area.width() - tip - lock - 5.0;
    if (t.width() >= room)
        t.setWidth(room);
    // A locked cell pushes the text 14 points in, so it clears the lock mark drawn at area.x() +
    // 2.
    const qreal margin = locked ? 14.0 : 5.0;
    if (t.x() <= area.x() + margin)
        t.moveLeft(area.x() + margin);

    painter.save();
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(Qt::black);
    const QString shown = DS_HeaderCell::fitTitle(text, t, metrics);
    painter.drawText(QPointF(t.x(), t.y() + metrics.ascent()), shown);

    if (!picture.isNull())
        painter.drawImage(QPointF(area.x() + (area.width() - picture.width()) * 0.5, area.y() + 2.0), picture);
    // Marks stand with their bottom 14 points below the text's top.
    if (noted && kind != Kind::Media) {
        const QImage note = namedImage(QStringLiteral("annot"));
        // The note mark stands 13 points in from the right edge for drawings and 16 for other
        // kinds; media cells keep its room but skip the mark.
        const qreal x = area.x() + area.width() - (kind == Kind::Vector ? 13.0 : 16.0);
        painter.drawImage(QPointF(x, t.y() + 14.0 - note.height()), note);
    }
    if (locked && kind != Kind::Sound) {
        const QImage mark = namedImage(QStringLiteral("lock"));
        painter.drawImage(QPointF(area.x() + 2.0, t.y() + 14.0 - mark.height()), mark);
    }
    painter.restore();
}
