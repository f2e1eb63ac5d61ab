#pragma once

// moc cannot read the property-list value's constraints.
#ifndef Q_MOC_RUN
#include "Notifications/NSNotificationCenterRef.h"
#endif

#include <QObject>
#include <QPointer>
#include <QSizeF>

#include <string>

class PlaybackWindow;
class QAbstractButton;
class QEventLoop;
class QLabel;
class QLineEdit;
class QSlider;
class QTextEdit;
class ZVStepper;

// The controller of the playback window: its controls and what they do, the
// sizing of the window and of the picture to the movie, the report drawer
// (a side panel) and the run, modal or floating. What is played, and every
// value the controls show, comes from the virtual methods below, which a
// subclass overrides; the base answers them with neutral values and is not
// used on its own. At most one playback window exists at a time: making a
// controller closes the window of the one before.
//
// The window is built on first use of `window()` or of any control, so that
// the picture view comes from the subclass's `makeRendererView`.
//
// Lifetime: a counted reference. A new controller holds one reference for
// its maker; `runModal` takes one more, given up when the window closes.
// The last `release` deletes the controller (later, when it happens while
// the window is closing).
class PlaybackController : public QObject {
    Q_OBJECT
public:
    PlaybackController();
    ~PlaybackController() override;
    PlaybackController(const PlaybackController&) = delete;
    PlaybackController& operator=(const PlaybackController&) = delete;

    void retain() { ++m_references; }
    void release();

    // The controller whose window is open (or about to open), or null.
    static PlaybackController* currentPlaybackController();
    // Closes the current controller's window, as its close button would,
    // and forgets it. Export and append call it before they start.
    static void closeCurrentPlaybackController();

    // The window and its controls.
    PlaybackWindow* window();
    // The picture view (made by makeRendererView), or null without one.
    QWidget* renderer();
    // The area that holds the picture; the picture is centred in it.
    QWidget* pictureArea();
    QSlider* currentFrameSlider();
    QAbstractButton* firstFrameBtn();
    QAbstractButton* stepBackwardBtn();
    QAbstractButton* playStopBtn();
    QAbstractButton* stepForwardBtn();
    QAbstractButton* lastFrameBtn();
    QAbstractButton* loopStateBtn();
    // Scale 0 to 1 as the controller sees it (the slider's own range is
    // finer: sliderScale steps).
    QSlider* soundVolumeSlider();
    QAbstractButton* muteSoundBtn();
    QLineEdit* fpsField();
    ZVStepper* fpsStepper();
    QAbstractButton* showReportBtn();
    QLabel* elapsedTimeField();
    QLabel* totalTimeField();
    QLabel* auxilaryField();
    // The side panel with the report text, shown and hidden by showReportBtn.
    QWidget* reportDrawer();
    QTextEdit* reportView();
    static constexpr int kVolumeSliderScale = 1000;

    // The free report text of the drawer; none by default.
    void setReport(const std::string& report);
    const std::string& report() const { return m_reportString; }
    bool hasReportString() const { return m_hasReportString; }
    // Scale the picture to fill its area (aspect kept) instead of showing
    // it at its native size.
    void setSizesToFit(bool flag) { m_sizeToFit = flag; }
    bool sizesToFit() const { return m_sizeToFit; }
    bool isModal() const { return m_modal; }

    // runModal(true); returns when the window has closed.
    void run();
    // Centres the window, fills it (closing it again when initialize answers
    // false), sizes it to the movie and runs it: modal, returning when it
    // has closed, or as a floating window, returning at once.
    virtual void runModal(bool modal);

    // What is played: subclasses override these.
    virtual bool hasSound() { return false; }
    virtual bool hasVideo() { return false; }
    virtual bool playing() { return false; }
    virtual bool looping() { return false; }
    virtual bool hasReport() { return m_hasReportString; }
    virtual bool soundMuted() { return true; }
    // 0 to 1.
    virtual float soundVolume() { return 0.0f; }
    virtual int minFPS() { return 1; }
    virtual int currentFPS() { return 24; }
    virtual int maxFPS() { return 100; }
    virtual int firstFrame() { return 0; }
    virtual int currentFrame() { return 0; }
    virtual int lastFrame() { return 0; }
    virtual std::string currentPositionReport() { return {}; }
    virtual std::string totalReport() { return {}; }
    virtual std::string auxilaryReport() { return {}; }
    // The base answers the picture area's size.
    virtual QSizeF nativeMovieSize();
    // The picture view, made once with the window as a child of `area`;
    // null (the base) makes none.
    virtual QWidget* makeRendererView(QWidget* area) { return nullptr; }

    virtual void setFPS(int fps) {}
    virtual void setCurrentFrame(int frame) {}
    // 0 to 1.
    virtual void setSoundVolume(float volume) {}
    virtual void muteSound(bool flag) {}
    virtual void setLooping(bool flag) {}
    virtual void doPlay(QObject* sender) {}
    virtual void doStop(QObject* sender) {}
    // Once after the window's first layout (when idle after onInitialResize):
    // the subclass shows its first picture.
    virtual void onInitialUpdate() {}

    // The first fill of the controls; false closes the window at once.
    virtual bool initialize();
    // Run when the window closes: stops playing and empties the report.
    virtual void terminate();
    // The four updates below in order. Each sets a control only when it
    // shows something else.
    virtual void updateAll();
    virtual void updatePlaybackControls();
    virtual void updateSoundControls();
    virtual void updateAuxilaryControls();
    // Per frame while playing: slider and report lines, redrawn at once.
    virtual void updateStatusInfo();
    // Makes the picture area as large as the movie, within the screen and
    // the window's limits, and centres the window on the screen.
    virtual void onInitialResize();
    // Places the picture in its area: native size, or fitted with its aspect
    // kept, centred.
    virtual void onResizeNotification();

    // The controls' actions.
    virtual void onChangeCurrentFrame(int value);
    virtual void onGoFirstFrame();
    virtual void onStepBackward();
    virtual void onPlayStop(QObject* sender);
    virtual void onStepForward();
    virtual void onGoLastFrame();
    virtual void onToggleLoopingState();
    // 0 to 1.
    virtual void onChangeSoundVolume(float value);
    virtual void onMuteSound();
    virtual void onSetFPS(int value);
    virtual void onShowReport();

    // The window's close, from its close button or from `close`: terminate,
    // end of a modal run, the run's reference given up.
    virtual void windowWillClose();
    // Whether the window's close button is offered (playing windows take
    // it away; a close the window manager still sends is then refused).
    void setCloseButtonEnabled(bool enabled);
    bool closeButtonEnabled() const;

protected:
    // The window's contents are made; the picture view is put in place.
    virtual void awakeFromNib();

private:
    void loadWindow();
    void buildControls();
    void connectActions();
    void onFpsTextEdited();
    void onFpsEditingFinished();
    void drawerWillOpen();
    void drawerWillClose();
    void redraw(QWidget* control);

    PlaybackWindow* m_window = nullptr;
    bool m_loading = false;
    QPointer<QWidget> m_renderer;
    QWidget* m_pictureArea = nullptr;
    QSlider* m_currentFrameSlider = nullptr;
    QAbstractButton* m_firstFrameBtn = nullptr;
    QAbstractButton* m_stepBackwardBtn = nullptr;
    QAbstractButton* m_playStopBtn = nullptr;
    QAbstractButton* m_stepForwardBtn = nullptr;
    QAbstractButton* m_lastFrameBtn = nullptr;
    QAbstractButton* m_loopStateBtn = nullptr;
    QSlider* m_soundVolumeSlider = nullptr;
    QAbstractButton* m_muteSoundBtn = nullptr;
    QLineEdit* m_fpsField = nullptr;
    ZVStepper* m_fpsStepper = nullptr;
    QAbstractButton* m_showReportBtn = nullptr;
    QLabel* m_elapsedTimeField = nullptr;
    QLabel* m_totalTimeField = nullptr;
    QLabel* m_auxilaryField = nullptr;
    QWidget* m_reportDrawer = nullptr;
    QTextEdit* m_reportView = nullptr;

    std::string m_reportString;
    bool m_hasReportString = false;
    bool m_modal = false;
    bool m_sizeToFit = false;
    bool m_running = false;
    bool m_closing = false;
    int m_references = 1;
    // The modal run's own loop when there is no application object.
    QEventLoop* m_fallbackLoop = nullptr;
    NSNotificationCenterRef::ObserverId m_initialUpdateObserver = 0;
};

// Runs the controller's window modally; returns when it has closed.
void PlaybackController_run(PlaybackController* controller);
