/*
 * Shows a document's static-light table as a grid of cells that the user can reorder by dragging,
 * with a right-click menu and panel commands, all backed by an engine object (m_impl) that holds
 * the elements. Cells are numbered column by column (index = column × rows + row), and recalc
 * rebuilds the grid from the engine's count and layout and copies each element's visibility and
 * overlay state into its cell. Commands arrive through a responder placed in the view's responder
 * chain; each runs an engine entry point and then recalc. Drags of the panel's own type reorder
 * cells through DragMatrix, while exposure-sheet drags go to a drop receiver built on the
 * engine's. The panel follows its parent's size through an event filter and stays at least as
 * large as the visible area.
 */
#include "CanvasViews/CStaticLightMatrix.h"

#include "CanvasViews/StaticLightCell.h"
#include "Shell/ZVApplication.h"

#include "Controls/DS_SLTViewBridges.h"
#include "Controls/DS_SLTViewImpl.h"
#include "Controls/DS_SLTViewImplEntryPoints.h"
#include "Drop/DD_LastDropResult.h"
#include "Events/NSEventModifiers.h"
#include "Pasteboard/DD_ZarvonixDDReceiver.h"
#include "QtDragDrop.h"
#include "QtDragMimeData.h"
#include "QtEventModifiers.h"
#include "QtViewHandles.h"
#include "Responder/NSResponder.h"
#include "Views/NSViewRef.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// Given to the engine as its recalc callback; the engine hands back the view pointer, which must
// be a CStaticLightMatrix.
void CStaticLightMatrixRecalc(void* view) { static_cast<CStaticLightMatrix*>(view)->recalc(); }

void CStaticLightMatrixAnswer(QDropEvent& event, uint32_t operation)
{
    // An operation of 0 means the receiver refused the drag, so the event is ignored; any other
    // value becomes the matching Qt drop action.
    if (operation == 0) {
        event.ignore();
        return;
    }
    event.setDropAction(QtDropActionFromOperation(operation));
    event.accept();
}

// The panel's commands in the responder chain, behind the matrix: they reach
// it while it or one of its cells has the focus.
class CStaticLightMatrixResponder : public NSResponder {
public:
    explicit CStaticLightMatrixResponder(CStaticLightMatrix* matrix)
        : m_matrix(matrix)
    {
        // Maps each selector to the member function it runs; the trailing colon is part of the
        // action name that validateAction compares against.
        const std::pair<const char*, void (CStaticLightMatrix::*)()> actions[] = {
            {"onAddDopeSheetSelection:", &CStaticLightMatrix::onAddDopeSheetSelection},
            {"onRemove:", &CStaticLightMatrix::onRemove},
            {"onRemoveAll:", &CStaticLightMatrix::onRemoveAll},
            {"onUnderlayAll:", &CStaticLightMatrix::onUnderlayAll},
            {"onOverlayAll:", &CStaticLightMatrix::onOverlayAll},
            {"onShowAll:", &CStaticLightMatrix::onShowAll},
            {"onHideAll:", &CStaticLightMatrix::onHideAll},
            {"onShowHideElement:", &CStaticLightMatrix::onShowHideElement},
            {"onHideAllOthers:", &CStaticLightMatrix::onHideAllOthers},
            {"onOverlayUnderlay:", &CStaticLightMatrix::onOverlayUnderlay},
        };
        for (const auto& [selector, command] : actions) {
            addAction(selector, [this, command = command](NSValidatedUserInterfaceItem*) {
                // After forget the matrix pointer is null, so an action that still reaches this
                // responder does nothing.
                if (m_matrix)
                    (m_matrix->*command)();
            });
        }
    }
    void forget() { m_matrix = nullptr; }
    bool respondsToValidation() const override { return true; }
    bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) override
    {
        // Validation is false with no matrix or no item, and otherwise defers to the matrix's
        // rules.
        return m_matrix && item && m_matrix->validateAction(item->action());
    }
    std::string className() const override { return "CStaticLightMatrix"; }

private:
    CStaticLightMatrix* m_matrix;
};

// After a reordering drag the menus and toolbars validate again.
void CStaticLightMatrixInstallInterfaceUpdate()
{
    // The static's initialiser runs once per process, so the hook is installed only by the first
    // matrix built.
    static const bool installed = [] {
        DragMatrix::setInterfaceUpdateHook([] {
            if (auto* app = qobject_cast<ZVApplication*>(QCoreApplication::instance()))
                if (ZVApplicationDelegate* delegate = app->delegate())
                    delegate->setNeedsUpdate(true);
        });
        return true;
    }();
    (void)installed;
}

} // namespace

CStaticLightMatrix::CStaticLightMatrix(QWidget* parent)
    : DragMatrix(parent), m_impl(DS_SLTViewImpl_create(this)), m_responder(new CStaticLightMatrixResponder(this))
{
    // Sets the recalc callback each time a matrix is built.
    StaticLightMatrix_setRecalc(&CStaticLightMatrixRecalc);
    CStaticLightMatrixInstallInterfaceUpdate();
    NSViewRef_insertResponder(QtViewRef(this), m_responder);
    m_receiver = std::make_unique<DD_ZarvonixDDReceiver>(DS_SLTViewImpl_dropReceiver(m_impl));
    setCellSize(QSize(kCellWidth, kCellHeight));
    followParent();
}

CStaticLightMatrix::~CStaticLightMatrix()
{
    // Stops following the parent so it no longer sends events to a matrix being destroyed.
    if (m_followed)
        m_followed->removeEventFilter(this);
    NSViewRef_removeResponder(QtViewRef(this), m_responder);
    // The responder is released rather than deleted, so its back pointer is cleared first.
    static_cast<CStaticLightMatrixResponder*>(m_responder)->forget();
    m_responder->release();
    // The receiver wraps the engine's drop receiver, so it is destroyed before the engine object.
    m_receiver.reset();
    DS_SLTViewImpl_delete(m_impl);
}

QString CStaticLightMatrix::exposureSheetDragType() { return QStringLiteral("ExtendedTableViewDragPboardType"); }

QString CStaticLightMatrix::dragType() const { return QStringLiteral("StaticLightMatrixInternalFormat"); }

QWidget* CStaticLightMatrix::makeCell() { return new StaticLightCell(this); }

void CStaticLightMatrix::setDocument(CAnimationSetObj* document)
{
    if (document) {
        DS_SLTViewImpl_setDocument(m_impl, document);
        recalc();
        return;
    }
    // With no document, the cells are removed first and the engine is cleared afterwards.
    resetContent();
    DS_SLTViewImpl_setDocument(m_impl, nullptr);
}

int CStaticLightMatrix::count() const { return DS_SLTViewImpl_count(m_impl); }

void CStaticLightMatrix::resetContent()
{
    // Columns are removed before rows until both counts reach zero, leaving an empty grid.
    while (numberOfColumns() > 0)
        removeColumn(0);
    while (numberOfRows() > 0)
        removeRow(0);
}

void CStaticLightMatrix::recalc()
{
    const int rowsBefore = numberOfRows();
    // Turns the selection into a column-major index using the old row count, e.g. row 1, column 2
    // in 4 rows gives 9.
    const int selected = selectedRow() >= 0 && selectedColumn() >= 0
                             ? selectedRow() + selectedColumn() * rowsBefore
                             : -1;
    QSize visible = size();
    if (auto* area = m_followed ? qobject_cast<QScrollArea*>(m_followed->parentWidget()) : nullptr)
        visible = area->viewport()->size();
    // The layout is worked out from the current height, so the number of rows depends on how tall
    // the panel is.
    const int n = count();
    const DS_SLTLayout layout =
        DS_SLTLayout_compute(n, height(), cellSize().height(), intercellSpacing().height());
    // Cells of an unchanged grid are kept: a toggle's click re-lays the
    // panel out from inside the cell's own button.
    if (layout.rows != numberOfRows() || layout.columns != numberOfColumns()) {
        resetContent();
        for (int row = 0; row < layout.rows; ++row)
            addRow();
        for (int column = 1; column < layout.columns; ++column)
            addColumn();
    }
    if (selected >= 0 && numberOfRows() > 0)
        selectCell(selected % numberOfRows(), selected / numberOfRows());
    else
        deselectAllCells();
    const int columns = numberOfColumns();
    // Width of all columns plus the gaps between them, e.g. 3 columns of 80 with spacing 4 give
    // 248; with no columns the gap term is clamped to 0.
    const int width = cellSize().width() * columns + std::max(columns - 1, 0) * intercellSpacing().width();
    for (int i = 0; i < layout.rows * layout.columns; ++i) {
        auto* cell = static_cast<StaticLightCell*>(cellAt(layout.RowOf(i), layout.ColumnOf(i)));
        DS_StaticLightTableElement* element = DS_SLTViewImpl_getElement(m_impl, i);
        cell->setOnOff(DS_StaticLightTableElement_isVisible(element));
        cell->setOverlay(DS_StaticLightTableElement_isOverlay(element));
        // Cells beyond the engine's count stay in the grid but are marked as having no element.
        cell->setHasElement(i < n);
    }
    // Never smaller than the scroll area's viewport, so the panel covers the visible area.
    resize(std::max(width, visible.width()), std::max(height(), visible.height()));
    update();
}

DS_StaticLightTableElement* CStaticLightMatrix::getElementForCell(const QWidget* cell) const
{
    int row = 0;
    int column = 0;
    if (!cell || !findCell(cell, row, column))
        return nullptr;
    // Uses the same column-major numbering as recalc to turn the cell's place into an engine
    // index.
    return DS_SLTViewImpl_getElement(m_impl, column * numberOfRows() + row);
}

void CStaticLightMatrix::dropped(int from, int to)
{
    // A target of -1 means there is no destination cell, and nothing is swapped.
    if (to != -1)
        DS_SLTViewImpl_swap(m_impl, from, to);
}

void CStaticLightMatrix::syncSelection() { DS_SLTViewImpl_setSelection(m_impl, selection()); }

void CStaticLightMatrix::updateThumbnails()
{
    // Every cell is repainted only when the engine reports that the thumbnails changed.
    if (DS_SLTViewImpl_updateThumbnails(m_impl)) {
        for (int column = 0; column < numberOfColumns(); ++column)
            for (int row = 0; row < numberOfRows(); ++row)
                cellAt(row, column)->update();
    }
}

void CStaticLightMatrix::command(void (*entry)(DS_SLTViewImpl*))
{
    entry(m_impl);
    // Re-lays the grid after every command, because commands can add, remove or restyle elements.
    recalc();
}

void CStaticLightMatrix::onAddDopeSheetSelection() { command(&DS_SLTViewImpl_addDopeSheetSelection); }
void CStaticLightMatrix::onRemove() { command(&DS_SLTViewImpl_remove); }
void CStaticLightMatrix::onRemoveAll() { command(&DS_SLTViewImpl_removeAll); }
void CStaticLightMatrix::onUnderlayAll() { command(&DS_SLTViewImpl_underlayAll); }
void CStaticLightMatrix::onOverlayAll() { command(&DS_SLTViewImpl_overlayAll); }
void CStaticLightMatrix::onShowAll() { command(&DS_SLTViewImpl_showAll); }
void CStaticLightMatrix::onHideAll() { command(&DS_SLTViewImpl_hideAll); }
void CStaticLightMatrix::onShowHideElement() { command(&DS_SLTViewImpl_showHideElement); }
void CStaticLightMatrix::onHideAllOthers() { command(&DS_SLTViewImpl_hideAllOthers); }
void CStaticLightMatrix::onOverlayUnderlay() { command(&DS_SLTViewImpl_overlayUnderlay); }

bool CStaticLightMatrix::validateAction(const std::string& action) const
{
    // Adding the dope-sheet selection is always enabled; removing needs elements and, for a single
    // remove, a selected cell.
    if (action == "onAddDopeSheetSelection:")
        return true;
    if (action == "onRemove:")
        return count() > 0 && selection() >= 0;
    if (action == "onRemoveAll:")
        return count() > 0;
    static const char* const kOthers[] = {"onUnderlayAll:", "onOverlayAll:",      "onShowAll:",
                                          "onHideAll:",     "onShowHideElement:", "onHideAllOthers:",
                                          "onOverlayUnderlay:"};
    // The seven bulk and toggle commands are always enabled, and any action not listed here is
    // refused.
    return std::any_of(std::begin(kOthers), std::end(kOthers), [&](const char* name) { return action == name; });
}

void CStaticLightMatrix::mousePressEvent(QMouseEvent* event)
{
    // The base class updates the selection first, and the new selection is then passed on to the
    // engine.
    DragMatrix::mousePressEvent(event);
    syncSelection();
}

// The panel fills the visible area of the scroll view it sits in: it follows
// the frame of its parent (the scroll area's viewport).
void CStaticLightMatrix::followParent()
{
    QWidget* parent = parentWidget();
    // Returns when the parent has not changed, so the filter is never installed twice on the same
    // widget.
    if (parent == m_followed)
        return;
    if (m_followed)
        m_followed->removeEventFilter(this);
    m_followed = parent;
    if (m_followed)
        m_followed->installEventFilter(this);
}

bool CStaticLightMatrix::event(QEvent* event)
{
    // Re-parenting moves the event filter to the new parent before the base handles the event.
    if (event->type() == QEvent::ParentChange)
        followParent();
    return DragMatrix::event(event);
}

bool CStaticLightMatrix::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_followed && event->type() == QEvent::Resize) {
        // The panel takes the viewport's new size and re-lays its cells to fit it.
        resize(m_followed->size());
        recalc();
    }
    // The scroll view shows the panel's menu over its empty part too.
    if (watched == m_followed && event->type() == QEvent::ContextMenu && m_menu) {
        showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Consumes the event so the scroll view does not handle the same menu request again.
        return true;
    }
    return DragMatrix::eventFilter(watched, event);
}

void CStaticLightMatrix::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_menu) {
        DragMatrix::contextMenuEvent(event);
        return;
    }
    int row = 0;
    int column = 0;
    // A right-click on a cell selects it first, so the menu's commands act on that cell.
    if (cellAtPoint(event->pos(), row, column)) {
        selectCell(row, column);
        syncSelection();
    }
    showContextMenu(event->globalPos());
    event->accept();
}

// The menu's items go down the responder chain, which starts at the panel
// once it has the focus (a menu asked for from the keyboard gives none).
void CStaticLightMatrix::showContextMenu(const QPoint& global)
{
    // The focus is taken before the popup opens, so the menu's actions are routed starting from
    // this panel.
    setFocus(Qt::PopupFocusReason);
    m_menu->popup(global);
}

int CStaticLightMatrix::dragRoad(const QMimeData* data) const
{
    // The panel's own type is checked first: 1 means an internal reorder, 2 an exposure-sheet
    // drag, 0 anything else.
    if (hasOwnType(data))
        return 1;
    if (data && data->hasFormat(QtDragMimeType(exposureSheetDragType().toStdString())))
        return 2;
    return 0;
}

void CStaticLightMatrix::dragEnterEvent(QDragEnterEvent* event)
{
    switch (dragRoad(event->mimeData())) {
    case 1:
        DragMatrix::dragEnterEvent(event);
        return;
    case 2: {
        QtMimeDataPasteboard pasteboard(event->mimeData());
        // The receiver's answer decides whether the enter is accepted and which drop action is
        // shown.
        CStaticLightMatrixAnswer(*event, m_receiver->DraggingEntered(QtDraggingInfo(*event, pasteboard)));
        return;
    }
    default:
        event->ignore();
    }
}

void CStaticLightMatrix::dragMoveEvent(QDragMoveEvent* event)
{
    switch (dragRoad(event->mimeData())) {
    case 1:
        DragMatrix::dragMoveEvent(event);
        return;
    case 2: {
        QtMimeDataPasteboard pasteboard(event->mimeData());
        // Answers each movement again, because the receiver can change the operation as the drag
        // moves.
        CStaticLightMatrixAnswer(*event, m_receiver->DraggingUpdated(QtDraggingInfo(*event, pasteboard)));
        return;
    }
    default:
        event->ignore();
    }
}

void CStaticLightMatrix::dragLeaveEvent(QDragLeaveEvent* event)
{
    // The leaving drag's data is not told: both roads are told it left.
    m_receiver->DraggingExited(DD_DraggingInfo());
    // DragMatrix is told only when the drag was over one of its cells.
    if (dragOverCellIndex() >= 0)
        DragMatrix::dragLeaveEvent(event);
}

void CStaticLightMatrix::dropEvent(QDropEvent* event)
{
    switch (dragRoad(event->mimeData())) {
    case 1:
        DragMatrix::dropEvent(event);
        break;
    case 2: {
        QtMimeDataPasteboard pasteboard(event->mimeData());
        const DD_DraggingInfo info = QtDraggingInfo(*event, pasteboard);
        // Perform runs only after prepare succeeds, and the drop is accepted only when both
        // succeed.
        if (m_receiver->PrepareForDragOperation(info) && m_receiver->PerformDragOperation(info)) {
            // The source is told the operation the panel answered: a link.
            event->setDropAction(QtDropActionFromOperation(DD_DropResultToOperation(DD_GetLastDropResult())));
            event->accept();
        } else
            event->ignore();
        break;
    }
    default:
        event->ignore();
        return;
    }
    // Both accepted roads re-lay the grid; an unrecognised drag returns earlier without a recalc.
    recalc();
}
