#pragma once

#include "TemplateBrowser/TB_Column.h"

#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>


class DD_ZarvonixDDSource;
class QtDragSession;
class QtDropTarget;
class TB_Browser;
class TB_BrowserImpl;

// Who fills the browser and hears its selection: the template window's
// controller.
class TB_BrowserDelegate {
public:
    virtual ~TB_BrowserDelegate() = default;
    // Rows of a column: column 0 the roots, a later one the children (or
    // the information cells) of the entry selected in the column before.
    virtual int numberOfRowsInColumn(TB_Browser* browser, int column) = 0;
    // A new cell for the row, set up.
    virtual std::unique_ptr<TB_Cell> cellForRow(TB_Browser* browser, int row, int column) = 0;
    // The selection changed.
    virtual void browserAction(TB_Browser* browser) = 0;
    // Return or Enter: rename the selection.
    virtual void onRenameFile(TB_Browser* browser) = 0;
};

// The template window's column browser: a row of columns in a horizontal
// scroll area, each column a list of cells in a vertical one. The
// selection changes when the button goes up; a click on the selected entry
// outside column 0 starts renaming it; a right click selects what is under
// it and shows the context menu; the keyboard moves the selection. For a
// drag over it, catalogs open only after the pointer has rested on them,
// and the columns scroll back while it rests near the left edge.
class TB_Browser : public QScrollArea, public TB_ColumnBrowser {
    Q_OBJECT
public:
    // A column's width in a window of the size it opens with.
    static constexpr int kColumnWidth = 200;
    static constexpr int kMaxVisibleColumns = 10;
    // What a column needs besides its scroll bar.
    static constexpr int kMinColumnContentWidth = 144;
    static constexpr int kPageRows = 7;

    explicit TB_Browser(QWidget* parent = nullptr);
    ~TB_Browser() override;

    int minColumnWidth() const;
    // The view is shared out among as many columns as fit at the minimum
    // width, at most kMaxVisibleColumns; never narrower than the minimum.
    int columnWidth() const;

    // Keeps the class linked for the program's start-up.
    static void connectToClass() {}

    void setDelegate(TB_BrowserDelegate* delegate) { m_delegate = delegate; }
    void setMenu(QMenu* menu) { m_menu = menu; }
    QMenu* menu() const { return m_menu; }
    // Seconds; the tests set their own clock. The delays start again from
    // the new clock's now.
    void setClock(std::function<double()> clock)
    {
        m_clock = std::move(clock);
        m_lastSelectionTime = m_lastAutoScrollTime = m_clock();
    }
    double selectionDelay() const { return m_selectionDelay; }

    // Column 0 from the delegate again; every later column goes.
    void loadColumnZero();
    // Column `column` from the delegate again, its selection kept by row
    // when the row is still there; the columns after it follow the
    // selection.
    void reloadColumn(int column);
    int lastColumn() const { return int(m_columns.size()) - 1; }
    TB_Column* matrixInColumn(int column) const;
    int firstVisibleColumn() const;
    int lastVisibleColumn() const;
    // Forgets the nodes of every cell (their tree is going).
    void dropNodes();

    // The selection rules of the view: nothing for a row without an
    // enabled cell; `delayed` waits for the selection delay on the same
    // cell; `edit` starts renaming when the node may be renamed.
    void selectRow(int row, int column, bool edit, bool delayed);
    TB_Cell* selectedCell() const;
    int selectedRow() const;
    int selectedColumn() const;
    TB_Column* selectedMatrix() const { return matrixInColumn(selectedColumn()); }
    // The path of the selection: the names of the selected cells.
    QStringList selectedNames() const;
    QStringList path() const;
    // Selects the names column by column as far as they are there.
    void setPath(const QStringList& names);
    // Tells the delegate that the selection changed.
    void sendAction();
    // How the browser beeps (a key it cannot follow); the tests listen.
    void setBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }

    // True on a cell; the column is -1 when no column holds the point.
    bool getRowColumnForPoint(int* row, int* column, QPoint point) const;
    // The catalog cell that a drop at the point goes to, or none.
    TB_Cell* selectCellByPoint(QPoint point, bool delayed);
    void autoScrollBack(float value);
    // Ends any rename in the columns with what was typed.
    void endEditing();

    // TB_ColumnBrowser
    void columnMouseDown(TB_Column* column, QMouseEvent* event) override;
    void columnMouseDragged(TB_Column* column, QMouseEvent* event) override;
    void columnMouseUp(TB_Column* column, QMouseEvent* event) override;
    void columnRightMouseDown(TB_Column* column, QMouseEvent* event) override;
    // The key table: Return and Enter, the arrows, Page up and down, Home
    // and End.
    bool columnKeyDown(TB_Column* column, QKeyEvent* event) override;

    // A drag out of a file or template cell, past the 8 x 8 square. None:
    // the browser runs the drag itself (runDrag).
    using DragStarter = std::function<void(TB_Browser*, TB_Cell*, const QImage& image, QPoint imageOrigin)>;
    void setDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }
    // The toolkit's modal drag loop; the tests drop in-process in its place.
    using DragLoop = std::function<Qt::DropAction(QtDragSession& session)>;
    void setDragLoop(DragLoop loop) { m_dragLoop = std::move(loop); }
    // Drags the cell's node out: the engine prepares the drag object, the
    // drag runs with the image at `imageOrigin` (in the view), and the
    // engine hears its end, whatever the drop did.
    void runDrag(TB_Cell* cell, const QImage& image, QPoint imageOrigin);
    bool isDragging() const { return m_dragging; }
    // The engine: the drop receiver and the starter of drags.
    TB_BrowserImpl* engine() const { return m_engine; }
    DD_ZarvonixDDSource& dragSource() const { return *m_dragSource; }
    QtDropTarget* dropTarget() const { return m_dropTarget; }
    // The drag image of the cell at (row, column): an information cell
    // drags the thumbnail of its column centred in its own frame.
    QImage dragImage(int row, int column);

    // How often a drag resting over the view is told again where it is.
    static constexpr int kRestingDragPeriodMs = 100;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Column {
        QScrollArea* scroll = nullptr;
        TB_Column* matrix = nullptr;
    };

    double now() const;
    void beep() const;
    void addColumn();
    void fillColumn(int column);
    void removeColumnsAfter(int column);
    // The browser's own row selection: the columns after it follow.
    void selectRowInColumn(int row, int column);
    void scrollToShowLastColumn();
    int columnOf(const TB_Column* matrix) const;
    QPoint toView(const TB_Column* matrix, QPoint point) const;
    void selectPreviousColumnsRow(int column);
    void showMenu(QPoint globalPosition);
    // Tells the drop target again where the drag over the view is.
    void repeatDragMove();

    TB_BrowserDelegate* m_delegate = nullptr;
    QPointer<QMenu> m_menu;
    QWidget* m_container;
    std::vector<Column> m_columns;
    std::function<double()> m_clock;
    DragStarter m_dragStarter;
    DragLoop m_dragLoop;
    std::unique_ptr<DD_ZarvonixDDSource> m_dragSource;
    TB_BrowserImpl* m_engine = nullptr;
    QtDropTarget* m_dropTarget = nullptr;
    // Columns that went while a drag out ran: the press that started it is
    // still being handled by one of them, so they go only after the drag.
    std::vector<QPointer<QScrollArea>> m_retiredColumns;
    bool m_dragging = false;
    std::function<void()> m_beeper;

    // The last move of a drag over the view, repeated while the pointer
    // rests: the toolkit sends moves only when it moves, and the catalog
    // under the pointer opens, and the columns scroll back, only after a
    // wait.
    QTimer m_restingDrag;
    QPoint m_dragPosition;
    QPointer<const QMimeData> m_dragData;
    Qt::DropActions m_dragActions;
    Qt::MouseButtons m_dragButtons;
    Qt::KeyboardModifiers m_dragModifiers;
    bool m_repeatingDragMove = false;

    double m_lastAutoScrollTime = 0;
    double m_lastSelectionTime = 0;
    double m_selectionDelay = 0;
    const TB_Cell* m_cellToDelayedSelect = nullptr;
    bool m_pressed = false;
    QPoint m_pressPosition;  // in the view
    int m_clickedRow = -1;
    int m_clickedColumn = -1;
    bool m_dragStarted = false;
};
