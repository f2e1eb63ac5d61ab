#pragma once

#include "Pasteboard/DD_ZarvonixDDReceiver.h"
#include "Pasteboard/DD_ZarvonixDDSource.h"

#include <QMenu>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>


class QMouseEvent;
class QTimer;
class TL_DataSource;
class TL_TracksViewImpl;

// One pane's tracks: the document view of a TL_TracksScroller. It owns no
// document data; its engine object draws and decides, and the view adds its
// size, the drag loop with autoscroll, the drag image and the platform drag,
// and the refusal of drags that must not land here.
class TL_TracksView : public QWidget {
public:
    explicit TL_TracksView(QWidget* parent = nullptr);
    ~TL_TracksView() override;

    // The pasteboard type of the view's own drags; its data is the 4 bytes
    // of the starting view's counter.
    static const char* DragFormat();
    // The toolkit's MIME type for DragFormat().
    static QString DragMimeType();
    // Platform modifier flags of the toolkit's keys, as the engine reads them.
    static uint32_t ModifierFlags(Qt::KeyboardModifiers modifiers);

    // Only the sign that a document is attached; not owned. Reloads when set.
    void SetDataSource(TL_DataSource* dataSource);
    TL_DataSource* DataSource() const { return m_dataSource; }
    // The engine object also learns the view as its drag source; clear it
    // (null) before the engine object goes.
    void SetImplementation(TL_TracksViewImpl* impl);
    TL_TracksViewImpl* Implementation() const { return m_impl; }
    void SetTrackRuler(bool tracking) { m_trackRuler = tracking; }
    bool TrackRuler() const { return m_trackRuler; }
    // The context menu (the controller's); not owned.
    void SetContextMenu(QMenu* menu) { m_menu = menu; }
    QMenu* ContextMenu() const { return m_menu; }
    // Called once a drag of the view's bars is over, wherever it landed (the
    // program then brings its menus and buttons up to date).
    void SetDragEndedAction(std::function<void()> action) { m_dragEnded = std::move(action); }

    // Resizes to the content (growing at once, shrinking slowly while a drag
    // or a ruler drag runs) and repaints.
    void ReloadData();
    // Repaints the strip of the old and the new current frame only.
    void UpdateCurrentFrame();
    // The part of the view its scroll area shows (the whole view without one).
    QRect VisibleRect() const;
    // The view's width for a content width, the scroll area's visible width
    // and the current width; exposed for the resize rules' tests.
    static int ResizedWidth(int frameWidth, int contentWidth, int visibleWidth, int columnWidth, bool slowShrink);

    int DragCounter() const { return m_dragCounter; }
    bool DrawsGhost() const { return m_drawGhost; }
    // The picture of the selected bars that follows the pointer and, in
    // `rect`, where it sits in the view.
    QPixmap ImageForSelection(QRect& rect, QPoint pressPoint) const;
    // Whether a drag with this data may land here: not an outline drag, not
    // another tracks view's drag.
    bool AcceptsDragData(const class QMimeData* data) const;
    DD_ZarvonixDDSource& DragSource() { return m_dragSource; }
    // Runs the views' platform drags instead of the toolkit (tests: the
    // toolkit's drag needs a real pointer); null restores the toolkit's.
    using DragRunner = std::function<void(TL_TracksView& source, QMimeData& data, const QPixmap& image)>;
    static void SetDragRunner(DragRunner runner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    void DragStep(QPoint point, Qt::KeyboardModifiers modifiers);
    void EndDragLoop();
    void AutoscrollTick();
    void StartDrag(QPoint point);
    void PostSelectionChanged();
    QWidget* ScrollViewport() const;

    TL_TracksViewImpl* m_impl = nullptr;
    TL_DataSource* m_dataSource = nullptr;
    bool m_drawGhost = false;
    bool m_trackRuler = false;
    bool m_mouseMoved = false;
    bool m_firstMove = false;
    bool m_dragLoop = false;
    bool m_dragOver = false;
    int m_dragCounter = 0;
    QPoint m_mouseDownPoint;
    Qt::KeyboardModifiers m_loopModifiers;
    QPointer<QMenu> m_menu;
    std::function<void()> m_dragEnded;
    QTimer* m_autoscrollTimer = nullptr;
    DD_ZarvonixDDSource m_dragSource;
    std::unique_ptr<DD_ZarvonixDDReceiver> m_dropSide;
};
