#pragma once

#include <QWidget>

#include <cstdint>

class SE_SoundLevelView;

// The transparent overlay over the whole sound-level view that draws its
// playback pointer: a red line at the current frame with a grab handle in
// the ruler band. Moving the pointer redraws only the strips under its old
// and new places. Presses on the handle drag the playback position frame by
// frame; every other press goes to the view underneath.
class SE_PlaybackPointerDisplay : public QWidget {
public:
    SE_PlaybackPointerDisplay(bool draggable, const QRect& frame, SE_SoundLevelView* parent);

    // Position and line ends, no drawing (the level view calls it while it
    // draws).
    void setPixelPos(int32_t pixelPos, int32_t y1, int32_t y2);
    int32_t pixelPos() const { return m_pixelPos; }
    // Moves the pointer now: the old strip is redrawn and the new one drawn.
    void drawPointer(int32_t y1, int32_t y2, int32_t pixelPos, bool eraseOld);
    void resetCacheImage() { m_invalidateCache = true; }
    // Whether a press at the point (the overlay's upward coordinates) takes
    // the handle.
    bool inHandleZone(QPointF point) const;
    // Where a press at the point (widget coordinates) goes: the overlay
    // itself on the handle, else what the level view has under it.
    QWidget* hitTest(QPoint widgetPoint);
    void enableView(bool enable) { m_enable = enable; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // Only single clicks press: the second click of a double click does nothing.
    void mouseDoubleClickEvent(QMouseEvent*) override {}

private:
    QRect strip(int32_t pixelPos) const;
    void drawFramePointer(QPainter& painter) const;
    void trackHandle(QPoint pressWindowPoint);
    SE_SoundLevelView* levelView() const;

    int32_t m_pixelPos = -1;
    bool m_draggable = false;
    int32_t m_y1 = 0;
    int32_t m_y2 = 0;
    bool m_startDrag = false;
    bool m_drawPointer = false;
    bool m_invalidateCache = true;
    bool m_enable = true;
};
