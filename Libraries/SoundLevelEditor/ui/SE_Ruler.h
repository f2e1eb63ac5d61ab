#pragma once

#include <QWidget>

#include <cstdint>

// Height of the ruler strip along the top of the editor's panes; the panes
// take it off their wave height and the playback pointer's handle lives in it.
extern const int32_t SE_RulerHeight;

// The scale along the top of the sound-level editor's two panes: equal cells
// (frames in the level pane, milliseconds in the wave pane) with ticks and
// labels spaced by the zoom, and in the level pane the playback range, a bar
// between two diamond handles. A click on the scale reports the cell under
// the mouse ("RulerClick", user info "frame"); dragging a handle moves that
// end of the range ("RulerRangeChange"). Drawn with the y axis upwards.
class SE_Ruler : public QWidget {
public:
    static const char* getNotificationName() { return "RulerRangeChange"; }
    static const char* getClickNotificationName() { return "RulerClick"; }

    // Placed along the top of `parentRect`, 22 pixels high.
    SE_Ruler(const QRect& parentRect, QWidget* parent);

    void setData(float first, float last, float pixelPerCell, float increment, int32_t precision);
    // The pixel at the centre of the value's cell, and the value of the cell
    // holding the pixel.
    int32_t getValuePosition(float value) const;
    float calcValue(int32_t x) const;
    void setRange(float start, float end, bool active = true);
    void getRange(float* start, float* end) const;
    float getFirstValue() const { return m_first; }
    void enableView(bool enable) { m_enable = enable; }

    // Tick spacing in pixels, value step per tick and ticks per label for
    // the current cell width.
    void calcRulerDivision(float* spacing, float* increment, int32_t* majorIncrement) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Only single clicks press: the second click of a double click does nothing.
    void mouseDoubleClickEvent(QMouseEvent*) override {}

private:
    void drawBackground(QPainter& painter, const QRectF& area);
    void drawRangeBar(QPainter& painter);
    void postClick(int32_t value);
    void dragRange(QPointF point, int32_t delta, bool* changed);

    float m_first = 0;
    float m_Max = 0;
    float m_pixelPerCell = 0;
    float m_increment = 0;
    int32_t m_precision = 0;
    bool m_rangeSelectionEnabled = false;
    float m_startRange = 0;
    float m_endRange = 0;
    int32_t m_dragType = 0;
    int32_t m_startDragCell = 0;
    bool m_enable = true;
};
