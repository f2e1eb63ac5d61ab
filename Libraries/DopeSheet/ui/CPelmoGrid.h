#pragma once

#include "TableScrollView.h"
#include "TableViewDelegate.h"
#include "ToolTipRegions.h"
#include "Types/WinRect.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class CPelmoTable;
class DS_PelmoGridObservable;
class PelmoCellData;
class QMenu;

// The exposure sheet's grid: element columns by frame rows, filled by the
// exposure-sheet window on behalf of the sheet's engine, which it tells
// through its observable what the user did (a column moved, the selection
// changed, a name typed, a note wanted, a drag of cells started or ended).
// It knows nothing of the document; what a cell shows beside its text (the
// row above, the level name, the note and lock marks, the sound) is put
// together when the cell is drawn, for the visible cells only.
class CPelmoGrid : public TableScrollView, public TableViewDelegate, public ToolTipOwner {
public:
    // The menus the window builds (none owned).
    struct Menus {
        QMenu* top = nullptr;        // column headers
        QMenu* element = nullptr;    // the table outside every column, the row numbers and their corner
        QMenu* vectorCell = nullptr; // cells of drawing columns; also the scroll view's own
        QMenu* imageCell = nullptr;
        QMenu* cellSmall = nullptr; // selections wider than one column
        QMenu* soundCell = nullptr;
        QMenu* mediaCell = nullptr;
        QMenu* soundLevel = nullptr;  // kept, shown nowhere
        QMenu* importSound = nullptr; // the recent sounds' submenu
    };

    explicit CPelmoGrid(QWidget* parent = nullptr);
    ~CPelmoGrid() override;

    // Hands the menus to the regions and makes the table's drop receiver.
    void awakeFromNib(const Menus& menus);
    const Menus& menus() const { return m_menus; }

    DS_PelmoGridObservable* observable() const { return m_observable; }
    CPelmoTable& pelmoTable() const;

    RECT selection() const;
    // Also scrolls the block's top row, then its left column, into view.
    void setSelection(RECT selection);
    POINT currentCell() const;
    void setRowHeight(int height);
    void editColumn(int column, int row, bool select);

    void setLock(bool lock, int column, int row);
    bool isCellLocked(POINT cell) const;
    void setAnnotStatus(bool status, int column, int row);
    void setAnnotStatusForColumn(bool status, int column);
    void setShowToolTips(bool show);
    bool showsToolTips() const { return m_showToolTip; }
    // The observers answer a tool-tip request through this.
    void setCellToolTip(const QString& text) { m_toolTip = text; }
    void changeTimingAsBar();
    void changeDisplayLevelName();
    bool showsTimingAsBar() const { return m_showTimingAsBar; }
    bool showsLevelName() const { return m_showLevelName; }

    // Columns. A type other than drawing 0, image 1, sound 2 or media 6
    // throws NSInternalInconsistencyException and leaves the column alone.
    void setColumnType(int column, int type);
    void setLabelForColumn(const QString& label, int column);
    void changeColumnColor(int column, const QColor& color);
    void removeColumnAtIndex(int index) override;
    void resetContentForColumn(int index) override;

    // Data source.
    const TableData* objectValueForTableColumn(ExtendedTableView& table, const TableColumn& column,
                                               int row) override;
    void setObjectValueForTableColumn(ExtendedTableView& table, const QString& value, const TableColumn& column,
                                      int row) override;

    // Delegate.
    bool tableViewShouldEditTableColumn(ExtendedTableView& table, TableColumn& column, int row) override;
    void tableViewSelectionDidChange(ExtendedTableView& table) override;
    void tableViewColumnDidMove(ExtendedTableView& table, int oldColumn, int newColumn) override;
    void tableViewColumnDidResize(ExtendedTableView& table, TableColumn& column) override;

    // The owner of every tool-tip region of the table and its headers.
    QString stringForToolTip(QWidget* view, QPoint point) override;

    void tile() override;
    void reflectScrolledClipView() override;

    // The interface wants an update after a drag of cells (menus and
    // toolbars validate again); the program installs it.
    static void setInterfaceUpdateHook(std::function<void()> hook);

protected:
    ExtendedTableView* makeTableWithRect(const QRect& rect) override;
    void fillTable() override {}
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startDrag(const NSNotification& notification);
    void finishDrag(const NSNotification& notification);
    void refreshToolTips();
    int columnType(int column) const;
    QMenu* cellMenuFor(int type) const;

    Menus m_menus;
    QHash<QString, QString> m_columnLabels;
    QHash<QString, int> m_columnTypes;
    DS_PelmoGridObservable* m_observable = nullptr;
    bool m_showTimingAsBar = true;
    bool m_showLevelName = true;
    QString m_toolTip;
    bool m_showToolTip = true;
    NSNotificationCenterRef::ObserverId m_startObserver = 0;
    NSNotificationCenterRef::ObserverId m_finishObserver = 0;
    // The value handed out for the cell being drawn or edited.
    TableData m_shownValue;
    std::shared_ptr<PelmoCellData> m_shownData;
};
