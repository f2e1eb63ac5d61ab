#pragma once

#include <QMimeData>
#include <QPoint>
#include <QTableView>

class SQ_SceneListController;

// The scene table: a click in the current-scene or visibility column acts on
// that row at once; a single click abandons a name being edited (only a
// double click starts one); a row dragged within this table lands in the gap
// between rows under the pointer; Home and End scroll to the first and the
// last scene.
class SQ_TableView : public QTableView {
public:
    static constexpr int kCurrentSceneColumn = 0;
    static constexpr int kVisibleSceneColumn = 1;
    static constexpr int kSceneNameColumn = 2;

    explicit SQ_TableView(QWidget* parent = nullptr);

    void setController(SQ_SceneListController* controller) { m_controller = controller; }

    // The name of the row being edited ends without reaching the document.
    void abortEditing();
    bool isEditingName() const { return state() == QAbstractItemView::EditingState; }
    // Starts editing the row's name with the text selected.
    void editNameOfRow(int row);

    // A drag of `row` out of this table: its payload, or null when the
    // table refuses it. Until endRowDrag() drops in this table are taken.
    QMimeData* beginRowDrag(int row);
    void endRowDrag();
    // The gap between rows that a drop at `point` (viewport coordinates)
    // takes: 0 before the first row, the row count after the last.
    int dropGapAt(const QPoint& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The dragged row when the drag is ours and the payload names it.
    int draggedRowOf(const QMimeData* data) const;
    void setDropGap(int gap);

    SQ_SceneListController* m_controller = nullptr;
    QPoint m_pressPoint;
    int m_pressRow = -1;
    int m_draggedRow = -1;
    int m_dropGap = -1;
};
