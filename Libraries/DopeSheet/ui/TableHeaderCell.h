#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class ExtTableHeaderView;
class QPainter;

// A column's header cell: the header background with a title (and for the
// exposure sheet a picture). The header view draws each visible one.
class TableHeaderCell {
public:
    virtual ~TableHeaderCell() = default;

    const QString& title() const { return m_title; }
    void setTitle(QString title) { m_title = std::move(title); }
    const QImage& image() const { return m_image; }
    void setImage(QImage image) { m_image = std::move(image); }
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

    // The background, then the interior. `header` is null for a blank cell
    // drawn outside any header (the corner, the strip right of the columns).
    void drawWithFrame(QPainter& painter, const QRect& frame, ExtTableHeaderView* header);
    virtual void drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtTableHeaderView* header);

    static void drawBackground(QPainter& painter, const QRect& frame);
    // Where the picture and the title go inside a frame.
    QRect imageRectForBounds(const QRect& bounds) const;
    QRect titleRectForBounds(const QRect& bounds) const;

private:
    QString m_title;
    QImage m_image;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};
