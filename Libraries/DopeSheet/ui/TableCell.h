#pragma once

#include <QImage>
#include <QRect>
#include <QString>

class ExtendedTableView;
class QFont;
class QFontMetricsF;
class QPainter;
class TableData;

// The data cell of a table column: one object serves every row of its column.
// Before each drawing the table gives it the row's picture, title, value and
// highlighted and current state; the cell keeps nothing else between rows.
class TableCell {
public:
    virtual ~TableCell() = default;

    const QImage& image() const { return m_image; }
    void setImage(QImage image) { m_image = std::move(image); }
    const QString& title() const { return m_title; }
    void setTitle(QString title) { m_title = std::move(title); }
    // The row's value, valid only while the cell draws; may be null.
    const TableData* representedObject() const { return m_value; }
    void setRepresentedObject(const TableData* value) { m_value = value; }
    // A value handed over as the object to show: its text becomes the title.
    virtual void setObjectValue(const TableData* value);

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool flag) { m_highlighted = flag; }
    // Checked state of the cell; a cell that is on draws as selected.
    bool state() const { return m_state; }
    void setState(bool on) { m_state = on; }
    virtual void setCurrent(bool flag) { m_current = flag; }
    bool isCurrent() const { return m_current; }

    bool isEditable() const { return m_editable; }
    void setEditable(bool flag) { m_editable = flag; }

    // Draws the whole cell into `frame` of the table's coordinates.
    virtual void drawWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView& view);
    virtual void drawInteriorWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView& view);
    // The in-place editor's frame for a cell drawn in `frame`.
    virtual QRect editingFrame(const QRect& frame) const { return frame; }

    // Highlights and draws at once, as a click feedback does.
    void highlight(bool flag, QPainter& painter, const QRect& frame, ExtendedTableView& view)
    {
        setHighlighted(flag);
        drawWithFrame(painter, frame, view);
    }

    // The text font of every table cell, and its measures: the small system
    // font unless another one is set.
    static const QFont& font();
    static const QFontMetricsF& fontMetrics();
    static void setFont(const QFont& font);

private:
    QImage m_image;
    QString m_title;
    const TableData* m_value = nullptr;
    bool m_highlighted = false;
    bool m_state = false;
    bool m_current = false;
    bool m_editable = true;
};
