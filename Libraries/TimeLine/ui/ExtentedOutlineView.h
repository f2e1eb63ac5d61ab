#pragma once

#include <QTreeView>

#include <functional>
#include <memory>

class DD_ZarvonixDDSource;
class QMenu;
class QMimeData;
class QPixmap;
class TL_DataSource;
class TL_OutlineViewImpl;

// The timeline's layer outline: a tree of the scene's layers over a
// TL_DataSource, with a visibility box column and a name column. Its own
// clicks keep the layer list's selection one contiguous range of rows and
// record every expansion in the layer list; it paints current, selected
// and excluded rows and marks rows with a note. Rows are dragged to reorder
// layers, and drops from elsewhere go to the engine's outline receiver.
class ExtentedOutlineView : public QTreeView {
    Q_OBJECT
public:
    // The width of the strip left of a name that opens and closes a row.
    static constexpr int kDisclosureWidth = 11;
    static constexpr int kRowHeight = 18;
    static const char* DragType();

    explicit ExtentedOutlineView(QWidget* parent = nullptr);
    ~ExtentedOutlineView() override;

    void setDataSource(TL_DataSource* dataSource);
    TL_DataSource* dataSource() const { return m_dataSource; }
    // The engine side, which puts the dragged layers on this view's drags.
    void setImplementation(TL_OutlineViewImpl* impl);
    TL_OutlineViewImpl* implementation() const { return m_impl; }
    void setEmptySelectionMenu(QMenu* menu) { m_emptySelectionMenu = menu; }
    void setRowMenu(QMenu* menu) { m_rowMenu = menu; }

    // The toolkit's modal drag loop of a drag of rows; the tests drop
    // in-process in its place.
    using DragRunner = std::function<void(ExtentedOutlineView& source, QMimeData& data, const QPixmap& image)>;
    static void setDragRunner(DragRunner runner);

    // Told when the delete key is pressed in the outline.
    std::function<void()> deletePressed;

    // Rows are not drawn from a performed drop until the next reload.
    void markBadData() { m_badDataFlag = true; }
    bool hasBadData() const { return m_badDataFlag; }
    // Reloads from the data source and brings expansion, selection and
    // notes into step with the layer list.
    void reloadData();

    // The outline's row at a point of the viewport, -1 for none.
    int rowAtPoint(QPoint point) const;
    QRect rectOfRow(int row) const;
    bool isRowSelected(int row) const;
    bool clickInTriangle(QPoint point) const;
    // The rectangle where a drag of the row's name may start.
    QRect dragZoneOfRow(int row) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void superMouseDown(QMouseEvent* event);
    void selectRowAlone(int row);
    void startDrag(QPoint point);
    void finishRangeTracking();
    void postSelectionChanged();
    // The drop proposal the toolkit makes at a point; false when the point
    // allows no drop (the tracks' drags are refused everywhere).
    int validateDropAt(QDropEvent* event, struct OutlineDropTarget& target) const;

    TL_DataSource* m_dataSource = nullptr;
    TL_OutlineViewImpl* m_impl = nullptr;
    // Carries the dragged layers to the other views and windows.
    std::unique_ptr<DD_ZarvonixDDSource> m_dragSource;
    QMenu* m_emptySelectionMenu = nullptr;
    QMenu* m_rowMenu = nullptr;
    bool m_clickInDragZone = false;
    bool m_badDataFlag = false;
    QPoint m_mouseDownLocation;
    // The plain tracking of a press outside the drag zone: the rows the
    // pointer crossed become one range on release.
    int m_trackingRow = -1;
    int m_checkRow = -1;
};
