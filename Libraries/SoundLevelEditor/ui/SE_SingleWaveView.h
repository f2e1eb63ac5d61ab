#pragma once

#include <QWidget>

#include <cstdint>

class SE_Ruler;
class SE_SoundLevelDlgData;
class SE_WaveViewWithSel;

// The lower pane of the sound-level editor, the document view of its scroll
// area: a millisecond ruler over the selected sound's wave, with the preview
// pointer in seconds of the sound.
class SE_SingleWaveView : public QWidget {
public:
    explicit SE_SingleWaveView(QWidget* parent = nullptr);

    void setWaveHeight(int32_t height) { m_waveHeight = height; }
    void createInit();
    // The sound at `idBuffer` of the model, or none (null, -1).
    void setDisplayData(SE_SoundLevelDlgData* data, int32_t idBuffer);
    void updateDisplay();
    void startPlayBackPointer();
    // -1.0 hides the pointer.
    void setPlaybackPointer(float seconds, bool autoScroll, bool draw = true);
    float getPlayBackPointer() const { return m_playbackPointerValue; }
    float getPixelPerSecond() const;
    void enableView(bool enable);
    SE_Ruler* ruler() const { return m_ruler; }
    SE_WaveViewWithSel* wave() const { return m_wave; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setDocumentWidth(int width);

    SE_Ruler* m_ruler = nullptr;
    SE_WaveViewWithSel* m_wave = nullptr;
    SE_SoundLevelDlgData* m_dlgData = nullptr;
    int32_t m_myIDBuffer = -1;
    float m_playbackPointerValue = -1.0f;
    int32_t m_waveHeight = 0;
    bool m_enable = true;
};
