#pragma once

#include <QObject>
#include <QRect>

#include <optional>
#include <string>

class QWidget;

// Where a top-level window stands, with the frame that the window manager
// draws round it told apart from the client area inside, as QWidget's own
// geometry does. Under X11 a window is placed and sized by its client area,
// and its frame is known only once the window manager has taken the window
// on, which happens after it is first shown. All rectangles are in Qt's
// global coordinates (y grows downwards).
//
// A window placed by its frame before that frame is known is put with its
// frame's corner where asked and its client area as large as the whole
// frame; an instance of this class then stays with the window and shrinks
// the client area by the frame as soon as the window manager has drawn it.
class QtWindowGeometry : public QObject {
public:
    struct Placement {
        QRect frame;
        // Absent while a placement by the frame waits for the frame: the
        // client area is not known then.
        std::optional<QRect> client;
    };

    // The window's frame and client area as they stand, or the frame it was
    // placed at while that placement still waits for the frame.
    static Placement placementOf(QWidget* window);
    // Puts the client area exactly at the rectangle, framed or not.
    static void placeClient(QWidget* window, const QRect& client);
    // Puts the whole frame at the rectangle; the client area follows once the
    // frame's thickness is known (at once when the window has been framed).
    static void placeFrame(QWidget* window, const QRect& frame);
    // Both placements come from the user's settings file, which may name
    // any size: a window is made no larger than all screens together, since
    // X would be asked for a backing store of that size (a 100000 pixels
    // square takes minutes and gigabytes).
    static QRect withinScreens(const QRect& rect);

    // The rectangle stored as "x y width height" (the dialogs' and the
    // progress panel's saved frames); none unless the text is four integers
    // of a place and a positive size that a screen could hold.
    static std::optional<QRect> rectFromText(const std::string& text);

private:
    QtWindowGeometry(QWidget* window, const QRect& frame);

    static QtWindowGeometry* pendingFor(const QWidget* window);
    static void dropPending(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // True once the client area was fitted into the frame (the window
    // manager has framed the window and told the frame's thickness).
    bool fitIntoFrame();
    // Still where it placed it: nobody but the window manager framing it
    // moved the window since (its size may have followed its own limits).
    bool stillPlaced() const;
    void release();

    QWidget* m_window;
    QRect m_frame;
    QRect m_placed;
};
