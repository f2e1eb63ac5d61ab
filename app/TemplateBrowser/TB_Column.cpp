/*
 * A widget that owns a column's cells, stacks them top to bottom by each cell's own height, and
 * paints them, highlighting the selected row. The tops of the rows are cached by relayout, and
 * cellFrame, rowAtPoint and painting read that cache, so every change to the cells goes through
 * relayout. Mouse and key events go to the nearest TB_ColumnBrowser among the ancestors, which
 * decides what they mean. An in-place QLineEdit handles renaming: editRow opens it, and Return,
 * Escape or focus loss end it through finishEditing, which tells the cell and emits renameEnded.
 */
#include "TemplateBrowser/TB_Column.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

TB_Column::TB_Column(QWidget* parent) : QWidget(parent)
{
    // Opaque, because paintEvent fills every exposed rectangle with the base colour itself. Click
    // focus lets the column take keys after a click.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

TB_Column::~TB_Column()
{
    // The editor's end must not reach cells that are going.
    if (m_editor)
        m_editor->removeEventFilter(this);
}

void TB_Column::addCell(std::unique_ptr<TB_Cell> cell)
{
    // Each addition lays out the whole column again, so filling n cells costs n layouts.
    m_cells.push_back(std::move(cell));
    relayout();
}

void TB_Column::removeAllCells()
{
    // Any rename ends first without keeping the text, while its cell still exists, and the
    // selection is cleared because the rows are gone.
    finishEditing(false);
    m_cells.clear();
    m_selectedRow = -1;
    relayout();
}

TB_Cell* TB_Column::cellAt(int row) const
{
    return row >= 0 && row < cellCount() ? m_cells[size_t(row)].get() : nullptr;
}

int TB_Column::rowAtPoint(QPoint point) const
{
    // The point is in the column's coordinates; a point left or right of the column finds no row
    // even where a frame would contain it.
    if (point.x() < 0 || point.x() >= width())
        return -1;
    for (int row = 0; row < cellCount(); ++row) {
        if (cellFrame(row).contains(point))
            return row;
    }
    return -1;
}

QRect TB_Column::cellFrame(int row) const
{
    if (!cellAt(row))
        return {};
    // A row ends where the next begins, and the last ends at the total height. Example: rows of 18
    // and 138 give tops 0 and 18 and a height of 156, so row 1's frame is y 18, height 138.
    const int bottom = size_t(row) + 1 < m_tops.size() ? m_tops[size_t(row) + 1] : m_height;
    return QRect(0, m_tops[size_t(row)], width(), bottom - m_tops[size_t(row)]);
}

void TB_Column::dropNodes()
{
    for (auto& cell : m_cells)
        cell->dropNode();
}

void TB_Column::selectRow(int row)
{
    // Any row without a cell clears the selection; the old cell is unhighlighted before the new
    // one is highlighted.
    if (!cellAt(row))
        row = -1;
    if (TB_Cell* old = selectedCell())
        old->setHighlighted(false);
    m_selectedRow = row;
    if (TB_Cell* cell = selectedCell())
        cell->setHighlighted(true);
    update();
}

void TB_Column::editRow(int row, int start, int length)
{
    TB_Cell* cell = cellAt(row);
    // Disabled cells, such as the information rows, are never edited.
    if (!cell || !cell->isEnabled())
        return;
    finishEditing(false);
    cell->setEditable(true);
    m_editedRow = row;
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("TB_ColumnEditor"));
    m_editor->setFrame(true);
    m_editor->setFont(cell->stringAttributes());
    m_editor->setText(cell->stringValue());
    m_editor->setGeometry(cell->editingFrame(QRectF(cellFrame(row))).toRect());
    // A negative length selects the whole name; otherwise `length` units from `start` are
    // selected.
    if (length < 0)
        m_editor->selectAll();
    else
        m_editor->setSelection(start, length);
    // The filter routes the editor's keys and focus loss to eventFilter.
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->setFocus(Qt::OtherFocusReason);
}

void TB_Column::textDidEndEditing() { finishEditing(true); }

void TB_Column::abortEditing() { finishEditing(false); }

void TB_Column::finishEditing(bool keepText)
{
    if (!m_editor)
        return;
    // Taken first: the rename may show alerts whose focus changes come back
    // here.
    QLineEdit* editor = m_editor;
    m_editor = nullptr;
    const int row = m_editedRow;
    m_editedRow = -1;
    editor->removeEventFilter(this);
    editor->hide();
    // The deletion is deferred, so the editor's text can still be read below.
    editor->deleteLater();
    TB_Cell* cell = cellAt(row);
    if (!cell)
        return;
    // Aborting passes back the cell's own shown text in place of what was typed.
    const QString text = keepText ? editor->text() : cell->stringValue();
    const bool renamed = cell->endEditing(text);
    // The selected cell's tool tip becomes its possibly new name.
    if (TB_Cell* selected = selectedCell())
        selected->setToolTip(selected->stringValue());
    update();
    emit renameEnded(row, renamed);
}

QImage TB_Column::dragImageForRect(const QRect& rect)
{
    // The image has the full requested size and stays transparent outside the column. Example:
    // rect x −10, width 100, is clipped to x 0, width 90, and the grabbed pixels are drawn at x
    // 10.
    const QRect area = rect.intersected(this->rect());
    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (area.isEmpty())
        return image;
    const QPixmap onScreen = grab(area);
    QPainter painter(&image);
    painter.setOpacity(TB_Cell::kDragImageOpacity);
    painter.drawPixmap(area.topLeft() - rect.topLeft(), onScreen);
    return image;
}

QImage TB_Column::imageForCell(TB_Cell* cell, const QRect& rect)
{
    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    // The background is the active highlight colour at half alpha.
    QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    highlight.setAlphaF(0.5);
    image.fill(highlight);
    if (!cell)
        return image;
    const bool highlighted = cell->isHighlighted();
    // The cell is drawn unhighlighted, so its text takes the normal colour, and then its highlight
    // is restored.
    cell->setHighlighted(false);
    QPainter painter(&image);
    cell->drawInteriorWithFrame(painter, QRectF(QPointF(0, 0), QSizeF(rect.size())), this);
    painter.end();
    cell->setHighlighted(highlighted);
    return image;
}

TB_ColumnBrowser* TB_Column::columnBrowser() const
{
    // Past the scroll area's viewport and the scroll area, whatever else the
    // browser puts between.
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* browser = dynamic_cast<TB_ColumnBrowser*>(widget))
            return browser;
    }
    return nullptr;
}

QSize TB_Column::sizeHint() const { return QSize(180, m_height); }

bool TB_Column::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAtPoint(help->pos());
        TB_Cell* cell = cellAt(row);
        // An entry without its own tool tip shows its full name, which the row may show shortened.
        const QString text = cell ? (cell->toolTip().isEmpty() && cell->cellType() == TB_Cell::kEntry
                                         ? cell->stringValue()
                                         : cell->toolTip())
                                  : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Passing the cell's frame keeps the tip up only while the pointer stays in that row.
            QToolTip::showText(help->globalPos(), text, this, cellFrame(row));
        }
        return true;
    }
    return QWidget::event(event);
}

void TB_Column::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    for (int row = 0; row < cellCount(); ++row) {
        if (cellFrame(row).intersects(event->rect()))
            drawCell(painter, row);
    }
}

void TB_Column::drawCell(QPainter& painter, int row)
{
    TB_Cell* cell = cellAt(row);
    const QRect frame = cellFrame(row);
    // Only enabled cells show a highlight; it takes the active colour when the column has focus or
    // its window is active.
    if (cell->isHighlighted() && cell->isEnabled()) {
        const QPalette::ColorGroup group = hasFocus() || (window() && window()->isActiveWindow())
                                               ? QPalette::Active
                                               : QPalette::Inactive;
        painter.fillRect(frame, palette().color(group, QPalette::Highlight));
    }
    painter.save();
    // Clipping keeps a long name or a large picture inside its own row.
    painter.setClipRect(frame);
    cell->drawInteriorWithFrame(painter, QRectF(frame), this);
    painter.restore();
}

void TB_Column::relayout()
{
    m_tops.clear();
    int top = 0;
    // Before the column has a width, 180 is used, the width of sizeHint.
    const QRectF bounds(0, 0, width() > 0 ? width() : 180, 0);
    for (const auto& cell : m_cells) {
        m_tops.push_back(top);
        top += int(cell->cellSizeForBounds(bounds).height());
    }
    m_height = top;
    // The minimum height makes the surrounding scroll area scroll over every row.
    setMinimumHeight(m_height);
    updateGeometry();
    update();
}

void TB_Column::mousePressEvent(QMouseEvent* event)
{
    TB_ColumnBrowser* browser = columnBrowser();
    if (!browser) {
        // Without a browser the press is ignored so that a parent can take it.
        event->ignore();
        return;
    }
    if (event->button() == Qt::RightButton)
        browser->columnRightMouseDown(this, event);
    else
        browser->columnMouseDown(this, event);
}

// A double click is handled as one more press, so the browser sees each click.
void TB_Column::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TB_Column::mouseMoveEvent(QMouseEvent* event)
{
    if (TB_ColumnBrowser* browser = columnBrowser())
        browser->columnMouseDragged(this, event);
    else
        event->ignore();
}

void TB_Column::mouseReleaseEvent(QMouseEvent* event)
{
    // The right button acts on its press alone.
    if (event->button() == Qt::RightButton)
        return;
    if (TB_ColumnBrowser* browser = columnBrowser())
        browser->columnMouseUp(this, event);
    else
        event->ignore();
}

void TB_Column::keyPressEvent(QKeyEvent* event)
{
    // Before the scroll area around the column takes the arrows and pages
    // for scrolling.
    if (TB_ColumnBrowser* browser = columnBrowser(); browser && browser->columnKeyDown(this, event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TB_Column::contextMenuEvent(QContextMenuEvent* event)
{
    // The browser answered the right button itself: the scroll area's own
    // menu is never shown for the column.
    if (columnBrowser())
        event->accept();
    else
        event->ignore();
}

void TB_Column::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The editor follows its row's frame when the column changes width.
    if (m_editor && cellAt(m_editedRow))
        m_editor->setGeometry(cellAt(m_editedRow)->editingFrame(QRectF(cellFrame(m_editedRow))).toRect());
}

bool TB_Column::eventFilter(QObject* watched, QEvent* event)
{
    if (m_editor && watched == m_editor) {
        if (event->type() == QEvent::KeyPress) {
            // Taken here: the editor leaves Return to its parents, which
            // would start another rename.
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Escape: abortEditing(); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter: textDidEndEditing(); return true;
            default: break;
            }
        }
        if (event->type() == QEvent::FocusOut) {
            // Clicking elsewhere ends the rename with what was typed.
            textDidEndEditing();
            // Not consumed, so the editor still gets its own focus-out.
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}
