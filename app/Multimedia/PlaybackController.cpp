/*
 * Builds and drives a playback window holding a picture area with a renderer view, transport
 * buttons, frame and volume sliders, a frame-rate field with a stepper, three status lines and a
 * report drawer. The window is built lazily the first time any accessor asks for it. Each user
 * action calls a state setter and then updateAll, which pulls the state back into the controls
 * with their signals blocked, so updates never re-enter the actions. At most one controller is
 * current at a time, held in a file-level pointer. Lifetime is counted with retain and release:
 * runModal holds references while the window runs, and windowWillClose drops the running one.
 */
#include "Multimedia/PlaybackController.h"

#include "Multimedia/PlaybackWindow.h"

#include "Shell/Controls/ZVStepper.h"
#include "Shell/ZVApplication.h"

#include "Notifications/NSNotificationQueueRef.h"
#include "QtCloseButton.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QTextDocument>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// Set by the constructor, and cleared by the destructor, windowWillClose and
// closeCurrentPlaybackController when they find this controller there.
PlaybackController* g_currentPlaybackController = nullptr;

// Name of the notification queued for idle time after the first sizing; runModal observes it to
// call onInitialUpdate.
const char* const kPlaybackInitialUpdate = "OnInitialUpdate";
// Held step buttons repeat after this long, and then as often.
constexpr int kPlaybackRepeatMilliseconds = 500;
// The report's single tab stop, in points.
constexpr double kPlaybackReportTabStop = 168.0;
// The drawer's fixed width, which is also the width the report lines are fitted to, less the
// view's margins.
constexpr int kPlaybackDrawerWidth = 360;

// Calls `handler` whenever the watched widget changes size.
class PlaybackResizeWatcher : public QObject {
public:
    // Parented to the watched widget, so it is deleted with it. The filter only observes and never
    // swallows an event.
    PlaybackResizeWatcher(QWidget* watched, std::function<void()> handler)
        : QObject(watched), m_handler(std::move(handler))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && m_handler)
            m_handler();
        // Returning the base result lets the resize reach the widget as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

// Icons come from the parent's style, so they follow the platform's theme.
QToolButton* PlaybackButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tip,
                            bool checkable)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setCheckable(checkable);
    button->setAutoRaise(false);
    return button;
}

// Text buttons are always checkable, because loop and report each keep an on/off state.
QToolButton* PlaybackTextButton(QWidget* parent, const char* name, const QString& text, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    return button;
}

// The field's number as the user typed it: leading blanks and a sign, then
// digits; anything else reads as 0.
int PlaybackFieldIntValue(const QString& text)
{
    const std::string s = text.trimmed().toStdString();
    char* end = nullptr;
    const long value = std::strtol(s.c_str(), &end, 10);
    // strtol read no digits, as for "fps" or an empty field. Otherwise "  24fps" reads 24 and "-3"
    // reads -3, and the clamp to plus or minus 1000000 keeps the int conversion from overflowing.
    if (end == s.c_str())
        return 0;
    return int(std::clamp<long>(value, -1000000, 1000000));
}

void PlaybackSetEnabled(QWidget* control, bool enabled)
{
    // Null controls are ignored, and a control already in the wanted state is left alone.
    if (control && control->isEnabled() != enabled)
        control->setEnabled(enabled);
}

void PlaybackSetIcon(QAbstractButton* button, QStyle::StandardPixmap icon)
{
    // The shown icon is remembered as icon + 1, so the unset property (0) never matches icon 0;
    // the style is asked for an icon only when it changes.
    if (button->property("shownIcon").toInt() == int(icon) + 1)
        return;
    button->setIcon(button->style()->standardIcon(icon));
    button->setProperty("shownIcon", int(icon) + 1);
}

// The report's lines as they fit the view: a long line loses its middle,
// and after the tab only the room right of the tab stop counts.
QString PlaybackFittedReport(const QString& report, const QFontMetrics& metrics, int width)
{
    // Example: for a width of 340, a line without a tab is elided to 340 pixels. A line with a tab
    // keeps everything up to and including the tab and elides the rest into 172 pixels (340 −
    // 168).
    QStringList lines = report.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            line = metrics.elidedText(line, Qt::ElideMiddle, width);
            continue;
        }
        const int room = std::max(0, width - int(kPlaybackReportTabStop));
        line = line.left(tab + 1) + metrics.elidedText(line.mid(tab + 1), Qt::ElideMiddle, room);
    }
    return lines.join(QLatin1Char('\n'));
}

void PlaybackSetChecked(QAbstractButton* button, bool on)
{
    // Null buttons are ignored. Signals are blocked, so pushing the model's state never emits
    // toggled back into the controller.
    if (button && button->isChecked() != on) {
        const QSignalBlocker blocker(button);
        button->setChecked(on);
    }
}

} // namespace

PlaybackController::PlaybackController()
{
    // One playback window at a time: the one still open closes first,
    // which ends its playback.
    if (g_currentPlaybackController)
        closeCurrentPlaybackController();
    g_currentPlaybackController = this;
}

PlaybackController::~PlaybackController()
{
    // Removes the idle observer in case terminate never ran; deleting the window also deletes
    // every control, since they are its children.
    if (m_initialUpdateObserver)
        NSNotificationCenterRef::defaultCenter().removeObserver(m_initialUpdateObserver);
    if (g_currentPlaybackController == this)
        g_currentPlaybackController = nullptr;
    delete m_window;
}

// When the count reaches zero the controller deletes itself. While windowWillClose is running
// (m_closing) the deletion is deferred to the event loop instead.
void PlaybackController::release()
{
    if (--m_references > 0)
        return;
    // Not from inside the window's own close: the window is still in use.
    if (m_closing)
        deleteLater();
    else
        delete this;
}

PlaybackController* PlaybackController::currentPlaybackController() { return g_currentPlaybackController; }

void PlaybackController::closeCurrentPlaybackController()
{
    PlaybackController* current = g_currentPlaybackController;
    if (!current)
        return;
    // The global is cleared before closing so the close path finds nothing to clear. The reference
    // held around closeWindow keeps the controller alive while windowWillClose drops its running
    // reference.
    g_currentPlaybackController = nullptr;
    current->retain();
    current->window()->closeWindow();
    current->release();
}

// The window and its controls -------------------------------------------------

PlaybackWindow* PlaybackController::window()
{
    // Every accessor builds the window first, so once loadWindow has run the controls it creates
    // exist; only the renderer can still be null.
    loadWindow();
    return m_window;
}

QWidget* PlaybackController::renderer()
{
    loadWindow();
    return m_renderer;
}

QWidget* PlaybackController::pictureArea()
{
    loadWindow();
    return m_pictureArea;
}

// Generates one accessor per control, with the same build-on-first-use rule as window().
#define PLAYBACK_OUTLET(type, name, field)                                                                     \
    type* PlaybackController::name()                                                                           \
    {                                                                                                          \
        loadWindow();                                                                                          \
        return field;                                                                                          \
    }
PLAYBACK_OUTLET(QSlider, currentFrameSlider, m_currentFrameSlider)
PLAYBACK_OUTLET(QAbstractButton, firstFrameBtn, m_firstFrameBtn)
PLAYBACK_OUTLET(QAbstractButton, stepBackwardBtn, m_stepBackwardBtn)
PLAYBACK_OUTLET(QAbstractButton, playStopBtn, m_playStopBtn)
PLAYBACK_OUTLET(QAbstractButton, stepForwardBtn, m_stepForwardBtn)
PLAYBACK_OUTLET(QAbstractButton, lastFrameBtn, m_lastFrameBtn)
PLAYBACK_OUTLET(QAbstractButton, loopStateBtn, m_loopStateBtn)
PLAYBACK_OUTLET(QSlider, soundVolumeSlider, m_soundVolumeSlider)
PLAYBACK_OUTLET(QAbstractButton, muteSoundBtn, m_muteSoundBtn)
PLAYBACK_OUTLET(QLineEdit, fpsField, m_fpsField)
PLAYBACK_OUTLET(ZVStepper, fpsStepper, m_fpsStepper)
PLAYBACK_OUTLET(QAbstractButton, showReportBtn, m_showReportBtn)
PLAYBACK_OUTLET(QLabel, elapsedTimeField, m_elapsedTimeField)
PLAYBACK_OUTLET(QLabel, totalTimeField, m_totalTimeField)
PLAYBACK_OUTLET(QLabel, auxilaryField, m_auxilaryField)
PLAYBACK_OUTLET(QWidget, reportDrawer, m_reportDrawer)
PLAYBACK_OUTLET(QTextEdit, reportView, m_reportView)
#undef PLAYBACK_OUTLET

void PlaybackController::loadWindow()
{
    // Returns once the window exists or while it is being built, so accessors called during
    // building never start a second window.
    if (m_window || m_loading)
        return;
    m_loading = true;
    m_window = new PlaybackWindow;
    m_window->setWindowTitle(QObject::tr("Playback"));
    // Closing the window in any way runs windowWillClose, which stops playback and ends a modal
    // run.
    m_window->setCloseHandler([this] { windowWillClose(); });
    // Order matters: the controls must exist before they are connected, and the picture area
    // before awakeFromNib places the renderer in it.
    buildControls();
    connectActions();
    awakeFromNib();
    m_loading = false;
}

void PlaybackController::buildControls()
{
    QWidget* w = m_window;
    auto* outer = new QHBoxLayout(w);
    outer->setContentsMargins(8, 8, 8, 8);
    auto* column = new QVBoxLayout;
    outer->addLayout(column, 1);

    m_pictureArea = new QWidget(w);
    m_pictureArea->setObjectName(QStringLiteral("pictureArea"));
    // The picture area starts at 320x240, never shrinks below 160x120, and takes all spare room;
    // onInitialResize later sizes the window around it.
    m_pictureArea->setMinimumSize(160, 120);
    m_pictureArea->resize(320, 240);
    m_pictureArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pictureArea->setAutoFillBackground(true);
    QPalette area = m_pictureArea->palette();
    area.setColor(QPalette::Window, QColor(40, 40, 40));
    m_pictureArea->setPalette(area);
    column->addWidget(m_pictureArea, 1);

    m_currentFrameSlider = new QSlider(Qt::Horizontal, w);
    m_currentFrameSlider->setObjectName(QStringLiteral("currentFrameSlider"));
    m_currentFrameSlider->setToolTip(QObject::tr("Frame shown"));
    column->addWidget(m_currentFrameSlider);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    m_firstFrameBtn = PlaybackButton(w, "firstFrameBtn", QStyle::SP_MediaSkipBackward, QObject::tr("First frame"), false);
    m_stepBackwardBtn =
        PlaybackButton(w, "stepBackwardBtn", QStyle::SP_MediaSeekBackward, QObject::tr("Previous frame"), false);
    m_playStopBtn = PlaybackButton(w, "playStopBtn", QStyle::SP_MediaPlay, QObject::tr("Play or stop"), true);
    m_stepForwardBtn = PlaybackButton(w, "stepForwardBtn", QStyle::SP_MediaSeekForward, QObject::tr("Next frame"), false);
    m_lastFrameBtn = PlaybackButton(w, "lastFrameBtn", QStyle::SP_MediaSkipForward, QObject::tr("Last frame"), false);
    m_loopStateBtn = PlaybackTextButton(w, "loopStateBtn", QObject::tr("Loop"), QObject::tr("Play over and over"));
    for (QAbstractButton* button : {m_firstFrameBtn, m_stepBackwardBtn, m_playStopBtn, m_stepForwardBtn,
                                    m_lastFrameBtn, m_loopStateBtn})
        row->addWidget(button);
    row->addSpacing(12);
    m_muteSoundBtn = PlaybackButton(w, "muteSoundBtn", QStyle::SP_MediaVolume, QObject::tr("Mute"), true);
    row->addWidget(m_muteSoundBtn);
    m_soundVolumeSlider = new QSlider(Qt::Horizontal, w);
    m_soundVolumeSlider->setObjectName(QStringLiteral("soundVolumeSlider"));
    m_soundVolumeSlider->setToolTip(QObject::tr("Volume"));
    // The volume slider holds whole steps from 0 to kVolumeSliderScale; dividing by the scale
    // gives a volume from 0 to 1.
    m_soundVolumeSlider->setRange(0, kVolumeSliderScale);
    m_soundVolumeSlider->setFixedWidth(90);
    row->addWidget(m_soundVolumeSlider);
    row->addSpacing(12);
    m_fpsField = new QLineEdit(w);
    m_fpsField->setObjectName(QStringLiteral("fpsField"));
    m_fpsField->setToolTip(QObject::tr("Frames per second"));
    m_fpsField->setFixedWidth(44);
    m_fpsField->setAlignment(Qt::AlignRight);
    row->addWidget(m_fpsField);
    m_fpsStepper = new ZVStepper(w);
    m_fpsStepper->setObjectName(QStringLiteral("fpsStepper"));
    // The stepper is tied to the fps field; its own steps arrive through the stepped signal
    // connected below.
    m_fpsStepper->setTarget(m_fpsField);
    m_fpsStepper->setFixedSize(m_fpsStepper->sizeHint());
    row->addWidget(m_fpsStepper);
    row->addWidget(new QLabel(QObject::tr("fps"), w));
    row->addStretch(1);
    m_showReportBtn = PlaybackTextButton(w, "showReportBtn", QObject::tr("Report"), QObject::tr("Show the report"));
    row->addWidget(m_showReportBtn);
    column->addLayout(row);

    m_elapsedTimeField = new QLabel(w);
    m_elapsedTimeField->setObjectName(QStringLiteral("elapsedTimeField"));
    m_totalTimeField = new QLabel(w);
    m_totalTimeField->setObjectName(QStringLiteral("totalTimeField"));
    m_auxilaryField = new QLabel(w);
    m_auxilaryField->setObjectName(QStringLiteral("auxilaryField"));
    for (QLabel* line : {m_elapsedTimeField, m_totalTimeField, m_auxilaryField}) {
        line->setTextFormat(Qt::PlainText);
        column->addWidget(line);
    }

    m_reportDrawer = new QWidget(w);
    m_reportDrawer->setObjectName(QStringLiteral("reportDrawer"));
    m_reportDrawer->setFixedWidth(kPlaybackDrawerWidth);
    auto* drawer = new QVBoxLayout(m_reportDrawer);
    drawer->setContentsMargins(0, 0, 0, 0);
    m_reportView = new QTextEdit(m_reportDrawer);
    m_reportView->setObjectName(QStringLiteral("reportView"));
    m_reportView->setReadOnly(true);
    // Lines are not wrapped, since initialize fits each one with PlaybackFittedReport instead.
    m_reportView->setLineWrapMode(QTextEdit::NoWrap);
    drawer->addWidget(m_reportView);
    // The drawer starts hidden, and onShowReport shows it and widens the window.
    m_reportDrawer->hide();
    outer->addWidget(m_reportDrawer);
}

void PlaybackController::connectActions()
{
    // `this` is the context of every connection, so they are cut when the controller is destroyed.
    QObject::connect(m_currentFrameSlider, &QSlider::valueChanged, this,
                     [this](int value) { onChangeCurrentFrame(value); });
    QObject::connect(m_firstFrameBtn, &QAbstractButton::clicked, this, [this] { onGoFirstFrame(); });
    QObject::connect(m_stepBackwardBtn, &QAbstractButton::clicked, this, [this] { onStepBackward(); });
    QObject::connect(m_playStopBtn, &QAbstractButton::clicked, this, [this] { onPlayStop(m_playStopBtn); });
    QObject::connect(m_stepForwardBtn, &QAbstractButton::clicked, this, [this] { onStepForward(); });
    QObject::connect(m_lastFrameBtn, &QAbstractButton::clicked, this, [this] { onGoLastFrame(); });
    QObject::connect(m_loopStateBtn, &QAbstractButton::clicked, this, [this] { onToggleLoopingState(); });
    QObject::connect(m_soundVolumeSlider, &QSlider::valueChanged, this,
                     [this](int value) { onChangeSoundVolume(float(value) / float(kVolumeSliderScale)); });
    QObject::connect(m_muteSoundBtn, &QAbstractButton::clicked, this, [this] { onMuteSound(); });
    QObject::connect(m_fpsField, &QLineEdit::textEdited, this, [this] { onFpsTextEdited(); });
    QObject::connect(m_fpsField, &QLineEdit::editingFinished, this, [this] { onFpsEditingFinished(); });
    // The stepper's double value is cut to an int before it is clamped and set.
    QObject::connect(m_fpsStepper, &ZVStepper::stepped, this, [this](double value) { onSetFPS(int(value)); });
    QObject::connect(m_showReportBtn, &QAbstractButton::clicked, this, [this] { onShowReport(); });
}

void PlaybackController::awakeFromNib()
{
    // When no renderer view is made, m_renderer stays null and no resize watcher is installed, so
    // onResizeNotification returns at once.
    QWidget* view = makeRendererView(m_pictureArea);
    if (!view)
        return;
    view->setParent(m_pictureArea);
    view->setGeometry(QRect(QPoint(0, 0), m_pictureArea->size()));
    // The watcher belongs to the picture area and re-places the renderer on every resize.
    new PlaybackResizeWatcher(m_pictureArea, [this] { onResizeNotification(); });
    m_renderer = view;
}

void PlaybackController::setReport(const std::string& report)
{
    m_reportString = report;
    // The flag marks that a report was given, even an empty one; initialize fills the view from
    // the stored string.
    m_hasReportString = true;
}

QSizeF PlaybackController::nativeMovieSize()
{
    // Here this is the picture area's current size; onInitialResize and onResizeNotification treat
    // whatever this returns as the movie's size.
    return QSizeF(pictureArea()->size());
}

// Running -----------------------------------------------------------------------

void PlaybackController_run(PlaybackController* controller)
{
    // A null controller is ignored.
    if (controller)
        controller->run();
}

void PlaybackController::run() { runModal(true); }

void PlaybackController::runModal(bool modal)
{
    // Whoever holds the controller may let go of it while the window runs.
    retain();
    PlaybackWindow* w = window();
    // The window is centred before initialize so that a failed start closes it where it appeared.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
    if (!initialize()) {
        // m_running is still false here, so the close path releases nothing, and only this call's
        // own reference is dropped.
        w->closeWindow();
        release();
        return;
    }
    // windowWillClose reads this to decide whether a modal loop must be stopped.
    m_modal = modal;
    // The observer is registered only once per controller; terminate removes it and zeroes the
    // handle.
    if (!m_initialUpdateObserver)
        m_initialUpdateObserver = NSNotificationCenterRef::defaultCenter().addObserver(
            this, [this](const NSNotification&) { onInitialUpdate(); }, kPlaybackInitialUpdate);
    onInitialResize();
    // This second reference stands for the running window. windowWillClose drops it, and only when
    // m_running was set.
    retain();
    m_running = true;
    if (modal) {
        // Without the shared application a local event loop runs instead, ending when
        // windowWillClose quits it or when the controller is destroyed.
        if (ZVApplication* application = ZVApplication::shared()) {
            application->runModalForWindow(w);
        } else {
            QEventLoop loop;
            QObject::connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
            w->setWindowModality(Qt::ApplicationModal);
            w->show();
            // windowWillClose quits the loop through this pointer, which is cleared again once
            // exec returns.
            m_fallbackLoop = &loop;
            loop.exec();
            m_fallbackLoop = nullptr;
        }
    } else {
        // Floating over the program's own windows only (a window transient
        // for the program's group), not over every application's.
        w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        w->show();
        w->raise();
        w->activateWindow();
    }
    // A modal run gets here only after the window has closed; a floating run gets here at once,
    // leaving the window's reference held until it closes.
    release();
}

void PlaybackController::windowWillClose()
{
    // While set, release defers deletion so the controller outlives the close that is still in
    // progress.
    m_closing = true;
    terminate();
    const bool wasRunning = m_running;
    m_running = false;
    // Only the modal loop this run started is stopped: the local loop when there is one, otherwise
    // the application's modal run if it is still going.
    if (wasRunning && m_modal) {
        if (m_fallbackLoop)
            m_fallbackLoop->quit();
        else if (ZVApplication* application = ZVApplication::shared(); application && application->inRunModalForWindow())
            application->stopModalWithCode(0);
    }
    if (g_currentPlaybackController == this)
        g_currentPlaybackController = nullptr;
    // The running reference is dropped once; a second close finds m_running false and releases
    // nothing.
    if (wasRunning)
        release();
    m_closing = false;
}

void PlaybackController::setCloseButtonEnabled(bool enabled) { QtCloseButton_setEnabled(window(), enabled); }

// Does not build the window; it answers false until the window exists.
bool PlaybackController::closeButtonEnabled() const { return m_window && QtCloseButton_isEnabled(m_window); }

bool PlaybackController::initialize()
{
    loadWindow();
    const int first = firstFrame();
    const int last = lastFrame();
    {
        const QSignalBlocker blocker(m_currentFrameSlider);
        // An inverted range collapses to one frame, so first 5 and last 3 give a slider range of
        // 5..5.
        m_currentFrameSlider->setRange(first, std::max(first, last));
        m_currentFrameSlider->setValue(currentFrame());
    }
    PlaybackSetChecked(m_loopStateBtn, looping());
    {
        const QSignalBlocker blocker(m_soundVolumeSlider);
        m_soundVolumeSlider->setRange(0, kVolumeSliderScale);
        // Volume 0.5 puts the slider halfway, rounded to the nearest step.
        m_soundVolumeSlider->setValue(int(std::lround(soundVolume() * kVolumeSliderScale)));
    }
    PlaybackSetChecked(m_muteSoundBtn, soundMuted());
    {
        const QSignalBlocker blocker(m_fpsField);
        m_fpsField->setText(QString::number(currentFPS()));
    }
    m_fpsStepper->setRange(minFPS(), maxFPS());
    m_fpsStepper->setDoubleValue(currentFPS());
    m_elapsedTimeField->setText(QString::fromStdString(currentPositionReport()));
    m_totalTimeField->setText(QString::fromStdString(totalReport()));
    // Held step buttons repeat every 500 ms after a 500 ms delay.
    for (QAbstractButton* step : {m_stepBackwardBtn, m_stepForwardBtn}) {
        step->setAutoRepeat(true);
        step->setAutoRepeatDelay(kPlaybackRepeatMilliseconds);
        step->setAutoRepeatInterval(kPlaybackRepeatMilliseconds);
    }
    // With nothing to play, the transport stays disabled for good, because updatePlaybackControls
    // returns early in the same case.
    if (!hasVideo() && !hasSound()) {
        for (QWidget* control : std::initializer_list<QWidget*>{
                 m_currentFrameSlider, m_firstFrameBtn, m_stepBackwardBtn, m_playStopBtn, m_stepForwardBtn,
                 m_lastFrameBtn, m_loopStateBtn, m_fpsField, m_fpsStepper})
            control->setEnabled(false);
    }
    if (!hasSound()) {
        m_soundVolumeSlider->setEnabled(false);
        m_muteSoundBtn->setEnabled(false);
    }
    if (hasReport()) {
        m_reportView->setTabStopDistance(kPlaybackReportTabStop);
        m_reportView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Twice the frame and document margins, plus 4 pixels to spare, are taken from the
        // drawer's 360 pixels to get the width the lines must fit.
        const int margins = 2 * (m_reportView->frameWidth() + int(m_reportView->document()->documentMargin())) + 4;
        m_reportView->setPlainText(PlaybackFittedReport(QString::fromStdString(m_reportString),
                                                        QFontMetrics(m_reportView->font()),
                                                        kPlaybackDrawerWidth - margins));
    } else {
        m_showReportBtn->setEnabled(false);
    }
    updateAll();
    // This version always succeeds; runModal closes the window when it does not.
    return true;
}

void PlaybackController::terminate()
{
    if (m_initialUpdateObserver) {
        NSNotificationCenterRef::defaultCenter().removeObserver(m_initialUpdateObserver);
        // Zeroing the handle keeps the destructor from removing the observer a second time.
        m_initialUpdateObserver = 0;
    }
    // The controller itself is passed as the sender of this stop.
    doStop(this);
    if (m_reportView) {
        m_reportView->clear();
        m_reportView->hide();
    }
}

// Updates ----------------------------------------------------------------------

void PlaybackController::updateAll()
{
    // Transport first, then sound, rate and status; each step reads the state afresh.
    updatePlaybackControls();
    updateSoundControls();
    updateAuxilaryControls();
    updateStatusInfo();
}

void PlaybackController::updatePlaybackControls()
{
    loadWindow();
    if (!hasVideo() && !hasSound())
        return;
    const int first = firstFrame();
    const int last = lastFrame();
    const int current = currentFrame();
    const bool loops = looping();
    const bool plays = playing();
    // Example: with frames 1..10 and frame 10 current, stepping forward is off unless looping,
    // where it wraps to 1. While playing, every transport button except play/stop is off.
    const bool canStepBack = loops ? last > first : current > first;
    const bool canStepForward = loops ? last > first : current < last;
    PlaybackSetEnabled(m_firstFrameBtn, !plays && current != first);
    PlaybackSetEnabled(m_stepBackwardBtn, !plays && canStepBack);
    PlaybackSetEnabled(m_playStopBtn, true);
    PlaybackSetChecked(m_playStopBtn, plays);
    PlaybackSetIcon(m_playStopBtn, plays ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay);
    PlaybackSetEnabled(m_stepForwardBtn, !plays && canStepForward);
    PlaybackSetEnabled(m_lastFrameBtn, !plays && current != last);
    PlaybackSetChecked(m_loopStateBtn, loops);
}

void PlaybackController::updateSoundControls()
{
    loadWindow();
    if (!hasSound())
        return;
    const float volume = soundVolume();
    const float shown = float(m_soundVolumeSlider->value()) / float(kVolumeSliderScale);
    // The slider is rewritten only when it is more than 0.01 away from the volume, so the rounding
    // of a drag does not push back against the user.
    if (std::fabs(shown - volume) > 0.01f) {
        const QSignalBlocker blocker(m_soundVolumeSlider);
        m_soundVolumeSlider->setValue(int(std::lround(volume * kVolumeSliderScale)));
    }
    const bool muted = soundMuted();
    PlaybackSetChecked(m_muteSoundBtn, muted);
    PlaybackSetIcon(m_muteSoundBtn, muted ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume);
}

void PlaybackController::updateAuxilaryControls()
{
    loadWindow();
    const int fps = currentFPS();
    // The field is also refilled when empty. setText clears the modified flag, so
    // onFpsEditingFinished does not resend this value.
    if (PlaybackFieldIntValue(m_fpsField->text()) != fps || m_fpsField->text().isEmpty()) {
        const QSignalBlocker blocker(m_fpsField);
        m_fpsField->setText(QString::number(fps));
    }
    // The stepper is compared by its truncated value and set only when that differs.
    if (int(m_fpsStepper->doubleValue()) != fps)
        m_fpsStepper->setDoubleValue(fps);
}

void PlaybackController::redraw(QWidget* control)
{
    // The slider and the reports move with the picture while the clock
    // runs, even when no event gets through between two frames.
    if (control->isVisible())
        control->repaint();
}

void PlaybackController::updateStatusInfo()
{
    loadWindow();
    const int current = currentFrame();
    // Only values that changed are written and repainted, so a still frame costs no redraw.
    if (m_currentFrameSlider->value() != current) {
        {
            const QSignalBlocker blocker(m_currentFrameSlider);
            m_currentFrameSlider->setValue(current);
        }
        redraw(m_currentFrameSlider);
    }
    const std::pair<QLabel*, std::string> lines[] = {{m_elapsedTimeField, currentPositionReport()},
                                                    {m_totalTimeField, totalReport()},
                                                    {m_auxilaryField, auxilaryReport()}};
    for (const auto& [field, text] : lines) {
        const QString value = QString::fromStdString(text);
        if (field->text() != value) {
            field->setText(value);
            redraw(field);
        }
    }
}

// Sizing ------------------------------------------------------------------------

void PlaybackController::onInitialResize()
{
    PlaybackWindow* w = window();
    if (QLayout* layout = w->layout())
        layout->activate();
    const QSize windowSize = w->size();
    const QSize areaSize = m_pictureArea->size();
    const QSizeF native = nativeMovieSize();
    // The window never goes below the larger of its minimum size and its layout's minimum size
    // hint.
    const QSize minimum = w->minimumSize().expandedTo(w->minimumSizeHint());
    const QSize maximum = w->maximumSize();
    // Used when there is no primary screen.
    QRect screenRect(0, 0, 1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screenRect = screen->availableGeometry();
    // Takes the smallest of the wanted, maximum and screen sizes, and never less than the minimum.
    auto fit = [](double wanted, int most, int screen, int least) {
        const double m = std::min({wanted, double(most), double(screen)});
        return m > least ? int(std::lround(m)) : least;
    };
    // The window grows by how much the movie exceeds the picture area. Example: a 500x400 window
    // with a 320x240 area and a 640x480 movie wants 820x640, which fits the 1024x768 fallback
    // screen and is centred at (102, 64).
    const int width = fit(windowSize.width() + (native.width() - areaSize.width()), maximum.width(),
                          screenRect.width(), minimum.width());
    const int height = fit(windowSize.height() + (native.height() - areaSize.height()), maximum.height(),
                           screenRect.height(), minimum.height());
    const int x = screenRect.x() + (screenRect.width() - width) / 2;
    const int y = screenRect.y() + (screenRect.height() - height) / 2;
    w->setGeometry(x, y, width, height);
    if (QLayout* layout = w->layout())
        layout->activate();
    // Without size-to-fit the renderer keeps the movie's size, so the window is not allowed to
    // shrink below the size just set.
    if (!m_sizeToFit)
        w->setMinimumSize(w->size());
    onResizeNotification();
    // onInitialUpdate runs once events have settled, through the observer added in runModal.
    NSNotificationQueueRef::defaultQueue().enqueueNotification(NSNotification{kPlaybackInitialUpdate, nullptr, {}},
                                                               NSNotificationQueueRef::PostWhenIdle);
}

void PlaybackController::onResizeNotification()
{
    if (!m_renderer || !m_pictureArea)
        return;
    const QSizeF area(m_pictureArea->size());
    const QSizeF native = nativeMovieSize();
    QSizeF size = native;
    // Example: a 400x200 area (aspect 2) and a 640x480 movie (aspect 1.33) take the last branch,
    // giving 267x200 at x 66, y 0.
    if (m_sizeToFit && area.width() > 0 && area.height() > 0 && native.width() > 0 && native.height() > 0) {
        const double areaAspect = area.width() / area.height();
        const double movieAspect = native.width() / native.height();
        if (areaAspect == movieAspect)
            size = area;
        else if (movieAspect > areaAspect)
            size = QSizeF(area.width(), area.width() / movieAspect);
        else
            size = QSizeF(area.height() * movieAspect, area.height());
    }
    // Without fitting, the movie's own size is cut to the area and centred.
    size = QSizeF(std::min(size.width(), area.width()), std::min(size.height(), area.height()));
    const int x = int(area.width() - size.width()) / 2;
    const int y = int(area.height() - size.height()) / 2;
    m_renderer->setGeometry(x, y, int(std::lround(size.width())), int(std::lround(size.height())));
}

// Actions -----------------------------------------------------------------------

void PlaybackController::onChangeCurrentFrame(int value)
{
    // A slider value that is already the current frame changes nothing.
    if (value == currentFrame())
        return;
    setCurrentFrame(value);
    updateAll();
}

void PlaybackController::onGoFirstFrame()
{
    setCurrentFrame(firstFrame());
    updateAll();
}

void PlaybackController::onStepBackward()
{
    int frame = currentFrame() - 1;
    // Example: from frame 1 of 1..10 a step back goes to 10 when looping and stays at 1 otherwise.
    if (frame < firstFrame())
        frame = looping() ? lastFrame() : firstFrame();
    setCurrentFrame(frame);
    updateAll();
}

void PlaybackController::onPlayStop(QObject* sender)
{
    // The clicked button is passed on as the sender of the play or stop.
    if (playing())
        doStop(sender);
    else
        doPlay(sender);
    updateAll();
}

void PlaybackController::onStepForward()
{
    int frame = currentFrame() + 1;
    // Past the last frame, the step wraps to the first frame when looping and stays at the last
    // otherwise.
    if (frame > lastFrame())
        frame = looping() ? firstFrame() : lastFrame();
    setCurrentFrame(frame);
    updateAll();
}

void PlaybackController::onGoLastFrame()
{
    setCurrentFrame(lastFrame());
    updateAll();
}

void PlaybackController::onToggleLoopingState()
{
    setLooping(!looping());
    updateAll();
}

void PlaybackController::onChangeSoundVolume(float value)
{
    setSoundVolume(value);
    updateAll();
}

void PlaybackController::onMuteSound()
{
    muteSound(!soundMuted());
    updateAll();
}

void PlaybackController::onSetFPS(int value)
{
    // An inverted range clamps to the minimum, so with a minimum of 5 and a maximum of 3 any value
    // becomes 5.
    setFPS(std::clamp(value, minFPS(), std::max(minFPS(), maxFPS())));
    updateAll();
}

void PlaybackController::onFpsTextEdited()
{
    // The stepper follows what is typed, key by key.
    bool ok = false;
    // Text that does not parse as a number sets the stepper to 0 until the field is fixed.
    const double value = m_fpsField->text().trimmed().toDouble(&ok);
    m_fpsStepper->setDoubleValue(ok ? value : 0.0);
}

void PlaybackController::onFpsEditingFinished()
{
    // Editing also ends when the field merely loses the focus (play
    // disables it): only a rate the user typed is set, since setting one
    // restarts a running clock.
    if (!m_fpsField->isModified())
        return;
    m_fpsField->setModified(false);
    // Example: a typed "30fps" sets 30, clamped into the stepper's range.
    onSetFPS(PlaybackFieldIntValue(m_fpsField->text()));
}

void PlaybackController::onShowReport()
{
    loadWindow();
    const bool opening = !m_reportDrawer->isVisible();
    // The drawer opens beside the picture: the window grows by its width,
    // and gives it back when it closes.
    const int extra = m_reportDrawer->width() + std::max(0, m_window->layout()->spacing());
    if (opening) {
        drawerWillOpen();
        m_reportDrawer->show();
        m_window->resize(m_window->width() + extra, m_window->height());
    } else {
        drawerWillClose();
        m_reportDrawer->hide();
        // On closing, the window never goes below its minimum width.
        m_window->resize(std::max(m_window->minimumWidth(), m_window->width() - extra), m_window->height());
    }
}

void PlaybackController::drawerWillOpen()
{
    // Keeps the report button's checked state in step with the drawer, with its signals blocked.
    if (hasReport())
        PlaybackSetChecked(m_showReportBtn, true);
}

void PlaybackController::drawerWillClose()
{
    if (hasReport())
        PlaybackSetChecked(m_showReportBtn, false);
}
