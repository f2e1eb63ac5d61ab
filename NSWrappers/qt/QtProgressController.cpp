/*
 * Implements a progress panel as an application-modal Qt dialog behind the C handle functions
 * `ProgressControllerRef_*`, each of which casts the opaque handle to the controller and forwards
 * the call, doing nothing or returning a neutral value for a null handle. Every operation on the
 * panel first calls `loadWindow`, which starts a session once: it sets the button text and title,
 * restores a saved frame, shows the window modally and marks the stop code as running. Button
 * presses and `reject` only record a stop code, and `pickEvents` pumps pending events once and
 * turns that code into a progress result. `destroyPanel` shrinks the window to its base size,
 * optionally stores its frame in the user defaults and ends the session.
 */
#include "QtProgressController.h"

#include "QtViewHandles.h"
#include "QtWindowGeometry.h"

#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>

namespace {

// Pixels the window grows or shrinks for each text line that `setWindowSize` adds or removes.
constexpr int kProgressLineHeight = 17;
// Upper bound on the text lines counted by `setWindowSize`; more lines still show but no longer
// grow the window.
constexpr int kProgressMaxTextLines = 10;
// The width bounds become the widget's minimum and maximum width, and `setWindowSize` clamps
// requested widths to them.
constexpr int kProgressMinWidth = 320;
constexpr int kProgressMaxWidth = 1200;
// Starting height with no text lines; `setWindowSize` adds `kProgressLineHeight` per line on top
// of it.
constexpr int kProgressBaseHeight = 96;
const char kProgressSavedFrameName[] = "Progress Bar";

// One key, "NSWindow Frame Progress Bar", shared by saving, reading and `frameDefaultsKey`.
std::string ProgressSavedFrameKey() { return std::string("NSWindow Frame ") + kProgressSavedFrameName; }

QString ProgressLocalizedText(const char* key) { return QString::fromStdString(NSBundle_localizedString(key)); }

void SaveProgressFrame(const QRect& frame)
{
    // The frame is stored as four space-separated integers, for example a 320x96 window at (100,
    // 200) becomes "100 200 320 96".
    std::ostringstream text;
    text << frame.x() << ' ' << frame.y() << ' ' << frame.width() << ' ' << frame.height();
    NSUserDefaultsRef::standardUserDefaults().setObject(PlistValue(text.str()), ProgressSavedFrameKey());
}

// The saved frame; none when none was saved or it is unreadable.
std::optional<QRect> SavedProgressFrame()
{
    std::optional<std::string> text = NSUserDefaultsRef::standardUserDefaults().stringForKey(ProgressSavedFrameKey());
    // No frame when the key is missing or `rectFromText` cannot read the stored text.
    return text ? QtWindowGeometry::rectFromText(*text) : std::nullopt;
}

} // namespace

const char* QtProgressController::frameDefaultsKey()
{
    // Static, so the returned `c_str()` pointer stays valid after the call returns.
    static const std::string key = ProgressSavedFrameKey();
    return key.c_str();
}

// Builds the widgets without showing anything; the session and the localized Cancel text wait for
// the first `loadWindow`.
QtProgressController::QtProgressController(QString title, QString customTitle, bool hasCustom, bool animation)
    : m_title(std::move(title))
    , m_customTitle(std::move(customTitle))
    , m_hasCustom(hasCustom)
    , m_animation(animation)
{
    setObjectName(QStringLiteral("ProgressPanel"));
    m_textArea = new QLabel(this);
    // Plain text, so the caller's message is never interpreted as rich text.
    m_textArea->setTextFormat(Qt::PlainText);
    m_textArea->setMinimumHeight(0);
    m_bar = new QProgressBar(this);
    m_bar->setTextVisible(false);
    // Indeterminate until the first move away from the lower bound.
    m_bar->setRange(0, 0);
    m_cancel = new QPushButton(this);
    // The button only records the code; the caller sees it on its next `pickEvents`.
    QObject::connect(m_cancel, &QPushButton::clicked, this, [this] { m_stopCode = kCodeCancel; });
    // The custom button exists only when `ProgressControllerRef_create` got a non-null custom
    // title.
    if (m_hasCustom) {
        m_custom = new QPushButton(this);
        QObject::connect(m_custom, &QPushButton::clicked, this, [this] { m_stopCode = kCodeOK; });
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (m_custom)
        buttons->addWidget(m_custom);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    // No size constraint, so the layout never resizes the window; `setWindowSize` alone sets the
    // geometry.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(m_textArea, 1);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setMinimumWidth(kProgressMinWidth);
    setMaximumWidth(kProgressMaxWidth);
    resize(kProgressMinWidth, kProgressBaseHeight);
}

// Returns at once while a session runs, so each public method can call it freely; after
// `destroyPanel` the next call starts a new session and places the window from the saved frame
// again.
void QtProgressController::loadWindow()
{
    if (m_session)
        return;
    m_cancel->setText(ProgressLocalizedText("CancelButton"));
    if (m_custom)
        m_custom->setText(m_customTitle);
    setWindowTitle(m_title);
    if (const std::optional<QRect> saved = SavedProgressFrame())
        QtWindowGeometry::placeClient(this, *saved);
    setWindowModality(Qt::ApplicationModal);
    m_session = true;
    // Resets the stop code, so a new session does not inherit a cancel from the previous one.
    m_stopCode = kSessionRunning;
    show();
    raise();
    // Lets the window paint before the caller goes back to its own work.
    QCoreApplication::processEvents();
}

// Does not call the base `reject`, so the window stays open; outside a running session, or once a
// code is set, nothing changes.
void QtProgressController::reject()
{
    // Closing the window or pressing Escape cancels, as the Cancel button does.
    if (m_session && m_stopCode == kSessionRunning)
        m_stopCode = kCodeCancel;
}

// Without animation the bar is repainted explicitly on each text change, move or pump.
void QtProgressController::animationStep()
{
    if (!m_animation)
        m_bar->update();
}

// Resizes around the window's centre. From 0 lines at width 320 to 3 lines at width 420: dh = 51
// and dw = 100, so x moves left by 50, y moves up by 25, and the size becomes 420 by (height +
// 51).
void QtProgressController::setWindowSize(int lines, int width)
{
    loadWindow();
    lines = std::clamp(lines, 0, kProgressMaxTextLines);
    width = std::clamp(width, minimumWidth(), maximumWidth());
    QRect frame = geometry();
    if (lines == m_numTextLines && width == frame.width())
        return;
    const int dh = kProgressLineHeight * (lines - m_numTextLines);
    const int dw = width - frame.width();
    // Integer halving, so an odd change of 51 moves the top edge up by 25 and leaves the extra
    // pixel at the bottom.
    setGeometry(frame.x() - dw / 2, frame.y() - dh / 2, frame.width() + dw, frame.height() + dh);
    m_numTextLines = lines;
}

void QtProgressController::setText(const QString& text)
{
    loadWindow();
    // Identical text skips the resize and the repaint.
    if (text == m_textArea->text())
        return;
    // The line count is the number of newlines plus one, so empty text counts as one line; the
    // width asked for is the widest line in the application font plus 40 pixels.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QFontMetrics metrics(QApplication::font());
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    setWindowSize(static_cast<int>(lines.size()), widest + 40);
    m_textArea->setText(text);
    animationStep();
}

void QtProgressController::setRange(int lower, int upper, int step)
{
    loadWindow();
    m_min = lower;
    m_max = upper;
    // The stored position resets to the lower bound, so the next `setPos` away from it switches
    // the bar to determinate.
    m_value = lower;
    // While the bar is still indeterminate, its 0..0 range is kept until `setPos` moves.
    if (m_determinate)
        m_bar->setRange(std::min(lower, upper), std::max(lower, upper));
    m_bar->setValue(lower);
}

// Returns the previous position, truncated from the stored double.
int QtProgressController::setPos(int pos)
{
    loadWindow();
    const int previous = static_cast<int>(m_value);
    if (pos != previous) {
        const int percent = ProgressControllerRef_percent(pos, m_min, m_max);
        // With the title "Copying" and a percent of 40, the window title becomes "Copying [40%]".
        const QString title = QStringLiteral("%1 [%2%]").arg(m_title).arg(percent);
        if (title != windowTitle())
            setWindowTitle(title);
        // The bar becomes determinate only on a move away from the lower bound, and it stays that
        // way.
        if (previous == m_min && !m_determinate) {
            m_determinate = true;
            m_bar->setRange(std::min(m_min, m_max), std::max(m_min, m_max));
        }
        m_value = pos;
        // Clamped because `pos` may lie outside the bar's range.
        m_bar->setValue(std::clamp(pos, m_bar->minimum(), m_bar->maximum()));
    }
    animationStep();
    return previous;
}

int QtProgressController::pickEvents()
{
    loadWindow();
    // Events are processed only while no stop code is set; once one is recorded, the code is
    // reported without pumping again.
    if (m_stopCode == kSessionRunning)
        QCoreApplication::processEvents();
    animationStep();
    switch (m_stopCode) {
    case kCodeOK:
        return kProgressCustomButton;
    case kCodeCancel:
    case kSessionStopped:
        return kProgressCancel;
    default:
        return kProgressNothing;
    }
}

// Ends only a running session, so a second call does nothing.
void QtProgressController::destroyPanel(bool saveFrame)
{
    if (!m_session)
        return;
    // Dropping the text lines and narrowing the window first means the saved frame is the base
    // size and position, not one grown for the last message.
    setWindowSize(0, minimumWidth());
    if (saveFrame)
        SaveProgressFrame(geometry());
    // Only a running code is replaced, so a button code recorded earlier stays.
    if (m_stopCode == kSessionRunning)
        m_stopCode = kSessionStopped;
    m_session = false;
    hide();
}

// Prefers the active window, then the first visible `QMainWindow` among the top-level widgets, and
// otherwise returns null.
NSWindowRef ProgressControllerRef_mainWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return QtWindowRef(active);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return QtWindowRef(w);
    }
    return nullptr;
}

ProgressControllerRef ProgressControllerRef_create(
    NSWindowRef parent, const char* title, const char* customTitle, bool animation)
{
    // Without a `QApplication` no handle is made; every other entry point accepts the null handle.
    if (!qApp)
        return nullptr;
    // A null title becomes empty, and a null custom title means no custom button.
    auto* c = new QtProgressController(QString::fromUtf8(title ? title : ""),
        QString::fromUtf8(customTitle ? customTitle : ""), customTitle != nullptr, animation);
    return reinterpret_cast<ProgressControllerRef>(c);
}

void ProgressControllerRef_setWindowSize(ProgressControllerRef c, int lines, int width)
{
    if (c)
        QtProgressControllerOf(c)->setWindowSize(lines, width);
}

void ProgressControllerRef_setRange(ProgressControllerRef c, int lower, int upper, int step)
{
    if (c)
        QtProgressControllerOf(c)->setRange(lower, upper, step);
}

void ProgressControllerRef_setText(ProgressControllerRef c, const char* text)
{
    if (c)
        QtProgressControllerOf(c)->setText(QString::fromUtf8(text ? text : ""));
}

int ProgressControllerRef_setPos(ProgressControllerRef c, int pos)
{
    // A null handle reports position 0.
    return c ? QtProgressControllerOf(c)->setPos(pos) : 0;
}

int ProgressControllerRef_pickEvents(ProgressControllerRef c, int, int)
{
    // The two integer arguments are ignored; a null handle reports nothing.
    return c ? QtProgressControllerOf(c)->pickEvents() : kProgressNothing;
}

void ProgressControllerRef_show(ProgressControllerRef c)
{
    if (c) {
        // Shows and raises the window without starting or ending a session.
        QtProgressControllerOf(c)->show();
        QtProgressControllerOf(c)->raise();
    }
}

void ProgressControllerRef_hide(ProgressControllerRef c)
{
    if (c)
        QtProgressControllerOf(c)->hide();
}

void ProgressControllerRef_destroy(ProgressControllerRef c, int saveFrame)
{
    if (!c)
        return;
    QtProgressController* controller = QtProgressControllerOf(c);
    // The session is ended first so the frame can be saved; the handle must not be used after the
    // delete.
    controller->destroyPanel(saveFrame != 0);
    delete controller;
}
