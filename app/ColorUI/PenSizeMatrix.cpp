/*
 * Draws and edits the list of pen presets, reading every value through the PenSizeMatrixImp that
 * the constructor creates with this widget as its bridge. Each paint renders every row: a Cairo
 * preview is drawn into a QImage, and the minimum, maximum, smoothing and name are drawn as text.
 * A click selects a row and calls `action`. A double click opens a QLineEdit over the clicked
 * part, and endEdit either renames the pen through the Imp or passes a typed size to `sizeEdited`.
 * m_selection, m_editor and m_editRow are shared by painting, editing and recalc, and each
 * selection change drops an open edit first. PenStyleView paints the current pen through the same
 * Imp.
 */
#include "ColorUI/PenSizeMatrix.h"

#include "Pen/CPenStyle.h"
#include "Pens/PenSizeMatrixImp.h"

#include <cairo.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <memory>

namespace {

// Colour values handed to PenSizeMatrixImp_drawPen for every row preview.
constexpr uint32_t kMidGrey = 0x808080;
constexpr uint32_t kBlack = 0x000000;

// A preview drawn by Cairo into an image the size of `rect`.
QImage PreviewImage(const QSize& size, const std::function<void(cairo_t*)>& draw)
{
    // Qt's premultiplied ARGB32 has the same 32-bit premultiplied layout as CAIRO_FORMAT_ARGB32,
    // so Cairo draws straight into the image's bytes.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // An image that could not be allocated, for example one of empty size, is returned unchanged
    // and `draw` never runs.
    if (image.isNull())
        return image;
    // Transparent, so whatever the caller painted under the image shows through where Cairo draws
    // nothing.
    image.fill(Qt::transparent);
    // The stride comes from bytesPerLine because Qt may pad each scan line.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                                                   image.height(), int(image.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    // Flushed before the surface is destroyed and the image returned, so every stroke is in the
    // image's bytes.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
}

}

PenSizeMatrix::PenSizeMatrix(QWidget* parent) : QWidget(parent), m_imp(PenSizeMatrixImp_create(this))
{
    setFocusPolicy(Qt::ClickFocus);
    setObjectName("PenSizeMatrix");
    // Sets the initial height: with no document there is still one row, which is 18 pixels.
    recalc();
}

PenSizeMatrix::~PenSizeMatrix()
{
    PenSizeMatrixImp_delete(m_imp);
}

void PenSizeMatrix::setWorkingDoc(CAnimationSetObj* set)
{
    // An open field is closed without committing, so typed text never reaches a row of the new
    // document.
    endEdit(false);
    PenSizeMatrixImp_setDocument(m_imp, set);
    recalc();
}

int PenSizeMatrix::count() const
{
    return m_imp->GetCount();
}

void PenSizeMatrix::recalc()
{
    const int remembered = m_selection;
    // At least one row of height, so an empty list is still one row (18 px) tall.
    m_rows = std::max(1, count());
    // Keeps the selection on a row that still exists: selection 5 with 3 presets becomes 2, and
    // any selection with 0 presets becomes -1.
    if (remembered >= count())
        m_selection = count() - 1;
    setFixedHeight(m_rows * kCellHeight);
    update();
}

void PenSizeMatrix::setCustomSize()
{
    // The matrix sits in the scroll area's viewport widget, so the scroll area is its grandparent;
    // any other parent leaves the width alone.
    if (auto* area = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
        setFixedWidth(area->viewport()->width());
    recalc();
}

int PenSizeMatrix::setSelection(int index)
{
    endEdit(false);
    // A negative index or an empty list clears the selection, and a larger index is clamped: 10
    // with 4 presets gives 3. The caller gets back the row actually chosen.
    if (index < 0 || count() == 0)
        m_selection = -1;
    else
        m_selection = std::min(index, count() - 1);
    update();
    return m_selection;
}

void PenSizeMatrix::RedrawCell(int index)
{
    // Repaints only the band of that row.
    update(QRect(0, index * kCellHeight, width(), kCellHeight));
}

int PenSizeMatrix::rowAt(const QPoint& point) const
{
    const int row = point.y() / kCellHeight;
    // The y < 0 test is needed because integer division truncates toward zero: y = -5 gives row 0.
    // y = 40 gives row 2, but only if there are at least 3 presets.
    return point.y() >= 0 && row < count() ? row : -1;
}

QRect PenSizeMatrix::rectFor(int attribute, const QRect& cell)
{
    const int x = cell.x(), y = cell.y(), w = cell.width(), h = cell.height();
    switch (attribute) {
    // Layout: preview 18 px wide, then three 25-px columns starting at 18, 43 and 68, then the
    // name from 93 to the right edge. The value cells are 1 px lower than the row. Any other
    // attribute, such as -1, covers everything right of the preview.
    case kPreview: return QRect(x, y, 18, h);
    case kMin: return QRect(x + 18, y + 1, 25, h - 1);
    case kMax: return QRect(x + 43, y + 1, 25, h - 1);
    case kSmooth: return QRect(x + 68, y + 1, 25, h - 1);
    case kName: return QRect(x + 93, y + 1, w - 93, h - 1);
    default: return QRect(x + 18, y, w - 18, h);
    }
}

int PenSizeMatrix::attributeAt(int x, int width)
{
    const QRect cell(0, 0, width, kCellHeight);
    // The first part whose columns contain x wins, and right() is inclusive: kMin spans 18 to 42,
    // so x = 50 gives kMax. x beyond the name's right edge gives -1.
    for (int part = kPreview; part <= kName; ++part) {
        const QRect r = rectFor(part, cell);
        if (x >= r.left() && x <= r.right())
            return part;
    }
    return -1;
}

void PenSizeMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QFont font = painter.font();
    // Two points smaller than the widget's font, but never below 7.
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 2));
    painter.setFont(font);
    for (int row = 0; row < count(); ++row) {
        const QRect cell(0, row * kCellHeight, width(), kCellHeight);
        const bool selected = row == m_selection;
        const QColor background = selected ? palette().color(QPalette::Highlight) : QColor(Qt::white);
        const QColor text = selected ? palette().color(QPalette::HighlightedText) : QColor(Qt::black);
        const QRect preview = rectFor(kPreview, cell);
        // The preview cell stays white even on the selected row; only the area right of it gets
        // the highlight.
        painter.fillRect(preview, Qt::white);
        painter.drawImage(preview.topLeft(), PreviewImage(preview.size(), [&](cairo_t* cr) {
                              PenSizeMatrixImp_drawPen(m_imp, cr, row, 0, 0, preview.width(), preview.height(),
                                                       kMidGrey, kBlack);
                          }));
        painter.fillRect(rectFor(-1, cell), background);
        painter.setPen(text);
        painter.drawText(rectFor(kMax, cell), Qt::AlignCenter, QString::number(m_imp->GetMax(row)));
        painter.drawText(rectFor(kMin, cell), Qt::AlignCenter, QString::number(m_imp->GetMin(row)));
        painter.drawText(rectFor(kSmooth, cell), Qt::AlignCenter, QString::number(m_imp->GetSmooth(row)));
        // While the name's field is open on this row the name is not drawn, so it cannot show
        // around the field.
        if (!(m_editor && m_editRow == row && m_attributeToEdit == kName)) {
            // The copy is owned here and freed with delete[] when the row is done.
            std::unique_ptr<char[]> name(m_imp->CopyName(row));
            const QRect nameRect = rectFor(kName, cell).adjusted(5, 0, 0, 0);
            // Inset 5 px from the column edge and elided on the right when it is too wide.
            painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(QString::fromUtf8(name.get()), Qt::ElideRight,
                                                              nameRect.width()));
        }
        painter.setPen(Qt::gray);
        // Each separator lies one pixel left of its column.
        for (int part : {kMax, kMin, kSmooth, kName}) {
            const QRect r = rectFor(part, cell);
            painter.drawLine(r.left() - 1, cell.top(), r.left() - 1, cell.bottom());
        }
        painter.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
    }
}

void PenSizeMatrix::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    setFocus();
    // Focus is taken even when the click lands below the last row; such a click selects nothing
    // and calls no action.
    const int row = rowAt(event->position().toPoint());
    if (row < 0)
        return;
    setSelection(row);
    if (action)
        action();
}

void PenSizeMatrix::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    const int row = rowAt(event->position().toPoint());
    if (row < 0)
        return;
    // Only kMin through kName open a field; a double click on the preview or past the name just
    // selects the row.
    const int part = attributeAt(event->position().toPoint().x(), width());
    setSelection(row);
    if (part >= kMin && part <= kName)
        startEdit(row, part);
    if (action)
        action();
}

void PenSizeMatrix::keyPressEvent(QKeyEvent* event)
{
    auto* area = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    // Home and End scroll the enclosing scroll area to its top or bottom without changing the
    // selection; other keys, and every key without such an area, go to QWidget.
    if (area && event->key() == Qt::Key_Home) {
        area->verticalScrollBar()->setValue(0);
        return;
    }
    if (area && event->key() == Qt::Key_End) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        return;
    }
    QWidget::keyPressEvent(event);
}

void PenSizeMatrix::startCurrentEdit()
{
    if (m_selection >= 0)
        startEdit(m_selection, kName);
}

void PenSizeMatrix::startEdit(int row, int attribute)
{
    // Closing the previous field without commit means that moving to another part discards what
    // was typed there.
    endEdit(false);
    // Out-of-range rows return before any edit state is set.
    if (row < 0 || row >= count())
        return;
    m_attributeToEdit = attribute;
    m_editRow = row;
    QString text;
    if (attribute == kMin)
        text = QString::number(m_imp->GetMin(row));
    else if (attribute == kMax)
        text = QString::number(m_imp->GetMax(row));
    else if (attribute == kSmooth)
        text = QString::number(m_imp->GetSmooth(row));
    else {
        std::unique_ptr<char[]> name(m_imp->CopyName(row));
        text = QString::fromUtf8(name.get());
    }
    // The field is a child of the matrix laid over the part's rectangle, grown by 2 px on each
    // side and raised by 1 px.
    m_editor = new QLineEdit(text, this);
    m_editor->setObjectName("PenSizeFieldEditor");
    const QRect cell(0, row * kCellHeight, width(), kCellHeight);
    m_editor->setGeometry(rectFor(attribute, cell).adjusted(-2, -2, 2, 2).translated(0, -1));
    m_editor->selectAll();
    m_editor->show();
    m_editor->setFocus();
    // editingFinished fires on Return and on focus loss, and both commit.
    connect(m_editor, &QLineEdit::editingFinished, this, [this] { endEdit(true); });
    update();
}

void PenSizeMatrix::endEdit(bool commit)
{
    if (!m_editor)
        return;
    QLineEdit* editor = m_editor;
    // Clearing m_editor before hide() makes any second call, such as one from editingFinished when
    // the field loses focus, return at once.
    m_editor = nullptr;
    const int row = m_editRow;
    m_editRow = -1;
    const QString text = editor->text();
    editor->hide();
    // deleteLater, because this can run inside the field's own editingFinished signal.
    editor->deleteLater();
    // Empty text never commits, nor does an edit whose row is no longer selected. A size goes
    // through toInt, so "12a" sends 0.
    if (commit && !text.isEmpty() && row >= 0 && row == m_selection) {
        if (m_attributeToEdit == kName) {
            PenSizeMatrixImp_renamePen(m_imp, row, text.toUtf8().constData());
        } else if (sizeEdited) {
            sizeEdited(m_attributeToEdit, text.toInt());
        }
    }
    update();
}

PenStyleView::PenStyleView(PenSizeMatrix* matrix, QWidget* parent) : QWidget(parent), m_matrix(matrix)
{
    setObjectName("PenStyleView");
}

void PenStyleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, PreviewImage(size(), [&](cairo_t* cr) {
                          // The current pen is drawn over the whole view.
                          PenSizeMatrixImp_drawCurrentPen(m_matrix->impRef(), cr, 0, 0, width(), height());
                      }));
}
