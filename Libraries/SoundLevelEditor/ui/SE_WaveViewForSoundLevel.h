#pragma once

#include <QWidget>

#include <cstdint>

class SE_SoundLevelDlgData;

// One sound of the level in the upper pane: the played part of its sound,
// repeated as often as it loops, between a start and a stop marker. A drag
// in the middle moves the sound frame by frame; a drag on its left or right
// 8 pixels trims its start or stop frame. Drawn with the y axis upwards.
class SE_WaveViewForSoundLevel : public QWidget {
public:
    SE_WaveViewForSoundLevel(int32_t waveHeight, QWidget* parent);

    void setDisplayData(SE_SoundLevelDlgData* data, int32_t idBuffer);
    // Places the strip at its sound's frames.
    void updateDisplay();
    double getPixelPerFrame() const;
    int32_t idBuffer() const { return m_myIDBuffer; }
    void enableView(bool enable) { m_enable = enable; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Only single clicks press: the second click of a double click does nothing.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool validBuffer() const;
    void drawWave(QPainter& painter, const QRect& area);
    void drawMarker(QPainter& painter, bool start, bool selected);

    SE_SoundLevelDlgData* m_dlgData = nullptr;
    int32_t m_myIDBuffer = -1;
    int32_t m_dragType = 0;
    int32_t m_StartDrag_X = 0;
    int32_t m_waveHeight = 0;
    bool m_enable = true;
};
