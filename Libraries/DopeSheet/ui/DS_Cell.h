#pragma once

#include "TableCell.h"

#include <QColor>

class PelmoCellData;

// The base of the exposure sheet's data cells. Around what its kind draws
// inside, it draws the selection, the element's colour line and the frame
// of the current cell. The kinds share one layout of the text, the picture
// and the note and lock marks.
class DS_Cell : public TableCell {
public:
    const QColor& color() const { return m_color; }
    void setColor(QColor color) { m_color = std::move(color); }

    void drawWithFrame(QPainter& painter, const QRect& frame, ExtendedTableView& view) override;
    // The field editor stands 3 points shorter than the cell.
    QRect editingFrame(const QRect& frame) const override { return frame.adjusted(0, 0, 0, -3); }

    // A picture of the program's resources by name ("annot", "lock",
    // "MouthA"), or a null image.
    static QImage namedImage(const QString& name);
    static QColor selectedBackgroundColor() { return QColor(181, 213, 255); }

protected:
    enum class Kind { Vector, Sound, Media };
    // The layout shared by the kinds: `text` is what the kind shows,
    // `picture` the picture above it, `textAtTop` puts it at the top (above a
    // waveform).
    void drawInteriorText(QPainter& painter, const QRect& frame, Kind kind, const QString& text,
                          const QImage& picture, bool textAtTop);
    // An empty cell that is not selected is all white, with nothing more.
    bool drawnAsBlank(QPainter& painter, const QRect& frame, bool empty);
    bool isSelectedLook() const { return state() || isHighlighted(); }
    // The cell value's display data, or null.
    const PelmoCellData* cellData() const;

private:
    QColor m_color;
};
