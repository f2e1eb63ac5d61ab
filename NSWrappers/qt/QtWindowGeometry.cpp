#include "QtWindowGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <optional>
#include <sstream>

#include <xcb/xcb.h>

namespace {

// The thickness of the window's frame as far as it is known: the window
// manager's word while the window is shown, the frame it had when it was last
// shown while it is hidden, nothing for a window never framed.
QMargins QtWindowGeometryKnownMargins(const QWidget* window)
{
    if (window->isVisible()) {
        if (QWindow* handle = window->windowHandle()) {
            const QMargins margins = handle->frameMargins();
            if (!margins.isNull())
                return margins;
        }
    }
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// What the X server tells of a window's frame; none off X. A window
// manager first takes the window into a frame window of its own (a pixel
// large, at the screen's corner), then announces the frame's thickness
// (_NET_FRAME_EXTENTS) and puts the frame in place. Until it has announced
// the thickness, what Qt tells is a passing state: Qt measures the frame
// window as it stands then, so the window's position may be that frame
// window's corner and the margins may reach into the window or lack the
// title bar.
struct QtWindowGeometryXFrame {
    bool reparented = false;
    std::optional<QMargins> extents;
};

std::optional<QtWindowGeometryXFrame> QtWindowGeometryXFrameOf(const QWidget* window)
{
    // Other platforms than xcb may answer for X11 too (the offscreen one
    // does, without a connection of its own).
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->windowHandle() || !window->internalWinId())
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const auto id = xcb_window_t(window->internalWinId());
    QtWindowGeometryXFrame frame;
    static constexpr char kExtents[] = "_NET_FRAME_EXTENTS";
    const xcb_intern_atom_cookie_t atomCookie = xcb_intern_atom(connection, 1, sizeof kExtents - 1, kExtents);
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection, id);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, treeCookie, nullptr);
    if (tree)
        frame.reparented = tree->parent != tree->root;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            // left, right, top, bottom
            frame.extents = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        std::free(reply);
    }
    std::free(atom);
    std::free(tree);
    return frame;
}

// Beyond this no screen reaches, and a QRect's corners still fit an int.
constexpr long long kQtWindowGeometryLargestCoordinate = 1000000;

} // namespace

QRect QtWindowGeometry::withinScreens(const QRect& rect)
{
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->virtualSize());
    if (largest.isEmpty())
        return rect;
    return QRect(rect.topLeft(), rect.size().boundedTo(largest));
}

std::optional<QRect> QtWindowGeometry::rectFromText(const std::string& text)
{
    std::istringstream in(text);
    long long x = 0, y = 0, width = 0, height = 0;
    if (!(in >> x >> y >> width >> height) || width <= 0 || height <= 0)
        return std::nullopt;
    for (const long long value : {x, y, width, height}) {
        if (value < -kQtWindowGeometryLargestCoordinate || value > kQtWindowGeometryLargestCoordinate)
            return std::nullopt;
    }
    return QRect(int(x), int(y), int(width), int(height));
}

QtWindowGeometry::Placement QtWindowGeometry::placementOf(QWidget* window)
{
    if (QtWindowGeometry* pending = pendingFor(window)) {
        if (!pending->fitIntoFrame()) {
            if (pending->stillPlaced())
                return {pending->m_frame, std::nullopt};
            pending->release();
        }
    }
    return {window->frameGeometry(), window->geometry()};
}

void QtWindowGeometry::placeClient(QWidget* window, const QRect& stored)
{
    dropPending(window);
    window->setGeometry(withinScreens(stored));
}

void QtWindowGeometry::placeFrame(QWidget* window, const QRect& stored)
{
    dropPending(window);
    const QRect frame = withinScreens(stored);
    const QMargins margins = QtWindowGeometryKnownMargins(window);
    if (!margins.isNull()) {
        window->setGeometry(frame.marginsRemoved(margins));
        return;
    }
    // Before it is framed a window's position is taken as its frame's
    // corner (the window manager keeps that corner when it adds the frame);
    // its size is always the client area's, so that waits for the frame.
    window->move(frame.topLeft());
    window->resize(frame.size());
    new QtWindowGeometry(window, frame);
}

QtWindowGeometry::QtWindowGeometry(QWidget* window, const QRect& frame)
    : QObject(window), m_window(window), m_frame(frame), m_placed(window->geometry())
{
    m_window->installEventFilter(this);
    if (QWindow* handle = m_window->windowHandle())
        handle->installEventFilter(this);
}

QtWindowGeometry* QtWindowGeometry::pendingFor(const QWidget* window)
{
    for (QObject* child : window->children()) {
        if (auto* pending = dynamic_cast<QtWindowGeometry*>(child))
            return pending;
    }
    return nullptr;
}

void QtWindowGeometry::dropPending(QWidget* window)
{
    if (QtWindowGeometry* pending = pendingFor(window))
        pending->release();
}

bool QtWindowGeometry::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
        // The native window exists from the first showing on.
        if (QWindow* handle = m_window->windowHandle())
            handle->installEventFilter(this);
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
        if (!fitIntoFrame() && !stillPlaced())
            release();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool QtWindowGeometry::fitIntoFrame()
{
    QWindow* handle = m_window->windowHandle();
    if (!handle || !m_window->isVisible())
        return false;
    QMargins margins = handle->frameMargins();
    if (const std::optional<QtWindowGeometryXFrame> x = QtWindowGeometryXFrameOf(m_window)) {
        if (!x->extents)
            return false;
        margins = *x->extents;
    } else if (margins.isNull()) {
        return false;
    }
    QWidget* window = m_window;
    const QRect client = m_frame.marginsRemoved(margins);
    release();
    window->setGeometry(client);
    return true;
}

bool QtWindowGeometry::stillPlaced() const
{
    // Only a move counts: a window whose own minimum size is larger than the
    // frame asked for grows when it is first shown, and still waits for its
    // frame at the corner it was given.
    if (m_window->pos() == m_placed.topLeft())
        return true;
    // The window manager moves the window while it frames it.
    const std::optional<QtWindowGeometryXFrame> x = QtWindowGeometryXFrameOf(m_window);
    return x && x->reparented && !x->extents;
}

void QtWindowGeometry::release()
{
    m_window->removeEventFilter(this);
    if (QWindow* handle = m_window->windowHandle())
        handle->removeEventFilter(this);
    setParent(nullptr);
    deleteLater();
}
