#pragma once

#include "MMX_FramePlacement.h"
#include "MMX_SynchEntryPoints.h"
#include "MMX_SynchInfo.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class AS_SoundElement;
class MMX_OutputTimeSource;
class MMX_SoundBuffer;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class SE_SingleWaveView;
class SE_SoundLevelDlgData;
class SE_SoundLevelView;
struct NSNotification;

// The modal window in which the user edits the sounds of one sound level:
// the level's sounds on a frame scale above, the selected sound's wave
// below, level playback in step with the frames, a preview of one sound,
// fields, sliders and a stepper for its frames, times, looping and volume,
// and the mouth shape of each frame. It changes the working list it is
// given in place; OK or Cancel is all its caller learns.
class SE_SoundLevelEditorController : public QDialog {
public:
    static constexpr int kOK = 1000;
    static constexpr int kCancel = 1001;

    // Runs the window on the list; true when it was closed with OK.
    static bool doDialog(std::vector<AS_SoundElement>& elements, int32_t frameCount, int32_t frameRate,
                         uint32_t soundColor);

    SE_SoundLevelEditorController(std::vector<AS_SoundElement>& elements, int32_t frameCount, int32_t frameRate,
                                  uint32_t soundColor, QWidget* parent = nullptr);
    ~SE_SoundLevelEditorController() override;

    // The code that ended the modal run.
    int runModal();

    // Actions of the window's controls.
    void onPlayLevel();
    void onStopLevel();
    void onRewindLevel();
    void onPrevFrameLevel();
    void onNextFrameLevel();
    void onGotoEndLevel();
    void onPlayWave();
    void onStopWave();
    void onRewindWave();
    void onStartFrame();
    void onStopFrame();
    void onStartTime();
    void onStopTime();
    void onLooping();
    void onLoopingStepper();
    void onVolume();
    void onZoom(QSlider* slider);
    void onImportSound();
    void onDeleteSound();
    void onComputeLipsync();
    // 1 to 7 for A to G, 8 for X.
    void onLipsyncMouth(int32_t value);
    void onOK();
    void onCancel();

    // The remembered volume of the run: the starting volume of every editor.
    static int32_t rememberedVolume();

    // What tests drive and read.
    SE_SoundLevelDlgData& data() { return *m_dlgData; }
    SE_SoundLevelView* levelView() const { return m_soundLevelView; }
    SE_SingleWaveView* waveView() const { return m_singleWaveView; }
    QScrollArea* levelScroll() const { return m_soundLevelScroll; }
    QScrollArea* waveScroll() const { return m_singleWaveScroll; }
    QPushButton* levelCell(int index) const { return m_playLevelMatrix[static_cast<std::size_t>(index)]; }
    QPushButton* waveCell(int index) const { return m_playWaveMatrix[static_cast<std::size_t>(index)]; }
    QLineEdit* field(const char* name) const;
    QCheckBox* repeatBox() const { return m_loopingButton; }
    QSlider* volumeSlider() const { return m_volumeSlider; }
    QSlider* levelZoomSlider() const { return m_zoomSoundLevelSlider; }
    QSlider* waveZoomSlider() const { return m_zoomSingleWaveSlider; }
    QPushButton* mouthButton(int32_t value) const;
    QPushButton* mouthDisplay() const { return m_LipSyncPlaybackBitmap; }
    QPushButton* insertButton() const { return m_insertButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* lipSyncButton() const { return m_lipSyncButton; }
    QSpinBox* loopingStepper() const { return m_loopingStepper; }
    const QImage& mouthImage(int index) const { return m_LipSyncBitmap[static_cast<std::size_t>(index)]; }
    bool levelPlaying() const { return MMX_SynchEngine_IsRunning(m_synchEng); }
    bool previewing() const { return m_playbackBuffer != nullptr; }
    const MMX_SynchInfo& synchInfo() const { return m_synchInfo; }
    // Where the latest level playback's frames sound on the output.
    const MMX_FramePlacement& levelPlacement() const { return m_placement; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void buildWindow();
    void windowDidLoad();
    void onNotification(int32_t code);
    void setFramePointer();
    void setWaveForWaveView();
    void updateInfo();
    void enableButtons();
    void onSynchFrame();
    void onSynchFinish();
    void startOnOutput();
    void placeSounds(uint32_t frame);
    void startTimer();
    void stopTimer();
    void onTimer();
    void enqueueTick();
    bool hasSelection() const;
    void setFieldText(QLineEdit* field, const QString& text);
    void finishLevelControls();
    void finishPreviewControls();
    // The scroller's row of a scroll view gives the left end to its delta
    // field.
    void makeRoomForDelta(QScrollArea* area, QLineEdit* delta);
    void onResizeScrollView(QWidget* scroller);

    QScrollArea* m_soundLevelScroll = nullptr;
    QScrollArea* m_singleWaveScroll = nullptr;
    QLineEdit* m_deltaLevel = nullptr;
    QLineEdit* m_deltaWave = nullptr;
    // Keeps the scrollers' own frame changes out of onResizeScrollView.
    bool m_enableNotification = true;
    QSlider* m_zoomSoundLevelSlider = nullptr;
    QSlider* m_zoomSingleWaveSlider = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QLineEdit* m_startFrame = nullptr;
    QLineEdit* m_stopFrame = nullptr;
    QLineEdit* m_startTime = nullptr;
    QLineEdit* m_stopTime = nullptr;
    QLineEdit* m_looping = nullptr;
    QLineEdit* m_frequency = nullptr;
    QLineEdit* m_playTime = nullptr;
    QLineEdit* m_bitSampling = nullptr;
    QLineEdit* m_chanels = nullptr;
    QLineEdit* m_soundName = nullptr;
    std::array<QPushButton*, 6> m_playLevelMatrix{};
    std::array<QPushButton*, 3> m_playWaveMatrix{};
    QPushButton* m_lipSyncButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_insertButton = nullptr;
    QSpinBox* m_loopingStepper = nullptr;
    QCheckBox* m_loopingButton = nullptr;
    SE_SoundLevelView* m_soundLevelView = nullptr;
    SE_SingleWaveView* m_singleWaveView = nullptr;
    QPushButton* m_LipSyncPlaybackBitmap = nullptr;
    std::array<QPushButton*, 8> m_lipSyncButtons{};
    QLineEdit* m_currentFrame = nullptr;
    QLineEdit* m_annotation = nullptr;
    std::array<QImage, 8> m_LipSyncBitmap;
    std::unique_ptr<SE_SoundLevelDlgData> m_dlgData;
    MMX_SoundBuffer* m_playbackBuffer = nullptr;
    MMX_SynchEngineRef m_synchEng = nullptr;
    MMX_SynchInfo m_synchInfo;
    // Level playback follows the sound output when it can play: the clock
    // shows a frame when its sound is heard, and each sound is handed to the
    // mixer ahead, on the sample of its frame.
    MMX_FramePlacement m_placement;
    std::unique_ptr<MMX_OutputTimeSource> m_outputTime;
    int32_t m_WindowHeight = 0;
    int32_t m_WindowWidth = 0;
    bool m_nTimer = false;
    bool m_stopLevelPressed = false;
    // The frame of the last clock notification handled, 0 before the first.
    int32_t m_lastHandledFrame = 0;
    bool m_closing = false;
    MMX_Synch* m_notification = nullptr;
};
