#pragma once

#include "Bridge/CPelmoTableInterface.h"
#include "ExtendedTableView.h"
#include "PelmoCellRecords.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"
#include "ToolTipRegions.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class DD_ZarvonixDDReceiver;
class PelmoDropReciever;
class QDropEvent;
class QMenu;
class QPixmap;

// The table of the exposure-sheet grid. Beside its base's selection, keys
// and editing it keeps the notes and locks of cells (with tool-tip regions
// for what is in sight), takes the program's drags for its drop receiver,
// drags blocks of cells out of itself and shows where a block would land,
// and chooses the contextual menu of a click.
//
// A block drag carries ExtendedTableView::dragType() with the block's 16
// bytes beside the drag protocol's types. The block is believed only when
// the drag comes from a table of this process and the block lies inside that
// table; any other drag is an ordinary drag for the drop protocol.
class CPelmoTable : public ExtendedTableView {
public:
    static constexpr const char* kStartDragNotification = "ExtendedTableViewStartDrag";
    static constexpr const char* kFinishDragNotification = "ExtendedTableViewFinishDrag";
    // Copy, link, private and move: what a block drag offers everywhere.
    static constexpr uint32_t kSourceOperations = 27;

    explicit CPelmoTable(QWidget* parent = nullptr);
    ~CPelmoTable() override;

    // Notes and locks, by column index and row.
    void setLock(bool lock, int column, int row) { m_records->setLock(lock, column, row); }
    bool isCellLocked(int column, int row) const { return m_records->isCellLocked(column, row); }
    bool needsToolTipForCell(int column, int row) const { return m_records->needsToolTipForCell(column, row); }
    void setNeedsToolTipForCell(bool need, int column, int row, bool show, ToolTipOwner* owner);
    void setNeedsToolTipForColumn(bool need, int column, bool show, ToolTipOwner* owner);
    bool isHeaderAnnotated(int column) const;
    void updateToolTips(ToolTipOwner* owner, bool show) { m_records->updateToolTips(owner, show); }
    void resetContentForColumn(int column) { m_records->resetContentForColumn(column); }
    void removeTableColumn(int index) override;
    const PelmoCellRecords& records() const { return *m_records; }
    ToolTipRegions& cellToolTipRegions() { return m_cellRegions; }
    ToolTipRegions& headerToolTipRegions() { return m_headerRegions; }

    // The drop receiver (not owned; the grid makes and deletes it).
    void setDropReceiver(PelmoDropReciever* receiver);
    PelmoDropReciever* dropReceiver() const { return m_dropReceiver; }
    // The table as its drop receiver asks it about geometry.
    CPelmoTableRef tableRef();
    // The source side of the table's block drags, as the engine's drag
    // protocol reaches it.
    DD_ZarvonixDDSource& dragSource() { return m_dragSource; }
    // Takes the drop feedback from the drop receiver.
    void resetDrag();

    // Menus (not owned): the table's own, the one of selections wider than
    // a column, the import-sound submenu and each column's cell menu.
    void setMenu(QMenu* menu) { m_menu = menu; }
    void setGeneralMenu(QMenu* menu) { m_generalMenu = menu; }
    void setImportSoundMenu(QMenu* menu) { m_importSoundMenu = menu; }
    void setCellMenu(int column, QMenu* menu);
    QMenu* cellMenu(int column) const;

    // The names of the recently used sounds, from 0 on; false past the last.
    // Without one the menu lists the sound engine's recent files by name.
    using RecentSoundName = std::function<bool(int index, QString& name)>;
    static void setRecentSoundNames(RecentSoundName names);
    // Keeps the menu's first item, then a separator and one item per recent
    // sound (at most ten), tagged with its index.
    static void insertRecentSound(QMenu* menu);

    // The notes' texts, asked of the owner of the region under the point.
    QString toolTipForPoint(QPoint tablePoint) override;
    QString toolTipForHeaderColumn(int column) override;

    // The table that posted a drag notification, null for any other sender.
    static CPelmoTable* fromSender(const void* sender);

    // The block a drag event carries, when it comes from a table of this
    // process and fits it.
    static std::optional<RECT> draggedBlock(const QDropEvent& event);

protected:
    const TableData* valueToDraw(int column, int row) override;
    void drawAfterRow(QPainter& painter, int row, const QRect& clip) override;
    void mouseDragged(QMouseEvent* event) override;
    QMenu* menuForPoint(QPoint tablePoint) override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class RecordsHost;
    class DropGeometry;

    // The block handling of a drag that carries a block of ours.
    void blockDraggingUpdated(const RECT& block, uint32_t sourceOperations, QPoint tablePoint);
    void blockDraggingExited();
    void clearBlockFeedback();
    // The picture of the visible part of the selection and its rectangle.
    QPixmap imageForSelection(QRect& rect);
    bool answerDrag(QDropEvent& event, uint32_t operation, bool entering);

    std::unique_ptr<RecordsHost> m_recordsHost;
    std::unique_ptr<PelmoCellRecords> m_records;
    std::unique_ptr<DropGeometry> m_dropGeometry;
    ToolTipRegions m_cellRegions;
    ToolTipRegions m_headerRegions;

    PelmoDropReciever* m_dropReceiver = nullptr;
    std::unique_ptr<DD_ZarvonixDDReceiver> m_dropSide;
    DD_ZarvonixDDSource m_dragSource{true};
    // Whether the drag over the table carries a block of ours (a leaving
    // drag no longer shows its data).
    bool m_blockDragOver = false;

    QMenu* m_menu = nullptr;
    QMenu* m_generalMenu = nullptr;
    QMenu* m_importSoundMenu = nullptr;
    std::map<QString, QMenu*> m_cellMenus;
};
