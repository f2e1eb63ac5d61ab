#pragma once

#include <QRectF>
#include <QWidget>

#include <cstdint>

class SE_SoundLevelDlgData;

// The selected sound in detail: the whole sound with its played region
// filled in the level's colour, the repetitions of a looping region in
// grey, the fade envelope with its two handles, the start- and stop-frame
// markers and the preview pointer. Drags change the region's times, move
// the region, the stop frame or the fades. Drawn with the y axis upwards.
class SE_WaveViewWithSel : public QWidget {
public:
    enum DragType {
        kNoDrag = 0,
        kDragStart = 1,
        kDragStop = 2,
        kDragRegion = 3,
        kDragStopFrame = 4,
        kDragFadeIn = 5,
        kDragFadeOut = 6,
        kDragEitherFade = 7,
        kDragEitherEdge = 8,
    };

    explicit SE_WaveViewWithSel(QWidget* parent);

    void setDisplayData(SE_SoundLevelDlgData* data, int32_t idBuffer);
    void updateDisplaySize(int32_t height);
    bool validBuffer() const;
    // The length of the display in seconds: the sound with the region's
    // repetitions, rounded up to a tenth.
    float getNbOfSecondWidth() const;
    void calcSelRect(QRectF* selection, QRectF* play, float pixPerSec) const;
    float getPixelPerSecond() const;
    bool controlDragInProgress() const { return m_dragType != kNoDrag; }
    int32_t dragType() const { return m_dragType; }
    void setPointer(int32_t x) { m_posFramePointer = x; }
    int32_t pointer() const { return m_posFramePointer; }
    void setFramePointer(int32_t x, bool eraseOld, bool draw);
    void enableView(bool enable) { m_enable = enable; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void drawWave(QPainter& painter, const QRectF& area, float pps);
    void drawEnvelope(QPainter& painter, const QRectF& play, float pps);
    void drawStartFrame(QPainter& painter, const QRectF& selection);
    void drawStopFrame(QPainter& painter, const QRectF& selection, float pps);
    void drawFramePointer(QPainter& painter, const QSizeF& size);
    void fadeHandles(const QRectF& play, float pps, int32_t* xi, int32_t* xo) const;
    int32_t stopFrameOffset(float pps) const;
    void applyDrag(double delta);

    SE_SoundLevelDlgData* m_dlgData = nullptr;
    int32_t m_myIDBuffer = -1;
    int32_t m_dragType = kNoDrag;
    float m_dragStartPos = 0;
    float m_originalStartTime = 0;
    float m_originalStopTime = 0;
    float m_originalFadeTime = 0;
    int32_t m_posFramePointer = -1;
    bool m_enable = true;
};
