/*
 * Tracks widget that leaves drawing, hit-testing and drag decisions to its TL_TracksViewImpl
 * engine through TL_TracksViewImpl_* calls. On top of that it adds sizing to the content, a
 * press-move-release drag loop with a 100 ms autoscroll timer, a drag image and a platform drag
 * session, and filtering of incoming drags. Mouse moves and timer ticks both go through DragStep.
 * DragStep either continues the loop, reloading and scrolling the pointer into view, or starts a
 * platform drag when the engine asks for one, then ends the loop. Incoming drags go to a receiver
 * built from the engine. Every view writes its own counter into its drags so that another tracks
 * view's drags are refused.
 */
#include "TL_TracksView.h"

#include "TL_PaletteColors.h"

#include "TL_CairoPainting.h"
#include "TL_TimelineNotifications.h"
#include "TL_TracksScroller.h"

#include "Events/NSEventModifiers.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "QtCursors.h"
#include "QtDragDrop.h"
#include "QtDragMimeData.h"
#include "QtEventModifiers.h"
#include "QtViewHandles.h"
#include "Cursors/NSCursorRef.h"
#include "Timeline/TL_TimelineEntryPoints.h"
#include "Tracks/TL_TracksViewImpl.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kAutoscrollPeriodMs = 100;
// Copy, private and move, for local and remote destinations alike.
constexpr uint32_t kSourceOperations = 1 | 8 | 16;
constexpr int kDragImageMaxWidth = 300;
constexpr int kDragImageMaxHeight = 200;
constexpr qreal kDragImageOpacity = 0.75;
// The layer outline's own drags.
constexpr const char* kOutlineDragFormat = "ExtentedOutlineViewInternalFormat";

// It is raised by every construction and never lowered, so each view in the process gets a
// distinct counter starting at 1.
int g_tracksViewCount = 0;

// A function-local static shared by all views. While it is empty, StartDrag runs the toolkit
// session.
TL_TracksView::DragRunner& InstalledDragRunner()
{
    static TL_TracksView::DragRunner runner;
    return runner;
}

NSRect ToNSRect(const QRectF& rect)
{
    return NSRect{float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height())};
}

// The 4 raw bytes of the int in host byte order; AcceptsDragData compares them byte by byte.
QByteArray CounterBytes(int32_t counter)
{
    return QByteArray(reinterpret_cast<const char*>(&counter), sizeof counter);
}

} // namespace

TL_TracksView::TL_TracksView(QWidget* parent)
    : QWidget(parent), m_dragCounter(++g_tracksViewCount), m_autoscrollTimer(new QTimer(this))
{
    TL_PaletteColors_install();
    setAcceptDrops(true);
    m_autoscrollTimer->setInterval(kAutoscrollPeriodMs);
    connect(m_autoscrollTimer, &QTimer::timeout, this, &TL_TracksView::AutoscrollTick);
}

TL_TracksView::~TL_TracksView()
{
    // The engine holds a pointer to m_dragSource, which dies with this view.
    if (m_impl)
        m_impl->SetDragSource(nullptr);
}

void TL_TracksView::SetDragRunner(DragRunner runner) { InstalledDragRunner() = std::move(runner); }

const char* TL_TracksView::DragFormat() { return "TracksView Drag Format"; }

QString TL_TracksView::DragMimeType() { return QtDragMimeType(DragFormat()); }

uint32_t TL_TracksView::ModifierFlags(Qt::KeyboardModifiers modifiers)
{
    return NSEventRef_modifierFlagsFromHost(QtHostModifiers(modifiers));
}

void TL_TracksView::SetDataSource(TL_DataSource* dataSource)
{
    m_dataSource = dataSource;
    if (m_dataSource)
        ReloadData();
}

void TL_TracksView::SetImplementation(TL_TracksViewImpl* impl)
{
    // The old engine lets go of this view's drag source before the view switches to the new one.
    if (m_impl)
        m_impl->SetDragSource(nullptr);
    m_impl = impl;
    // A null engine also drops the receiver, so every drag event is then ignored.
    m_dropSide = impl ? std::make_unique<DD_ZarvonixDDReceiver>(TL_TracksViewImpl_dropReceiver(impl)) : nullptr;
    if (m_impl)
        m_impl->SetDragSource(&m_dragSource);
    update();
}

QWidget* TL_TracksView::ScrollViewport() const
{
    QWidget* viewport = parentWidget();
    // The parent counts as a viewport only when its own parent is a scroll area; a free-standing
    // view gets null.
    return viewport && qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) ? viewport : nullptr;
}

QRect TL_TracksView::VisibleRect() const
{
    // The scroll area moves the view to negative positions. When it is scrolled 300 px right,
    // pos().x() is -300, so the visible part starts at 300. The intersection clips the result when
    // the view is smaller than the viewport.
    if (QWidget* viewport = ScrollViewport())
        return QRect(-pos(), viewport->size()) & rect();
    return rect();
}

// Growing, or any size change without slowShrink, gives max(visible, content). Take a current
// width of 3000, content of 1000, visible width of 800 and column width of 13. The step is (3000 -
// 1000 - 800 + 13) / 13 ≈ 93.3, giving 2906. The shrinking stops once the spare width is no more
// than the visible width.
int TL_TracksView::ResizedWidth(int frameWidth, int contentWidth, int visibleWidth, int columnWidth, bool slowShrink)
{
    if (!slowShrink || frameWidth < contentWidth)
        return std::max(visibleWidth, contentWidth);
    if (frameWidth - contentWidth <= visibleWidth)
        return frameWidth;
    // Shrinking by a step per reload keeps the scroll position from jumping
    // under the pointer while it drags.
    const double step = double((frameWidth - contentWidth - visibleWidth) + columnWidth) / columnWidth;
    return std::max(visibleWidth, int(frameWidth - step));
}

void TL_TracksView::ReloadData()
{
    if (!m_dataSource || !m_impl)
        return;
    // The content width depends on whether the ghost of a dragged selection is drawn.
    const int content = TL_TracksViewImpl_contentWidth(m_impl, m_drawGhost);
    const int height = TL_TracksViewImpl_contentHeight(m_impl);
    QWidget* viewport = ScrollViewport();
    const int visible = viewport ? viewport->width() : 0;
    // A column width of at least 1 keeps ResizedWidth from dividing by zero.
    const int newWidth = ResizedWidth(width(), content, visible, std::max(1, TL_TracksViewImpl_frameWidth(m_impl)),
                                      m_drawGhost || m_trackRuler);
    // Resizing only on change avoids needless scroll-range updates in the enclosing scroll area.
    if (newWidth != width() || height != this->height())
        resize(newWidth, height);
    update();
    // event() answers the cursor-reset event by letting the engine add its cursor areas.
    NSViewRef_invalidateCursorRects(QtViewRef(this));
}

void TL_TracksView::UpdateCurrentFrame()
{
    if (!m_dataSource || !m_impl)
        return;
    const NSRect change = TL_TracksViewImpl_currentFrameChangeRect(m_impl);
    const QRect visible = VisibleRect();
    // Only the engine's x range is used; the strip covers the full visible height and is clipped
    // to what is shown.
    const QRect strip = QRect(int(change.x), visible.y(), int(change.width), visible.height()) & visible;
    if (!strip.isEmpty())
        update(strip);
}

void TL_TracksView::paintEvent(QPaintEvent* event)
{
    if (!m_impl)
        return;
    // Only the dirty part is painted through cairo, into an image placed at the dirty rect's
    // corner. The engine still gets the whole view as bounds.
    const QRect dirty = event->rect();
    const NSRect bounds = ToNSRect(rect());
    const QImage image = TL_PaintWithCairo(dirty, [&](cairo_t* context) {
        TL_TracksViewImpl_draw(m_impl, context, bounds, ToNSRect(dirty), m_drawGhost, false);
        TL_TracksViewImpl_drawCurrentFrame(m_impl, context, bounds);
    });
    QPainter painter(this);
    painter.drawImage(dirty.topLeft(), image);
}

void TL_TracksView::PostSelectionChanged()
{
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_TrackSelectionDidChanged, this);
}

void TL_TracksView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_impl) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    m_mouseDownPoint = p;
    m_mouseMoved = false;
    uint8_t changed = 0;
    // The engine's result says whether a later move may start the drag loop; `changed` reports a
    // selection change.
    m_firstMove = TL_TracksViewImpl_mouseDown(m_impl, p.x(), p.y(), ModifierFlags(event->modifiers()), &changed);
    ReloadData();
    if (changed)
        PostSelectionChanged();
}

void TL_TracksView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_impl)
        return;
    m_mouseMoved = true;
    // The loop, the ghost and the autoscroll timer start on the first move after a press the
    // engine accepted.
    if (!m_dragLoop) {
        // A press that grabbed nothing does not drag.
        if (!m_firstMove)
            return;
        m_firstMove = false;
        m_drawGhost = true;
        m_dragLoop = true;
        m_autoscrollTimer->start();
    }
    m_loopModifiers = event->modifiers();
    DragStep(event->position().toPoint(), m_loopModifiers);
}

void TL_TracksView::AutoscrollTick()
{
    if (!m_dragLoop)
        return;
    // A tick feeds the current pointer position and keys to the engine, so the drag and scrolling
    // go on while the pointer rests outside the view.
    DragStep(mapFromGlobal(QCursor::pos()), QGuiApplication::keyboardModifiers());
}

void TL_TracksView::DragStep(QPoint point, Qt::KeyboardModifiers modifiers)
{
    // A true result means the bars leave the view as a platform drag. That drag replaces the loop,
    // so the loop ends without the engine's mouseUp.
    if (TL_TracksViewImpl_mouseDragged(m_impl, point.x(), point.y(), ModifierFlags(modifiers))) {
        m_autoscrollTimer->stop();
        StartDrag(point);
        m_drawGhost = false;
        ReloadData();
        EndDragLoop();
        return;
    }
    ReloadData();
    // Keeping the pointer's 1x1 rect visible is what scrolls the tracks while the pointer is past
    // an edge.
    if (QWidget* viewport = ScrollViewport())
        if (auto* scroller = dynamic_cast<TL_TracksScroller*>(viewport->parentWidget()))
            scroller->ScrollRectToVisible(QRect(point, QSize(1, 1)));
}

void TL_TracksView::EndDragLoop()
{
    m_autoscrollTimer->stop();
    m_dragLoop = false;
    PostSelectionChanged();
}

void TL_TracksView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_impl) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    // Only two cases reach the engine's mouseUp: an active loop, or a press with no movement. A
    // press that moved without a loop, or whose loop turned into a platform drag, sends no
    // mouseUp.
    if (m_dragLoop) {
        m_drawGhost = false;
        TL_TracksViewImpl_mouseUp(m_impl, p.x(), p.y(), ModifierFlags(event->modifiers()));
        ReloadData();
        EndDragLoop();
    } else if (!m_mouseMoved) {
        m_drawGhost = false;
        TL_TracksViewImpl_mouseUp(m_impl, p.x(), p.y(), ModifierFlags(event->modifiers()));
        ReloadData();
        PostSelectionChanged();
    }
    m_mouseMoved = false;
}

void TL_TracksView::contextMenuEvent(QContextMenuEvent* event)
{
    // The row under the pointer is selected first, so the menu acts on it.
    if (m_impl && TL_TracksViewImpl_selectRowAt(m_impl, event->pos().x(), event->pos().y())) {
        ReloadData();
        PostSelectionChanged();
    }
    if (m_menu)
        m_menu->popup(event->globalPos());
    event->accept();
}

// With a selection at x 100, width 1000, and a press at 700, the 300 px window moves to min(550,
// 800) = 550. A press at 1050 stops at 800, the selection's right edge. A press within 150 px of
// the left keeps the left edge.
QPixmap TL_TracksView::ImageForSelection(QRect& rect, QPoint pressPoint) const
{
    if (!m_impl)
        return {};
    const NSRect selection = TL_TracksViewImpl_selectionRect(m_impl);
    QRectF r(selection.x, selection.y, selection.width, selection.height);
    // A long or tall selection shows only the part around the press.
    if (r.width() > kDragImageMaxWidth) {
        if (pressPoint.x() - r.x() > kDragImageMaxWidth / 2)
            r.moveLeft(std::min(pressPoint.x() - kDragImageMaxWidth / 2.0, r.right() - kDragImageMaxWidth));
        r.setWidth(kDragImageMaxWidth);
    }
    if (r.height() > kDragImageMaxHeight) {
        if (pressPoint.y() - r.y() > kDragImageMaxHeight / 2)
            r.moveTop(std::min(pressPoint.y() - kDragImageMaxHeight / 2.0, r.bottom() - kDragImageMaxHeight));
        r.setHeight(kDragImageMaxHeight);
    }
    // The image leaves out a 1 px border on every side; `rect` gets this inset area.
    const QRectF inner = r.adjusted(1, 1, -1, -1);
    rect = inner.toRect();
    if (rect.isEmpty())
        return {};
    // The view bounds are shifted so that the inset corner of the selection lands at the image's
    // origin.
    const QRectF shifted = QRectF(this->rect()).translated(-r.x() - 1, -r.y() - 1);
    const QImage bars = TL_PaintWithCairo(QRect(QPoint(0, 0), rect.size()), [&](cairo_t* context) {
        TL_TracksViewImpl_draw(m_impl, context, ToNSRect(shifted), ToNSRect(VisibleRect()), false, true);
    });
    QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
    // The pixmap starts transparent, and the bars are laid over it at 75% opacity.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(kDragImageOpacity);
    painter.drawImage(0, 0, bars);
    painter.end();
    return QPixmap::fromImage(image);
}

void TL_TracksView::StartDrag(QPoint)
{
    QRect imageRect;
    const QPixmap image = ImageForSelection(imageRect, m_mouseDownPoint);
    {
        QtDragSession session(this, m_dragSource);
        QtDragMimeData& data = session.GetMimeData();
        const QByteArray counter = CounterBytes(m_dragCounter);
        data.DeclareTypes({DragFormat()}, &m_dragSource);
        data.SetData(DD_PasteboardBytes(counter.begin(), counter.end()), DragFormat());
        TL_TracksViewImpl_startDrag(m_impl, QtViewRef(this));
        if (!image.isNull())
            session.SetPixmap(image, m_mouseDownPoint - imageRect.topLeft());
        if (const DragRunner& runner = InstalledDragRunner())
            runner(*this, data, image);
        else
            session.Exec(kSourceOperations);
        // m_impl is read again here because the engine may be replaced while the drag runs.
        if (m_impl)
            TL_TracksViewImpl_endDrag(m_impl, QtViewRef(this));
    }
    if (m_dragEnded)
        m_dragEnded();
}

// The checks run in order: no data, the outline's format, then this view's format with a matching
// counter. Data in any other format is accepted.
bool TL_TracksView::AcceptsDragData(const QMimeData* data) const
{
    if (!data)
        return false;
    if (data->hasFormat(QtDragMimeType(kOutlineDragFormat)))
        return false;
    const QString mine = DragMimeType();
    if (data->hasFormat(mine))
        return data->data(mine) == CounterBytes(m_dragCounter);
    return true;
}

void TL_TracksView::dragEnterEvent(QDragEnterEvent* event)
{
    // Cleared first, so a refused enter is not followed by a DraggingExited in dragLeaveEvent.
    m_dragOver = false;
    if (!m_dropSide || !AcceptsDragData(event->mimeData())) {
        event->ignore();
        return;
    }
    m_dragOver = true;
    m_drawGhost = true;
    QtMimeDataPasteboard pasteboard(event->mimeData());
    const uint32_t operation = m_dropSide->DraggingEntered(QtDraggingInfo(*event, pasteboard));
    update();
    // Without acceptance on entering the toolkit sends no moves; a drag the
    // engine takes in part may become acceptable as the pointer moves.
    if (m_dropSide->GetDropRenderMode() == 0) {
        event->ignore();
        return;
    }
    event->setDropAction(QtDropActionFromOperation(operation));
    event->accept();
}

void TL_TracksView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_dropSide || !AcceptsDragData(event->mimeData())) {
        event->ignore();
        return;
    }
    m_drawGhost = true;
    QtMimeDataPasteboard pasteboard(event->mimeData());
    const uint32_t operation = m_dropSide->DraggingUpdated(QtDraggingInfo(*event, pasteboard));
    // The engine may change the content during a hover; the view resizes only when the engine
    // reports that.
    if (TL_TracksViewImpl_takeNeedsReload(m_impl))
        ReloadData();
    if (operation == 0) {
        event->ignore();
        return;
    }
    event->setDropAction(QtDropActionFromOperation(operation));
    event->accept();
}

void TL_TracksView::dragLeaveEvent(QDragLeaveEvent*)
{
    // The leave is passed on only after an enter that was accepted.
    if (!m_dragOver || !m_dropSide)
        return;
    m_dragOver = false;
    m_drawGhost = false;
    m_dropSide->DraggingExited(DD_DraggingInfo());
    update();
}

void TL_TracksView::dropEvent(QDropEvent* event)
{
    m_dragOver = false;
    if (!m_dropSide || !AcceptsDragData(event->mimeData())) {
        event->ignore();
        return;
    }
    QtMimeDataPasteboard pasteboard(event->mimeData());
    const DD_DraggingInfo info = QtDraggingInfo(*event, pasteboard);
    m_dropSide->PrepareForDragOperation(info);
    const bool dropped = m_dropSide->PerformDragOperation(info);
    // Every drop that reaches the receiver posts the scroll notification, with this view as
    // sender, the same as a scroll.
    NSNotificationCenterRef::defaultCenter().postNotificationName(kTL_TracksDidScrolled, this);
    m_drawGhost = false;
    ReloadData();
    if (dropped)
        event->acceptProposedAction();
    else
        event->ignore();
}

bool TL_TracksView::event(QEvent* event)
{
    // The cursor-reset event is always consumed, even without an engine.
    if (event->type() == QtResetCursorRectsEvent_type()) {
        if (m_impl)
            TL_TracksViewImpl_addCursorRects(m_impl, QtViewRef(this));
        return true;
    }
    return QWidget::event(event);
}
