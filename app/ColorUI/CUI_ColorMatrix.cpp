/*
 * Implements the palette swatch matrix on top of DragMatrix. The engine object fills it through
 * the bridge's AddColor, which appends to m_colorItems, and each change to the colours or to the
 * clip view's size ends in recalc. recalc rebuilds the rows and columns for the list or grid
 * presentation and disables the cells past the last colour. Swatches are numbered column-major, so
 * index = column × rows + row. setPalette raises m_loading so that appends skip layout until the
 * whole palette is in, and a drop asks the engine to move the colour before the local vector is
 * reordered.
 */
#include "ColorUI/CUI_ColorMatrix.h"

#include "ColorUI/CUI_ColorCell.h"
#include "ColorUI/CUI_ColorMatrixOwner.h"
#include "Shell/ZVApplication.h"

#include "Controls/DS_SLTViewBridges.h"
#include "Swatches/CUI_ColorMatrixImp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>

namespace {

// After a reordering drag the menus and toolbars validate again.
void CUI_ColorMatrixInstallInterfaceUpdate()
{
    // The function-local static runs the lambda once per program, so the hook is installed by the
    // first matrix built and is left alone by later ones.
    static const bool installed = [] {
        DragMatrix::setInterfaceUpdateHook([] {
            // Without a ZVApplication instance or its delegate, the hook does nothing.
            if (auto* app = qobject_cast<ZVApplication*>(QCoreApplication::instance()))
                if (ZVApplicationDelegate* delegate = app->delegate())
                    delegate->setNeedsUpdate(true);
        });
        return true;
    }();
    (void)installed;
}

// The colour list's append: the view the engine object names is this
// matrix, as its bridge.
void CUI_ColorMatrixAppend(void* view, CM_BaseColorObj* color)
{
    // The cast is to the bridge base, so the pointer the engine stores must be a bridge pointer,
    // because the two bases of the matrix sit at different addresses.
    static_cast<CUI_ColorMatrixBridge*>(view)->AddColor(color);
}

} // namespace

CUI_ColorMatrix::CUI_ColorMatrix(CUI_ColorMatrixOwner* owner, QWidget* parent)
    : DragMatrix(parent), m_owner(owner), m_matrixImp(CUI_ColorMatrixImp_create(this))
{
    CUI_ColorMatrixInstallInterfaceUpdate();
    ColorMatrix_setAdd(&CUI_ColorMatrixAppend);
    setCellSize(QSize(kCellHeight, kCellHeight));
    setIntercellSpacing(QSize(0, 0));
    // The parent at construction is taken as the clip view; that needs the parent passed in to
    // already be the scroll view's viewport or container.
    followClipView();
}

CUI_ColorMatrix::~CUI_ColorMatrix()
{
    // The filter is removed first so that the clip view stops calling into a matrix that is being
    // destroyed.
    if (m_clipView)
        m_clipView->removeEventFilter(this);
    CUI_ColorMatrixImp_delete(m_matrixImp);
}

QString CUI_ColorMatrix::dragType() const { return QStringLiteral("ColorMatrixInternalFormat"); }

QWidget* CUI_ColorMatrix::makeCell() { return new CUI_ColorCell(this); }

void CUI_ColorMatrix::followClipView()
{
    m_clipView = parentWidget();
    if (m_clipView)
        m_clipView->installEventFilter(this);
}

bool CUI_ColorMatrix::eventFilter(QObject* watched, QEvent* event)
{
    // The matrix follows the size of the clip view it sits in.
    if (watched == m_clipView && event->type() == QEvent::Resize)
        setCustomSize();
    return DragMatrix::eventFilter(watched, event);
}

void CUI_ColorMatrix::setPalette(CM_PaletteList* paletteList, int64_t paletteId)
{
    // The previous palette's pointers are dropped and the cells laid out empty before the engine
    // appends the new colours.
    unloadColor();
    // One layout for the whole palette, not one per colour.
    m_loading = true;
    CUI_ColorMatrixImp_setPalette(m_matrixImp, paletteList, paletteId);
    m_loading = false;
    setCustomSize();
}

void CUI_ColorMatrix::setUndoRedoManager(UT_UndoRedoManager* history)
{
    CUI_ColorMatrixImp_setUndoRedoManager(m_matrixImp, history);
}

void CUI_ColorMatrix::unloadColor()
{
    m_colorItems.clear();
    recalc();
}

int CUI_ColorMatrix::add(CM_BaseColorObj* color)
{
    m_colorItems.push_back(color);
    // Outside a palette load each append lays out again. The return value is the new colour's
    // index, so the third colour added answers 2.
    if (!m_loading)
        recalc();
    return count() - 1;
}

int CUI_ColorMatrix::deleteString(int index)
{
    // An out-of-range index removes nothing, but the matrix is still laid out and the unchanged
    // count is returned.
    if (index >= 0 && index < count())
        m_colorItems.erase(m_colorItems.begin() + index);
    recalc();
    return count();
}

void CUI_ColorMatrix::resetContent() { m_colorItems.clear(); }

void CUI_ColorMatrix::showText(bool flag)
{
    m_text = flag;
    setCustomSize();
    update();
}

CM_BaseColorObj* CUI_ColorMatrix::getColorWithIndex(int index) const
{
    const int d = dragOverCellIndex();
    // While a drag is over cell d, places map through previewItem to the order the drop would
    // give; otherwise each place shows its own colour.
    const int item = d >= 0 ? previewItem(index, selection(), d) : index;
    return item >= 0 && item < count() ? m_colorItems[size_t(item)] : nullptr;
}

int CUI_ColorMatrix::getIndexForCell(const QWidget* cell) const
{
    int row = 0;
    int column = 0;
    if (!findCell(cell, row, column))
        return -1;
    // Example: with 5 rows, the cell at column 2, row 3 is index 13, which becomes -1 if only 12
    // colours exist.
    const int index = column * numberOfRows() + row;
    return index < count() ? index : -1;
}

void CUI_ColorMatrix::setCustomSize()
{
    // Without a parent the matrix measures against its own size.
    const QSize clip = m_clipView ? m_clipView->size() : size();
    QScrollArea* scroll = m_owner ? m_owner->scrollView() : nullptr;
    QSize frame = size();
    QSize cell = cellSize();
    // A list is one column as wide as the clip view and scrolls vertically. A grid is as tall as
    // the clip view, with 17-pixel columns, and scrolls horizontally.
    if (m_text) {
        if (scroll) {
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
        frame.setWidth(clip.width());
        cell.setWidth(clip.width());
    } else {
        if (scroll) {
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        cell.setWidth(kGridCellWidth);
        frame.setHeight(clip.height());
    }
    resize(frame);
    setCellSize(cell);
    recalc();
}

void CUI_ColorMatrix::recalc()
{
    if (m_text)
        recalcWithText();
    else
        recalcWithoutText();
    for (int column = 0; column < numberOfColumns(); ++column)
        for (int row = 0; row < numberOfRows(); ++row)
            cellAt(row, column)->setEnabled(column * numberOfRows() + row < count());
    update();
}

int CUI_ColorMatrix::rememberedSelection() const
{
    if (selectedRow() < 0 || selectedColumn() < 0)
        return -1;
    return selectedRow() + selectedColumn() * numberOfRows();
}

void CUI_ColorMatrix::reselect(int remembered)
{
    if (remembered < 0)
        return;
    // A remembered index past the colours (the selected last colour was
    // deleted) selects the new last colour; nothing in an empty palette.
    setSelection(std::min(remembered, count() - 1));
}

void CUI_ColorMatrix::removeAllCells()
{
    while (numberOfColumns() > 0)
        removeColumn(0);
    while (numberOfRows() > 0)
        removeRow(0);
}

void CUI_ColorMatrix::recalcWithText()
{
    // The selection is saved as a flat index before the cells are torn down, because its row and
    // column change meaning with the new layout.
    const int remembered = rememberedSelection();
    removeAllCells();
    addColumn();
    while (numberOfRows() < count())
        addRow();
    reselect(remembered);
    const int rows = numberOfRows();
    // With 16-pixel cells and no spacing, 10 colours make the list 160 pixels tall.
    resize(width(), rows * cellSize().height() + (rows - 1) * intercellSpacing().height());
}

void CUI_ColorMatrix::recalcWithoutText()
{
    const int remembered = rememberedSelection();
    removeAllCells();
    // A clip view lower than one swatch still shows one row.
    int rows = std::max(1, height() / (cellSize().height() + intercellSpacing().height()));
    // Example: a height of 100 gives 6 rows; 20 colours then need 4 columns. With 3 colours rows
    // drops to 3 in 1 column, and with none both counts are 0.
    const int columns = (count() + rows - 1) / rows;
    rows = std::min(rows, count());
    for (int row = 0; row < rows; ++row)
        addRow();
    while (numberOfColumns() < columns)
        addColumn();
    reselect(remembered);
    // The clamp keeps the width from going negative when there are no columns and the spacing is
    // non-zero.
    resize(std::max(0, columns * cellSize().width() + (columns - 1) * intercellSpacing().width()), height());
}

void CUI_ColorMatrix::dropped(int from, int to)
{
    // -1 means the drag ended over no place.
    if (to == -1 || to == from)
        return;
    // The engine moves the colour first; if it refuses, the local order stays as it was, so the
    // two never disagree.
    if (!CUI_ColorMatrixImp_move(m_matrixImp, from, to, m_owner ? m_owner->impRef() : nullptr))
        return;
    // The colour is erased and then inserted at `to`, so `to` is its final index. Moving 1 to 4 in
    // A B C D E gives A C D E B.
    CM_BaseColorObj* color = m_colorItems[size_t(from)];
    m_colorItems.erase(m_colorItems.begin() + from);
    m_colorItems.insert(m_colorItems.begin() + to, color);
    setSelection(to);
    // Every colour between the two places shifts, so each cell is repainted rather than only the
    // two end cells.
    for (int column = 0; column < numberOfColumns(); ++column)
        for (int row = 0; row < numberOfRows(); ++row)
            cellAt(row, column)->update();
}

int CUI_ColorMatrix::indexAtPoint(QPoint point) const
{
    int row = 0;
    int column = 0;
    if (!cellAtPoint(point, row, column))
        return -1;
    const int index = column * numberOfRows() + row;
    return index < count() ? index : -1;
}

void CUI_ColorMatrix::mousePressEvent(QMouseEvent* event)
{
    // A left press on empty space only takes focus. Every other press, including a left press on a
    // swatch, goes to DragMatrix for selection and drag.
    if (event->button() == Qt::LeftButton && indexAtPoint(event->position().toPoint()) < 0) {
        // Outside every swatch nothing is selected and no drag is armed.
        setFocus(Qt::MouseFocusReason);
    } else {
        DragMatrix::mousePressEvent(event);
    }
    // The action runs after every press, whether or not a swatch was hit.
    if (m_action)
        m_action();
}

void CUI_ColorMatrix::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a left double click on a swatch selects it and opens it in the picker; the action still
    // runs afterwards in every case.
    const int index = event->button() == Qt::LeftButton ? indexAtPoint(event->position().toPoint()) : -1;
    if (index >= 0) {
        setSelection(index);
        if (m_owner)
            m_owner->onShowPickerEdit(this);
    }
    if (m_action)
        m_action();
}
