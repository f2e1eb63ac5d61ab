#pragma once

#include <QWidget>

#include <cstdint>

class SE_PlaybackPointerDisplay;
class SE_Ruler;
class SE_SoundLevelDlgData;

// The upper pane of the sound-level editor, the document view of its scroll
// area: the frame ruler with the playback range, one strip per sound of the
// level at the frames where it plays, and the playback pointer over them.
// A press on empty space where a sound could go moves the pointer there and
// stretches the range to it. Drawn with the y axis upwards.
class SE_SoundLevelView : public QWidget {
public:
    static const char* getNotificationName() { return "FramePointerChange"; }

    explicit SE_SoundLevelView(QWidget* parent = nullptr);
    ~SE_SoundLevelView() override;

    // The model is borrowed; it outlives the view.
    void setData(SE_SoundLevelDlgData* data, int32_t waveHeight);
    void createInit();
    // New strips for the model's sounds and a new pointer overlay.
    void reInitDisplay();
    void updateDisplay();
    double getPixelPerFrame() const;
    void getPlaybackRangeSelection(int32_t* startFrame, int32_t* stopFrame) const;
    void extendPlaybackRange();
    // The frame is held inside the playback range.
    void setPlaybackPointer(int32_t frame, bool autoScroll);
    int32_t getPlaybackPointer() const { return m_playbackPointerValue; }
    SE_PlaybackPointerDisplay* getPointerDisplay() const { return m_playbackPointerDisplay; }
    SE_Ruler* ruler() const { return m_ruler; }
    SE_SoundLevelDlgData* data() const { return m_dlgData; }
    // The subview under a point of the view (widget coordinates) other than
    // the pointer overlay, else the view itself inside its bounds, else null.
    QWidget* correctHitTest(QPoint point);
    void enableView(bool enable);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setDocumentWidth(int width);
    int32_t pointerPixel(int32_t frame) const;
    int32_t clampToRange(int32_t frame) const;
    void onRangeChanged();

    SE_Ruler* m_ruler = nullptr;
    SE_SoundLevelDlgData* m_dlgData = nullptr;
    int32_t m_playbackPointerValue = 1;
    SE_PlaybackPointerDisplay* m_playbackPointerDisplay = nullptr;
    int32_t m_waveHeight = 0;
    bool m_enable = true;
};
