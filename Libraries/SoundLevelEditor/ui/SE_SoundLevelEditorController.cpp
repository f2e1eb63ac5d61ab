/*
 * The modal sound-level editor: it builds a dialog with two scroll panes (the level view over all
 * sounds and the single wave view of the selected one), transport rows, info fields, mouth buttons
 * and a volume slider, and wires each control to a handler that edits the shared
 * SE_SoundLevelDlgData model. The model reports its changes through default-center notifications
 * carrying a code, which onNotification turns into redraws, field refreshes and pointer updates.
 * Level playback runs a synch engine whose frame and finish notifications start sounds and move
 * the level pointer, timed by the mixer output when a placement can be opened. Previewing the
 * selected sound plays its buffer directly and polls it with ticks posted through the idle queue.
 * The constructor creates the synch notification before building the window and calls
 * windowDidLoad last; the destructor stops both playbacks, removes every observer and deletes the
 * views before the model.
 */
#include "SE_SoundLevelEditorController.h"

#include "SE_PlaybackPointerDisplay.h"
#include "SE_SingleWaveView.h"
#include "SE_SoundLevelView.h"

#include "Data/SE_SoundLevelDlgData.h"
#include "Images/NSImages.h"
#include "MMX_Mixer.h"
#include "MMX_OutputTimeSource.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "MMX_Synch.h"
#include "MMX_SynchStatus.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Notifications/NSNotificationQueueRef.h"
#include "QtImage.h"
#include "Text/LocalizedText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// Name of the idle-queue notification that paces the preview poll; startTimer observes it and
// stopTimer removes that observation.
const char* const kIdleTick = "IdleSoundPlaybackTimerNotification";
// The volume every editor of the run starts with: the last one set.
int32_t g_rememberedVolume = 50;

// Looks up the image named "Mouth" followed by the letter, so 'X' looks up "MouthX"; a missing
// image or one that is not a QtImage gives an empty QImage.
QImage SE_MouthImage(char letter)
{
    const std::string name = std::string("Mouth") + letter;
    if (auto* named = dynamic_cast<QtImage*>(NSImageRef_imageNamed(name.c_str())))
        return named->PreferredBitmap();
    return {};
}

QPushButton* SE_Button(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    // Return in a field ends its editing; it never presses a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The object name lets field(name) find the edit again with findChild; a field that is not
// editable is only read-only, so it can still be selected.
QLineEdit* SE_Field(const char* name, QWidget* parent, bool editable = true)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(!editable);
    return field;
}

// The pane's height is the document height plus the horizontal scroller and both frame edges, so
// the document fits with no vertical scrolling; with height 110, a 16 px scroller and a 1 px frame
// it is 128. The document is not resized by the area, so its own width, 600 at first, decides how
// far the pane scrolls.
QScrollArea* SE_Scroll(QWidget* document, int height, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(false);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(height + scroll->horizontalScrollBar()->sizeHint().height() + 2 * scroll->frameWidth());
    document->resize(600, height);
    scroll->setWidget(document);
    return scroll;
}

// A field at the left end of a scroll view's horizontal scroller.
QLineEdit* SE_DeltaField(const char* name, QScrollArea* area)
{
    // The field is parented to the scroll area itself, not to its viewport; makeRoomForDelta gives
    // it its position and height.
    QLineEdit* field = SE_Field(name, area, false);
    field->setFixedWidth(64);
    field->setFrame(false);
    return field;
}

// The row of the horizontal scroller: the scroller with whatever the
// scroll view keeps around it.
QWidget* SE_ScrollerRow(QScrollArea* area) { return area->horizontalScrollBar()->parentWidget(); }

// Every slider runs from 0 to 100; onZoom divides the value by 100, so 33 becomes a zoom factor of
// 0.33.
QSlider* SE_Slider(QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(0, 100);
    slider->setMinimumWidth(140);
    return slider;
}

} // namespace

// The volume is shared by every editor of the run; onVolume updates it.
int32_t SE_SoundLevelEditorController::rememberedVolume() { return g_rememberedVolume; }

// The dialog lives on the stack and gets a pointer to the caller's vector through its model; the
// result is true only when the dialog closes with kOK.
bool SE_SoundLevelEditorController::doDialog(std::vector<AS_SoundElement>& elements, int32_t frameCount,
                                             int32_t frameRate, uint32_t soundColor)
{
    SE_SoundLevelEditorController window(elements, frameCount, frameRate, soundColor);
    return window.runModal() == kOK;
}

SE_SoundLevelEditorController::SE_SoundLevelEditorController(std::vector<AS_SoundElement>& elements,
                                                             int32_t frameCount, int32_t frameRate,
                                                             uint32_t soundColor, QWidget* parent)
    : QDialog(parent)
    , m_dlgData(std::make_unique<SE_SoundLevelDlgData>(&elements, frameCount, frameRate, soundColor))
{
    setObjectName(QStringLiteral("SE_SndElementEditor"));
    setWindowTitle(QString::fromUtf8(CString_localizedString("DS_EDIT_SOUND").str()));
    setModal(true);
    // The notification object must exist before any play, since onPlayLevel hands it to the
    // engine; its own center posts the finish and frame notifications observed just below.
    m_notification = MMX_Synch_Create();
    NSNotificationCenterRef* center = MMX_Synch_NotificationCenter(m_notification);
    center->addObserver(this, [this](const NSNotification&) { onSynchFinish(); },
                        MMX_Synch_FinishNotification(m_notification)->name);
    center->addObserver(this, [this](const NSNotification&) { onSynchFrame(); },
                        MMX_Synch_FrameNotification(m_notification)->name);
    // windowDidLoad hooks the model into the views, so the widgets it reaches must already be
    // built.
    buildWindow();
    windowDidLoad();
}

SE_SoundLevelEditorController::~SE_SoundLevelEditorController()
{
    // Hiding ends the editing of a field: its action must not reach the
    // model on the way out.
    for (QWidget* control : findChildren<QWidget*>())
        control->blockSignals(true);
    hide();
    // Ends the preview poll, so no tick reaches onTimer on a half-destroyed dialog.
    stopTimer();
    if (MMX_SynchEngine_IsRunning(m_synchEng))
        MMX_SynchEngine_Stop(m_synchEng, true);
    MMX_SoundEngine::GetInstance().StopAll();
    // Level playback silenced every other sound of the engine; a movie
    // exported later must hear them again.
    MMX_SoundEngine::GetInstance().SetAllEnabled(true);
    // Drops this window's model, level-pointer and idle-tick observers in the default center.
    NSNotificationCenterRef::defaultCenter().removeObserver(this);
    MMX_SynchEngine_Delete(m_synchEng);
    // The synch center loses its observers before the notification object is released.
    MMX_Synch_NotificationCenter(m_notification)->removeObserver(this);
    MMX_ReleaseObject(m_notification);
    // The views borrow the model: they go before it.
    delete m_soundLevelScroll;
    delete m_singleWaveScroll;
    m_dlgData->resetList();
}

// Lays out, from top to bottom, the level pane, the level transport row, the wave pane, the wave
// transport row, the info grid, the mouth row and the volume and OK/Cancel row, then connects
// every control to its handler.
void SE_SoundLevelEditorController::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    m_soundLevelView = new SE_SoundLevelView;
    m_soundLevelScroll = SE_Scroll(m_soundLevelView, 110, this);
    layout->addWidget(m_soundLevelScroll);

    auto* levelRow = new QHBoxLayout;
    m_zoomSoundLevelSlider = SE_Slider(this);
    levelRow->addWidget(new QLabel(tr("Zoom"), this));
    levelRow->addWidget(m_zoomSoundLevelSlider);
    // The titles are read by index for each cell of the matrix, and the indexes match the connects
    // below: 0 rewind, 1 previous frame, 2 stop, 3 play, 4 next frame, 5 end.
    const char* levelTitles[] = {"|<", "<", "Stop", "Play", ">", ">|"};
    for (std::size_t i = 0; i < m_playLevelMatrix.size(); ++i) {
        m_playLevelMatrix[i] = SE_Button(QString::fromLatin1(levelTitles[i]), this);
        levelRow->addWidget(m_playLevelMatrix[i]);
    }
    m_loopingButton = new QCheckBox(tr("Repeat"), this);
    levelRow->addWidget(m_loopingButton);
    m_currentFrame = SE_Field("currentFrame", this, false);
    m_currentFrame->setMaximumWidth(60);
    levelRow->addWidget(m_currentFrame);
    m_insertButton = SE_Button(tr("Insert..."), this);
    m_deleteButton = SE_Button(tr("Delete"), this);
    m_lipSyncButton = SE_Button(tr("Lip-sync"), this);
    levelRow->addWidget(m_insertButton);
    levelRow->addWidget(m_deleteButton);
    levelRow->addWidget(m_lipSyncButton);
    layout->addLayout(levelRow);

    m_singleWaveView = new SE_SingleWaveView;
    m_singleWaveScroll = SE_Scroll(m_singleWaveView, 130, this);
    layout->addWidget(m_singleWaveScroll);
    // Both delta fields are parented to their scroll areas, so they can only be made once those
    // areas exist.
    m_deltaLevel = SE_DeltaField("deltaLevel", m_soundLevelScroll);
    m_deltaWave = SE_DeltaField("deltaWave", m_singleWaveScroll);

    auto* waveRow = new QHBoxLayout;
    m_zoomSingleWaveSlider = SE_Slider(this);
    waveRow->addWidget(new QLabel(tr("Zoom"), this));
    waveRow->addWidget(m_zoomSingleWaveSlider);
    // The wave row uses its own order: 0 play, 1 stop, 2 rewind, unlike the level row.
    const char* waveTitles[] = {"Play", "Stop", "|<"};
    for (std::size_t i = 0; i < m_playWaveMatrix.size(); ++i) {
        m_playWaveMatrix[i] = SE_Button(QString::fromLatin1(waveTitles[i]), this);
        waveRow->addWidget(m_playWaveMatrix[i]);
    }
    waveRow->addStretch();
    layout->addLayout(waveRow);

    auto* info = new QGridLayout;
    m_startFrame = SE_Field("startFrame", this);
    m_stopFrame = SE_Field("stopFrame", this);
    m_startTime = SE_Field("startTime", this);
    m_stopTime = SE_Field("stopTime", this);
    m_looping = SE_Field("looping", this);
    m_loopingStepper = new QSpinBox(this);
    m_loopingStepper->setRange(0, INT_MAX);
    m_frequency = SE_Field("frequency", this, false);
    m_playTime = SE_Field("playTime", this, false);
    m_bitSampling = SE_Field("bitSampling", this, false);
    m_chanels = SE_Field("chanels", this, false);
    m_soundName = SE_Field("soundName", this, false);
    const std::pair<const char*, QWidget*> cells[] = {
        {"Start frame", m_startFrame}, {"Stop frame", m_stopFrame}, {"Start time", m_startTime},
        {"Stop time", m_stopTime},     {"Looping", m_looping},      {"Rate", m_frequency},
        {"Length", m_playTime},        {"Bits", m_bitSampling},     {"Channels", m_chanels}};
    // Cell c puts its label in row c / 5 * 2 and its widget in the row below, in column c % 5;
    // "Length" is cell 6, so its label sits in row 2 and its field in row 3, column 1.
    int column = 0;
    for (const auto& [title, widget] : cells) {
        info->addWidget(new QLabel(tr(title), this), column / 5 * 2, column % 5);
        info->addWidget(widget, column / 5 * 2 + 1, column % 5);
        ++column;
    }
    // The stepper takes the free fifth column of the second row of fields; the sound name spans
    // all five columns in row 4.
    info->addWidget(m_loopingStepper, 3, 4);
    info->addWidget(m_soundName, 4, 0, 1, 5);
    layout->addLayout(info);

    auto* mouthRow = new QHBoxLayout;
    m_LipSyncPlaybackBitmap = SE_Button(QString(), this);
    m_LipSyncPlaybackBitmap->setFlat(true);
    m_LipSyncPlaybackBitmap->setIconSize(QSize(48, 48));
    mouthRow->addWidget(m_LipSyncPlaybackBitmap);
    // Button i stands for lip-sync value i + 1, so 'A' sends 1 and 'X' sends 8; mouthButton maps a
    // value back to its button.
    const char letters[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'X'};
    for (std::size_t i = 0; i < m_lipSyncButtons.size(); ++i) {
        m_lipSyncButtons[i] = SE_Button(QString(QChar::fromLatin1(letters[i])), this);
        m_lipSyncButtons[i]->setMaximumWidth(32);
        mouthRow->addWidget(m_lipSyncButtons[i]);
    }
    m_annotation = SE_Field("annotation", this, false);
    mouthRow->addWidget(m_annotation);
    layout->addLayout(mouthRow);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(tr("Volume"), this));
    m_volumeSlider = SE_Slider(this);
    bottom->addWidget(m_volumeSlider);
    bottom->addStretch();
    auto* cancel = SE_Button(tr("Cancel"), this);
    auto* ok = SE_Button(tr("OK"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    ok->setObjectName(QStringLiteral("ok"));
    bottom->addWidget(cancel);
    bottom->addWidget(ok);
    layout->addLayout(bottom);

    connect(ok, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(m_playLevelMatrix[0], &QPushButton::clicked, this, [this] { onRewindLevel(); });
    connect(m_playLevelMatrix[1], &QPushButton::clicked, this, [this] { onPrevFrameLevel(); });
    connect(m_playLevelMatrix[2], &QPushButton::clicked, this, [this] { onStopLevel(); });
    connect(m_playLevelMatrix[3], &QPushButton::clicked, this, [this] { onPlayLevel(); });
    connect(m_playLevelMatrix[4], &QPushButton::clicked, this, [this] { onNextFrameLevel(); });
    connect(m_playLevelMatrix[5], &QPushButton::clicked, this, [this] { onGotoEndLevel(); });
    connect(m_playWaveMatrix[0], &QPushButton::clicked, this, [this] { onPlayWave(); });
    connect(m_playWaveMatrix[1], &QPushButton::clicked, this, [this] { onStopWave(); });
    connect(m_playWaveMatrix[2], &QPushButton::clicked, this, [this] { onRewindWave(); });
    connect(m_startFrame, &QLineEdit::editingFinished, this, [this] { onStartFrame(); });
    connect(m_stopFrame, &QLineEdit::editingFinished, this, [this] { onStopFrame(); });
    connect(m_startTime, &QLineEdit::editingFinished, this, [this] { onStartTime(); });
    connect(m_stopTime, &QLineEdit::editingFinished, this, [this] { onStopTime(); });
    connect(m_looping, &QLineEdit::editingFinished, this, [this] { onLooping(); });
    // Typing mirrors the number into the stepper at once; the stepper then equals the field text,
    // so its handler does not write back until an arrow step makes them differ.
    connect(m_looping, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_loopingStepper->setValue(text.toInt()); });
    connect(m_loopingStepper, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_looping->text().toInt() != value)
            onLoopingStepper();
    });
    connect(m_volumeSlider, &QSlider::valueChanged, this, [this] { onVolume(); });
    connect(m_zoomSoundLevelSlider, &QSlider::valueChanged, this, [this] { onZoom(m_zoomSoundLevelSlider); });
    connect(m_zoomSingleWaveSlider, &QSlider::valueChanged, this, [this] { onZoom(m_zoomSingleWaveSlider); });
    connect(m_insertButton, &QPushButton::clicked, this, [this] { onImportSound(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { onDeleteSound(); });
    connect(m_lipSyncButton, &QPushButton::clicked, this, [this] { onComputeLipsync(); });
    for (std::size_t i = 0; i < m_lipSyncButtons.size(); ++i) {
        const auto value = static_cast<int32_t>(i + 1);
        connect(m_lipSyncButtons[i], &QPushButton::clicked, this, [this, value] { onLipsyncMouth(value); });
    }
    // The viewport filters let a resize of the panes redraw the views; the scroller rows get their
    // filters in windowDidLoad.
    for (QScrollArea* area : {m_soundLevelScroll, m_singleWaveScroll})
        area->viewport()->installEventFilter(this);
    resize(860, sizeHint().height());
}

// Narrows the scroller row by the field width plus 2 and puts the field in the freed strip on the
// left at the row's height: with a 64 px field the row at x 0 moves to x 66 and loses 66 px of
// width. The check below skips rows already shifted, so a row is never narrowed twice.
void SE_SoundLevelEditorController::makeRoomForDelta(QScrollArea* area, QLineEdit* delta)
{
    QWidget* row = SE_ScrollerRow(area);
    const QRect frame = row->geometry();
    const int room = delta->width() + 2;
    // Already in place: the scroll view has not laid the row out again.
    if (frame.x() == delta->x() + room && frame.y() == delta->y())
        return;
    delta->setGeometry(frame.x(), frame.y(), delta->width(), frame.height());
    row->setGeometry(frame.x() + room, frame.y(), frame.width() - room, frame.height());
    // The field is raised so the scroll area's own children cannot cover it.
    delta->raise();
}

// The scroll view lays its scroller out again over the whole row whenever it
// is resized; the field takes its place back.
void SE_SoundLevelEditorController::onResizeScrollView(QWidget* scroller)
{
    // Moving the row inside makeRoomForDelta sends it Move and Resize events, which can come back
    // here through eventFilter; the flag stops that recursion.
    if (!m_enableNotification)
        return;
    m_enableNotification = false;
    // Any row that is not the level pane's is taken as the wave pane's, since the event filter
    // only passes these two rows.
    if (scroller == SE_ScrollerRow(m_soundLevelScroll))
        makeRoomForDelta(m_soundLevelScroll, m_deltaLevel);
    else
        makeRoomForDelta(m_singleWaveScroll, m_deltaWave);
    m_enableNotification = true;
}

bool SE_SoundLevelEditorController::eventFilter(QObject* watched, QEvent* event)
{
    // Rows and viewports both send their events here; a row event puts its delta field back, and a
    // viewport resize redraws the view it shows.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) &&
        (watched == SE_ScrollerRow(m_soundLevelScroll) || watched == SE_ScrollerRow(m_singleWaveScroll)))
        onResizeScrollView(static_cast<QWidget*>(watched));
    // A wider window: the panes are at least as wide as what shows them.
    if (event->type() == QEvent::Resize && m_dlgData) {
        if (watched == m_soundLevelScroll->viewport())
            m_soundLevelView->updateDisplay();
        else if (watched == m_singleWaveScroll->viewport())
            m_singleWaveView->updateDisplay();
    }
    return QDialog::eventFilter(watched, event);
}

void SE_SoundLevelEditorController::windowDidLoad()
{
    NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification& n) { onNotification(SE_SoundLevelDlgData::NotificationCode(n)); },
        SE_SoundLevelDlgData::kNotificationName);
    // The views take their heights from the sizes SE_Scroll gave them, 110 and 130.
    m_soundLevelView->setData(m_dlgData.get(), m_soundLevelView->height());
    m_soundLevelView->createInit();
    m_singleWaveView->setWaveHeight(m_singleWaveView->height());
    m_singleWaveView->createInit();
    const char letters[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'X'};
    for (std::size_t i = 0; i < m_LipSyncBitmap.size(); ++i)
        m_LipSyncBitmap[i] = SE_MouthImage(letters[i]);
    NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { setFramePointer(); }, SE_SoundLevelView::getNotificationName());
    // The sliders are set with their signals blocked, so onZoom and onVolume do not run yet; the
    // model's zoom factors are set to the matching 0.33 just below.
    for (QSlider* slider : {m_zoomSoundLevelSlider, m_zoomSingleWaveSlider}) {
        const QSignalBlocker quiet(slider);
        slider->setValue(33);
    }
    {
        const QSignalBlocker quiet(m_volumeSlider);
        m_volumeSlider->setValue(50);
    }
    m_dlgData->setZoomFactor1(0.33f);
    m_dlgData->setZoomFactor2(0.33f);
    m_WindowHeight = height();
    m_WindowWidth = width();
    // The first placement runs before the row filters are installed, so it does not go through
    // onResizeScrollView.
    makeRoomForDelta(m_soundLevelScroll, m_deltaLevel);
    makeRoomForDelta(m_singleWaveScroll, m_deltaWave);
    for (QScrollArea* area : {m_soundLevelScroll, m_singleWaveScroll})
        SE_ScrollerRow(area)->installEventFilter(this);
    {
        const QSignalBlocker quiet(m_volumeSlider);
        m_volumeSlider->setValue(g_rememberedVolume);
    }
    // The remembered volume goes to the first buffer only, and only when the model has one.
    if (m_dlgData->getNbOfBuffer() > 0)
        m_dlgData->setVolume(0, g_rememberedVolume);
    finishPreviewControls();
    // At rest every level button but stop (index 2) is enabled.
    for (int i : {0, 1, 3, 4, 5})
        m_playLevelMatrix[static_cast<std::size_t>(i)]->setEnabled(true);
    m_playLevelMatrix[2]->setEnabled(false);
    enableButtons();
    setWaveForWaveView();
    setFramePointer();
}

// Any result other than kOK, such as a rejection code, is reported as kCancel.
int SE_SoundLevelEditorController::runModal()
{
    const int code = exec();
    return code == kOK ? kOK : kCancel;
}

// A selection of -1, or an index past the last buffer, counts as no selection.
bool SE_SoundLevelEditorController::hasSelection() const
{
    const int32_t selection = m_dlgData->getSelection();
    return selection >= 0 && selection < m_dlgData->getNbOfBuffer();
}

// Maps the model's codes to the work they need: 1 re-points the wave view, 2 and 4 also drop the
// pointer image cache and refresh the fields, 2 also restarts the wave pointer, 3 rebuilds the
// level display, 5 extends the playback range, 6 and 8 redraw only the wave and 7 only the level;
// any other code is ignored.
void SE_SoundLevelEditorController::onNotification(int32_t code)
{
    SE_SoundLevelView* level = m_soundLevelView;
    SE_SingleWaveView* wave = m_singleWaveView;
    switch (code) {
    case 1:
        setWaveForWaveView();
        level->update();
        wave->update();
        break;
    case 2:
        level->getPointerDisplay()->resetCacheImage();
        level->updateDisplay();
        wave->updateDisplay();
        wave->startPlayBackPointer();
        updateInfo();
        setFramePointer();
        break;
    case 3:
        level->reInitDisplay();
        setWaveForWaveView();
        wave->update();
        setFramePointer();
        break;
    case 4:
        level->getPointerDisplay()->resetCacheImage();
        level->updateDisplay();
        wave->updateDisplay();
        updateInfo();
        setFramePointer();
        break;
    case 5:
        level->updateDisplay();
        level->extendPlaybackRange();
        wave->updateDisplay();
        updateInfo();
        setFramePointer();
        break;
    case 6:
        wave->updateDisplay();
        break;
    case 7:
        level->updateDisplay();
        break;
    case 8:
        wave->updateDisplay();
        break;
    default:
        break;
    }
}

// The wave view shows the selected sound with its pointer at the sound's start time, placed
// without drawing since both panes redraw just below; with no selection it shows nothing.
void SE_SoundLevelEditorController::setWaveForWaveView()
{
    if (hasSelection()) {
        const int32_t selection = m_dlgData->getSelection();
        m_singleWaveView->setDisplayData(m_dlgData.get(), selection);
        m_singleWaveView->setPlaybackPointer(m_dlgData->getStartTime(static_cast<uint32_t>(selection)), true, false);
    } else {
        m_singleWaveView->setDisplayData(nullptr, -1);
    }
    m_soundLevelView->updateDisplay();
    m_soundLevelView->getPointerDisplay()->resetCacheImage();
    m_singleWaveView->updateDisplay();
    updateInfo();
    // Buttons are enabled again only while neither playback runs, since each playback disabled
    // them for its own length.
    if (!levelPlaying() && !previewing()) {
        m_lipSyncButton->setEnabled(true);
        m_deleteButton->setEnabled(true);
        enableButtons();
    }
}

// Writing only changed text keeps the cursor of a field being edited, since setText moves it.
void SE_SoundLevelEditorController::setFieldText(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

// Frames are shown 1-based, so model frame 0 reads as 1, and the frequency is shown in kHz, so
// 44100 reads "44.100 Khz". A single channel shows the non-stereo text, any other count the stereo
// text.
void SE_SoundLevelEditorController::updateInfo()
{
    QLineEdit* fields[] = {m_startTime, m_stopTime, m_startFrame, m_stopFrame, m_looping,
                           m_frequency, m_playTime, m_bitSampling, m_chanels,  m_soundName};
    if (!hasSelection()) {
        for (QLineEdit* field : fields)
            field->clear();
        return;
    }
    const auto i = static_cast<uint32_t>(m_dlgData->getSelection());
    setFieldText(m_startTime, QString::asprintf("%.3f", m_dlgData->getStartTime(i)));
    setFieldText(m_stopTime, QString::asprintf("%.3f", m_dlgData->getStopTime(i)));
    setFieldText(m_startFrame, QString::number(m_dlgData->getStartFrame(i) + 1));
    setFieldText(m_stopFrame, QString::number(m_dlgData->getStopFrame(i) + 1));
    setFieldText(m_looping, QString::number(m_dlgData->getLooping(i)));
    {
        // Blocking the stepper keeps its value change from writing back to the model through
        // onLoopingStepper.
        const QSignalBlocker quiet(m_loopingStepper);
        m_loopingStepper->setValue(m_looping->text().toInt());
    }
    setFieldText(m_frequency, QString::asprintf("%.3f Khz", m_dlgData->getFrequency(i) / 1000.0));
    setFieldText(m_playTime, QString::asprintf("%.2f sec", m_dlgData->getPlayTime(i)));
    setFieldText(m_bitSampling, QString::asprintf("%i bits", static_cast<int>(m_dlgData->getBitSampling(i))));
    const char* stereo = m_dlgData->getNbOfChannels(i) == 1 ? "SOUND_STEREO_NO" : "SOUND_STEREO_YES";
    setFieldText(m_chanels, QString::fromUtf8(CString_localizedString(stereo).str()));
    setFieldText(m_soundName, QString::fromStdString(m_dlgData->getFileName(i)));
}

void SE_SoundLevelEditorController::enableButtons()
{
    // Only -1 counts as no selection here, unlike hasSelection. Insert is asked about the 0-based
    // frame under the 1-based level pointer.
    const bool selection = m_dlgData->getSelection() != -1;
    m_lipSyncButton->setEnabled(selection);
    m_deleteButton->setEnabled(selection);
    m_insertButton->setEnabled(m_dlgData->insertIsOK(m_soundLevelView->getPlaybackPointer() - 1));
}

// The pointer is 1-based and the model's frames 0-based, so pointer 1 is frame 0.
void SE_SoundLevelEditorController::setFramePointer()
{
    const int32_t p = m_soundLevelView->getPlaybackPointer();
    setFieldText(m_currentFrame, QString::number(p));
    const int32_t f = p - 1;
    // While the level plays, insert stays disabled as onPlayLevel left it.
    if (!levelPlaying())
        m_insertButton->setEnabled(m_dlgData->insertIsOK(f));
    std::string annotation;
    int32_t value = 0;
    if (m_dlgData->lipSyncExist(f) && m_dlgData->getLipSyncInfo(f, &annotation, &value)) {
        // The value becomes an image index clamped to 7: 3 gives index 2 and letter 'C', 8 or more
        // gives 'X', and 0 or less wraps to a large unsigned value that clamps to 7, also 'X'.
        uint32_t k = static_cast<uint32_t>(value - 1);
        if (k > 7)
            k = 7;
        const char letter = k <= 6 ? static_cast<char>('A' + k) : 'X';
        setFieldText(m_annotation, QString::fromStdString(annotation) + QString::asprintf("(%c)", letter));
        m_LipSyncPlaybackBitmap->setIcon(QIcon(QPixmap::fromImage(m_LipSyncBitmap[k])));
        // The "mouth" property records the index of the image shown on the playback button.
        m_LipSyncPlaybackBitmap->setProperty("mouth", static_cast<int>(k));
        for (QPushButton* button : m_lipSyncButtons)
            button->setEnabled(true);
    } else {
        // A frame without lip sync shows the 'X' image and disables the mouth buttons, so
        // onLipsyncMouth only runs on frames that have an entry.
        setFieldText(m_annotation, QString());
        m_LipSyncPlaybackBitmap->setIcon(QIcon(QPixmap::fromImage(m_LipSyncBitmap[7])));
        m_LipSyncPlaybackBitmap->setProperty("mouth", 7);
        for (QPushButton* button : m_lipSyncButtons)
            button->setEnabled(false);
    }
}

// Finds an edit by the object name SE_Field gave it, such as "startTime"; null when none has that
// name.
QLineEdit* SE_SoundLevelEditorController::field(const char* name) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* SE_SoundLevelEditorController::mouthButton(int32_t value) const
{
    // Values 1 to 8 give their button; anything else gives null.
    return value >= 1 && value <= 8 ? m_lipSyncButtons[static_cast<std::size_t>(value - 1)] : nullptr;
}

void SE_SoundLevelEditorController::onLipsyncMouth(int32_t value)
{
    const int32_t f = m_soundLevelView->getPlaybackPointer() - 1;
    // Only a frame that already has lip sync takes the new value; the display is refreshed either
    // way.
    if (m_dlgData->lipSyncExist(f))
        m_dlgData->setLipSyncInfo(f, value);
    setFramePointer();
}

void SE_SoundLevelEditorController::onComputeLipsync()
{
    if (!hasSelection())
        return;
    // Lip sync is computed for the selected sound only, then the display of the current frame is
    // refreshed.
    m_dlgData->computeLipSync(static_cast<uint32_t>(m_dlgData->getSelection()));
    setFramePointer();
}

void SE_SoundLevelEditorController::onPlayLevel()
{
    if (levelPlaying() || previewing())
        return;
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    // Every engine sound is silenced and then only the model's buffers enabled; onSynchFinish
    // enables them all again unless it loops.
    engine.SetAllEnabled(false);
    m_dlgData->enableSoundBuffer();
    engine.SetPreloaded(true);
    int32_t r1 = 0;
    int32_t r2 = 0;
    m_soundLevelView->getPlaybackRangeSelection(&r1, &r2);
    const int32_t p = m_soundLevelView->getPlaybackPointer();
    m_soundLevelView->enableView(false);
    // The synch engine is created on first play and reused after that.
    if (!m_synchEng)
        m_synchEng = MMX_SynchEngine_Create();
    m_synchInfo.m_fps = static_cast<uint32_t>(m_dlgData->getFrameRate());
    // The 1-based pointer becomes a 0-based start no earlier than the range start; at or past the
    // range end it starts over. With r1 1, r2 101 and pointer 50, play starts at frame 49 for 51
    // frames; with pointer 101 it starts at 0 for 100.
    auto start = static_cast<uint32_t>(std::max(p, r1) - 1);
    if (start >= static_cast<uint32_t>(r2 - 1))
        start = static_cast<uint32_t>(r1 - 1);
    m_synchInfo.m_StartFrame = start;
    m_synchInfo.m_FrameCount = static_cast<uint32_t>(r2 - 1) - start;
    m_synchInfo.m_pNotification = m_notification;
    m_stopLevelPressed = false;
    // Starts every playback with no frame handled, so sounds from the start frame on are placed.
    m_lastHandledFrame = 0;
    // The time source must be set and the first sounds placed before the engine runs.
    startOnOutput();
    MMX_SynchEngine_Run(m_synchEng, &m_synchInfo);
    for (QPushButton* cell : m_playWaveMatrix)
        cell->setEnabled(false);
    for (int i : {0, 1, 3, 4, 5})
        m_playLevelMatrix[static_cast<std::size_t>(i)]->setEnabled(false);
    m_playLevelMatrix[2]->setEnabled(true);
    m_lipSyncButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
    m_insertButton->setEnabled(false);
}

// The clock shows the first frame only once the output has played up to
// it, by when the mixer is past it: the sounds of the first frames go to the
// mixer before the clock runs. Without an output the steady clock paces the
// frames and each sound starts when the window hears of its frame.
void SE_SoundLevelEditorController::startOnOutput()
{
    const uint32_t start = m_synchInfo.m_StartFrame;
    // Without an open placement the engine gets no time source, and sounds start from the frame
    // notifications alone.
    if (!m_placement.Open(start, start + m_synchInfo.m_FrameCount, m_synchInfo.m_fps)) {
        MMX_SynchEngine_SetTimeSource(m_synchEng, nullptr);
        return;
    }
    // Each play makes a new output time source, replacing the previous one, with its origin at the
    // placement's first sample.
    m_outputTime = std::make_unique<MMX_OutputTimeSource>(MMX_Mixer::GetInstance());
    m_outputTime->SetStartFrame(m_placement.GetOriginSample());
    MMX_SynchEngine_SetTimeSource(m_synchEng, m_outputTime.get());
    placeSounds(start);
}

// Moves the placement to the frame, has the engine queue the sounds due there, given the last
// handled frame, and commits the placement.
void SE_SoundLevelEditorController::placeSounds(uint32_t frame)
{
    m_placement.Advance(frame);
    MMX_SoundEngine::GetInstance().PlayAllAtFrame(static_cast<int32_t>(frame), m_placement.GetFps(),
                                                  m_lastHandledFrame, &m_placement);
    m_placement.Commit();
}

void SE_SoundLevelEditorController::onSynchFrame()
{
    if (!levelPlaying())
        return;
    MMX_SynchStatus status;
    if (!MMX_SynchEngine_GetStatus(m_synchEng, &status))
        return;
    // Frame notifications coalesce: a sound whose first frame was skipped
    // starts inside its frames unless this window already handled a frame
    // at or past it (the clock's shown frame may run ahead of both).
    const auto frame = static_cast<int32_t>(status.currentFrame);
    if (m_placement.IsOpen())
        placeSounds(status.currentFrame);
    else
        MMX_SoundEngine::GetInstance().PlayAllAtFrame(frame, status.fps, m_lastHandledFrame);
    // Recorded after starting the frame's sounds, so the next notification knows what was already
    // handled.
    m_lastHandledFrame = frame;
    // The level pointer is 1-based, one ahead of the engine's frame.
    m_soundLevelView->setPlaybackPointer(static_cast<int32_t>(status.currentFrame) + 1, true);
}

void SE_SoundLevelEditorController::onSynchFinish()
{
    // A finish that comes before any play has no engine and is ignored.
    if (!m_synchEng)
        return;
    MMX_SynchStatus status;
    if (MMX_SynchEngine_GetStatus(m_synchEng, &status))
        m_soundLevelView->setPlaybackPointer(static_cast<int32_t>(status.currentFrame) + 2, true);
    MMX_SynchEngine_Stop(m_synchEng, true);
    MMX_SoundEngine& engine = MMX_SoundEngine::GetInstance();
    engine.StopAll();
    if (engine.IsPreloaded())
        engine.SetPreloaded(false);
    // Loops unless stop was pressed or the dialog is closing; onPlayLevel silences the other
    // sounds again, so they are not enabled here first.
    if (m_loopingButton->isChecked() && !m_stopLevelPressed && !m_closing) {
        onPlayLevel();
        return;
    }
    // The other levels' sounds were silenced for this playback only.
    engine.SetAllEnabled(true);
    finishLevelControls();
}

void SE_SoundLevelEditorController::finishLevelControls()
{
    // Restores the level view, the preview buttons, the level transport with stop disabled, and
    // the edit buttons.
    m_soundLevelView->enableView(true);
    finishPreviewControls();
    for (int i : {0, 1, 3, 4, 5})
        m_playLevelMatrix[static_cast<std::size_t>(i)]->setEnabled(true);
    m_playLevelMatrix[2]->setEnabled(false);
    enableButtons();
}

void SE_SoundLevelEditorController::finishPreviewControls()
{
    // At rest every preview button but stop (index 1) is enabled.
    for (QPushButton* cell : m_playWaveMatrix)
        cell->setEnabled(true);
    m_playWaveMatrix[1]->setEnabled(false);
}

void SE_SoundLevelEditorController::onStopLevel()
{
    if (!levelPlaying())
        return;
    // The flag is set before finishing, so a checked Repeat does not start the level again.
    m_stopLevelPressed = true;
    MMX_SoundEngine::GetInstance().StopAll();
    MMX_SynchEngine_Stop(m_synchEng, true);
    onSynchFinish();
}

void SE_SoundLevelEditorController::onRewindLevel()
{
    // Pointer moves are ignored while the level plays; the view receives 0 here and INT32_MAX for
    // the end.
    if (!levelPlaying())
        m_soundLevelView->setPlaybackPointer(0, true);
}

void SE_SoundLevelEditorController::onPrevFrameLevel()
{
    if (!levelPlaying())
        m_soundLevelView->setPlaybackPointer(m_soundLevelView->getPlaybackPointer() - 1, true);
}

void SE_SoundLevelEditorController::onNextFrameLevel()
{
    if (!levelPlaying())
        m_soundLevelView->setPlaybackPointer(m_soundLevelView->getPlaybackPointer() + 1, true);
}

void SE_SoundLevelEditorController::onGotoEndLevel()
{
    if (!levelPlaying())
        m_soundLevelView->setPlaybackPointer(INT32_MAX, true);
}

void SE_SoundLevelEditorController::onPlayWave()
{
    // Previewing needs a selection and neither playback running; a sound without a buffer is not
    // played.
    if (levelPlaying() || previewing() || !hasSelection())
        return;
    const auto i = static_cast<uint32_t>(m_dlgData->getSelection());
    m_playbackBuffer = m_dlgData->getSoundBuffer(i);
    if (!m_playbackBuffer)
        return;
    const float a = m_dlgData->getStartTime(i);
    const float b = m_dlgData->getStopTime(i);
    // The offset is measured from the sound's start time; at or before the start, or within 0.1 s
    // of the end, it starts over. With start 1.0, stop 3.0 and the pointer at 2.95, the offset
    // 1.95 reaches 1.9, so it plays from 0.
    float t = m_singleWaveView->getPlayBackPointer() - a;
    if (t <= 0.0f || t >= (b - a) - 0.1f) {
        m_singleWaveView->startPlayBackPointer();
        t = 0.0f;
    }
    // A non-zero result from Play drops the buffer and starts no poll.
    if (m_playbackBuffer->Play(t, 0.0) != 0) {
        m_playbackBuffer = nullptr;
        return;
    }
    startTimer();
    m_playWaveMatrix[0]->setEnabled(false);
    m_playWaveMatrix[2]->setEnabled(false);
    m_playWaveMatrix[1]->setEnabled(true);
    m_playLevelMatrix[3]->setEnabled(false);
    m_soundLevelView->enableView(false);
    m_lipSyncButton->setEnabled(false);
    m_deleteButton->setEnabled(false);
    m_insertButton->setEnabled(false);
}

void SE_SoundLevelEditorController::enqueueTick()
{
    NSNotification tick;
    tick.name = kIdleTick;
    // Posted when idle and coalesced on sender; onTimer enqueues the next tick each time, which
    // keeps the poll going.
    NSNotificationQueueRef::defaultQueue().enqueueNotification(tick, NSNotificationQueueRef::PostWhenIdle,
                                                               NSNotificationQueueRef::CoalescingOnSender);
}

void SE_SoundLevelEditorController::startTimer()
{
    // The observer goes in before the first tick, so that tick reaches onTimer.
    NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { onTimer(); }, kIdleTick);
    enqueueTick();
    m_nTimer = true;
}

void SE_SoundLevelEditorController::stopTimer()
{
    // onTimer only runs through this observer, so removing it ends the poll.
    NSNotificationCenterRef::defaultCenter().removeObserver(this, kIdleTick);
    m_nTimer = false;
}

// A non-negative play time moves the pointer, capped at the end; a negative one is taken as the
// end of play and restores the controls.
void SE_SoundLevelEditorController::onTimer()
{
    if (!m_playbackBuffer)
        return;
    const double t = m_playbackBuffer->GetPlayTime();
    MMX_SoundDescription description;
    m_playbackBuffer->GetFormat(description);
    const double a = description.startTime;
    const double b = description.endTime;
    // With looping on, the end grows by the repeats: start 0.5, end 2.5 and three repeats give 2.5
    // + 2 * 2.0 = 6.5.
    const double end =
        description.loop != 0 && description.repeatCount > 1 ? b + (b - a) * (description.repeatCount - 1) : b;
    if (t >= 0.0) {
        m_singleWaveView->setPlaybackPointer(static_cast<float>(std::min(t, end)), true);
    } else {
        stopTimer();
        m_singleWaveView->setPlaybackPointer(static_cast<float>(end), true);
        m_playbackBuffer = nullptr;
        m_soundLevelView->enableView(true);
        finishPreviewControls();
        m_playLevelMatrix[3]->setEnabled(true);
        enableButtons();
    }
    enqueueTick();
}

void SE_SoundLevelEditorController::onStopWave()
{
    // Does nothing to the controls when no preview runs, so OK and Cancel can call it at any time.
    if (m_playbackBuffer) {
        m_playbackBuffer->Stop();
        m_soundLevelView->enableView(true);
        m_playbackBuffer = nullptr;
        finishPreviewControls();
        m_playLevelMatrix[3]->setEnabled(true);
        enableButtons();
    }
    if (m_nTimer)
        stopTimer();
}

void SE_SoundLevelEditorController::onRewindWave()
{
    if (levelPlaying() || previewing() || !hasSelection())
        return;
    m_singleWaveView->setPlaybackPointer(m_dlgData->getStartTime(static_cast<uint32_t>(m_dlgData->getSelection())),
                                         true);
}

void SE_SoundLevelEditorController::onStartTime()
{
    // Negative times and text that does not parse, which toFloat reads as 0, become 0; updateInfo
    // then shows the model's own value.
    if (!hasSelection())
        return;
    m_dlgData->setStartTime(static_cast<uint32_t>(m_dlgData->getSelection()),
                            std::max(0.0f, m_startTime->text().toFloat()));
    updateInfo();
}

void SE_SoundLevelEditorController::onStopTime()
{
    if (!hasSelection())
        return;
    m_dlgData->setStopTime(static_cast<uint32_t>(m_dlgData->getSelection()),
                           std::max(0.0f, m_stopTime->text().toFloat()));
    updateInfo();
}

namespace {

// Turns 1-based text into a 0-based frame clamped to 0..32767: "0" and "abc" give 0, "40000" gives
// 32767.
int32_t SE_FieldFrame(const QLineEdit* field)
{
    return std::clamp(field->text().toInt() - 1, 0, 32767);
}

} // namespace

void SE_SoundLevelEditorController::onStartFrame()
{
    if (!hasSelection())
        return;
    const auto i = static_cast<uint32_t>(m_dlgData->getSelection());
    // The model is given the distance to move, not the target: field 10 with start frame 4 moves
    // by 9 - 4 = 5.
    m_dlgData->moveStartFrame(i, SE_FieldFrame(m_startFrame) - m_dlgData->getStartFrame(i));
    // Shows the model's result, which may differ from what was typed, 1-based.
    m_startFrame->setText(QString::number(m_dlgData->getStartFrame(i) + 1));
}

void SE_SoundLevelEditorController::onStopFrame()
{
    if (!hasSelection())
        return;
    const auto i = static_cast<uint32_t>(m_dlgData->getSelection());
    m_dlgData->moveStopFrame(i, SE_FieldFrame(m_stopFrame) - m_dlgData->getStopFrame(i));
    m_stopFrame->setText(QString::number(m_dlgData->getStopFrame(i) + 1));
}

void SE_SoundLevelEditorController::onLooping()
{
    if (!hasSelection())
        return;
    const auto i = static_cast<uint32_t>(m_dlgData->getSelection());
    // Negative counts become 0, and the field shows the count the model kept.
    m_dlgData->setLooping(i, std::max(0, m_looping->text().toInt()));
    m_looping->setText(QString::number(m_dlgData->getLooping(i)));
    const QSignalBlocker quiet(m_loopingStepper);
    m_loopingStepper->setValue(m_looping->text().toInt());
}

void SE_SoundLevelEditorController::onLoopingStepper()
{
    // Copies the stepped value into the field and applies it as if typed.
    m_looping->setText(QString::number(m_loopingStepper->value()));
    onLooping();
}

void SE_SoundLevelEditorController::onVolume()
{
    const int v = m_volumeSlider->value();
    // The slider only sets the first buffer's volume, and is remembered for later editors only
    // when a buffer exists and the value changed.
    if (m_dlgData->getNbOfBuffer() > 0 && v != g_rememberedVolume) {
        g_rememberedVolume = v;
        m_dlgData->setVolume(0, v);
    }
}

void SE_SoundLevelEditorController::onZoom(QSlider* slider)
{
    // The level slider sets the first zoom factor and the wave slider the second, each as value /
    // 100.
    if (slider == m_zoomSoundLevelSlider)
        m_dlgData->setZoomFactor1(static_cast<float>(slider->value() / 100.0));
    else
        m_dlgData->setZoomFactor2(static_cast<float>(slider->value() / 100.0));
}

void SE_SoundLevelEditorController::onImportSound()
{
    // The sound goes in at the 0-based frame under the level pointer, and the remembered volume is
    // applied again to the first buffer.
    m_dlgData->importSoundBuffer(m_soundLevelView->getPlaybackPointer() - 1);
    if (m_dlgData->getNbOfBuffer() > 0)
        m_dlgData->setVolume(0, g_rememberedVolume);
}

void SE_SoundLevelEditorController::onDeleteSound()
{
    if (!hasSelection())
        return;
    m_dlgData->eraseSoundBuffer(static_cast<uint32_t>(m_dlgData->getSelection()));
    // With no selection left the buttons that need one are disabled.
    if (m_dlgData->getSelection() == -1) {
        m_lipSyncButton->setEnabled(false);
        m_deleteButton->setEnabled(false);
    }
}

void SE_SoundLevelEditorController::onOK()
{
    // m_closing is set before stopping, so onSynchFinish does not restart a looping level.
    m_closing = true;
    onStopLevel();
    onStopWave();
    MMX_SoundEngine::GetInstance().StopAll();
    MMX_SoundEngine::GetInstance().SetAllEnabled(true);
    done(kOK);
}

void SE_SoundLevelEditorController::onCancel()
{
    m_closing = true;
    onStopLevel();
    onStopWave();
    MMX_SoundEngine::GetInstance().StopAll();
    MMX_SoundEngine::GetInstance().SetAllEnabled(true);
    done(kCancel);
}

// Escape and other rejections go through the same stopping as the Cancel button.
void SE_SoundLevelEditorController::reject() { onCancel(); }

void SE_SoundLevelEditorController::closeEvent(QCloseEvent* event)
{
    // The window's close is turned into a cancel, so playback stops and the result is kCancel.
    event->ignore();
    onCancel();
}
