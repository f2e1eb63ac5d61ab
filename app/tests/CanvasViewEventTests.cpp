// How a canvas view's window side turns presses, drags and keys into the
// engine's calls: the decisions of one press, key codes, repeat counts and
// modifier changes.
#include "CanvasViews/CanvasKeyForwarding.h"
#include "CanvasViews/CanvasMouseTracking.h"

#include "Events/NSEvent.h"
#include "Events/NSEventModifiers.h"
#include "QtEventSnapshot.h"
#include "QtKeyCodes.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QStyleHints>
#include <QTabletEvent>
#include <QWidget>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The engine calls of one press as text, one per call.
struct CanvasViewEventRecorder {
    // Each engine call as one string, in the order the tracking made it; the tests compare the
    // whole vector at once.
    std::vector<std::string> calls;

    // The callbacks capture this, so the recorder must outlive the tracking object that holds
    // them; CanvasViewEventTrack declares the recorder first, so it is destroyed last.
    CanvasTrackingCalls Calls()
    {
        // Formats a call as name, flags and point, e.g. "down 1 (10,20)"; the callbacks that carry
        // a pressure append it after this.
        auto text = [](const char* name, std::uint32_t flags, POINT p) {
            std::ostringstream out;
            out << name << " " << flags << " (" << p.x << "," << p.y << ")";
            return out.str();
        };
        CanvasTrackingCalls c;
        // std::to_string gives six decimals ("0.600000"), and substr(0, 3) keeps "0.6"; a pressure
        // of 1 becomes "1.0". Only a one-digit whole part survives the cut.
        c.mouseDown = [this, text](std::uint32_t f, POINT p, float pr) {
            calls.push_back(text("down", f, p) + " " + std::to_string(pr).substr(0, 3));
        };
        c.mouseDoubleClick = [this, text](std::uint32_t f, POINT p) { calls.push_back(text("double", f, p)); };
        c.mouseDragged = [this, text](std::uint32_t f, POINT p, float pr) {
            calls.push_back(text("drag", f, p) + " " + std::to_string(pr).substr(0, 3));
        };
        c.mouseUp = [this, text](std::uint32_t f, POINT p) { calls.push_back(text("up", f, p)); };
        // Key calls log only the key code, so a test sees which key reached which handler, e.g.
        // "keyUp 49" for Space.
        c.keyUp = [this](NSEvent* e) { calls.push_back("keyUp " + std::to_string(e->keyCode())); };
        c.flagsChanged = [this](NSEvent* e) { calls.push_back("flags " + std::to_string(e->keyCode())); };
        // The casts truncate the window location: the press at (10.7, 20.2) is logged as (10,20).
        // The snapshots themselves keep the fraction (see
        // MouseSnapshotsHoldPressureWhileAButtonIsDown).
        c.viewPoint = [](NSEvent* e) {
            return POINT {static_cast<int32_t>(e->locationInWindow().x), static_cast<int32_t>(e->locationInWindow().y)};
        };
        return c;
    }
};

// The caller owns the new event; CanvasViewEventTrack releases it. Clicks default to 0 and
// pressure to 1, which is the "1.0" logged for drags built without a pressure.
NSEvent* CanvasViewEventMouse(NSEventType type, float x, float y, std::uint32_t modifiers = 0, int clicks = 0, float pressure = 1.0f)
{
    auto* event = new NSEvent(type, modifiers, NSPoint {x, y}, nullptr, clicks);
    event->setPressure(pressure);
    return event;
}

// Key events sit at the origin, since the key handlers log only the code.
NSEvent* CanvasViewEventKey(NSEventType type, std::uint16_t code, std::uint32_t modifiers = 0)
{
    auto* event = new NSEvent(type, modifiers, NSPoint {0, 0}, nullptr);
    event->setKey(code, false);
    return event;
}

// Runs one press: the first event starts it, the rest are handled until one
// ends it; answers the calls and how many events were used.
std::pair<std::vector<std::string>, size_t> CanvasViewEventTrack(const std::vector<NSEvent*>& events)
{
    // Declared before tracking so that it is destroyed after it; see Calls.
    CanvasViewEventRecorder recorder;
    CanvasMouseTracking tracking(recorder.Calls());
    // The first event starts the press, so the list must not be empty.
    tracking.Start(events.front());
    size_t used = 1;
    // used counts every event handed over, including the one for which Handle answers true; events
    // after that one are never handed over.
    while (used < events.size())
        if (tracking.Handle(events[used++]))
            break;
    // Every event is released, handed over or not, so no test leaks the events that follow the end
    // of its press.
    for (NSEvent* e : events)
        e->release();
    return {recorder.calls, used};
}

using CanvasViewEventCalls = std::vector<std::string>;

TEST(CanvasViewTrackingTest, PressDragRelease)
{
    // Trace: the move and the key-down make no call; the drag with Shift gives flags 5 where the
    // unmodified press gives 1; the up at the fifth event ends tracking, so the trailing drag to
    // (99,99) is not used.
    auto [calls, used] = CanvasViewEventTrack({CanvasViewEventMouse(NSLeftMouseDown, 10.7f, 20.2f, 0, 1, 0.6f),
        CanvasViewEventMouse(NSMouseMoved, 11, 21), CanvasViewEventMouse(NSLeftMouseDragged, 12, 22, NSShiftKeyMask, 0, 0.8f),
        CanvasViewEventKey(NSKeyDown, 0), CanvasViewEventMouse(NSLeftMouseUp, 13, 23, 0, 0, 0.0f),
        CanvasViewEventMouse(NSLeftMouseDragged, 99, 99)});
    // The up's text carries no pressure, since mouseUp receives none.
    EXPECT_EQ(calls, (CanvasViewEventCalls {"down 1 (10,20) 0.6", "drag 5 (12,22) 0.8", "up 1 (13,23)"}));
    EXPECT_EQ(used, 5u);
}

TEST(CanvasViewTrackingTest, DoubleClickStartsWithTheDoubleClickAlone)
{
    // A click count of 2 sends "double" in place of "down", and the drag that follows still
    // reaches the engine with the default pressure 1.0.
    auto [calls, used] = CanvasViewEventTrack({CanvasViewEventMouse(NSLeftMouseDown, 5, 6, 0, 2), CanvasViewEventMouse(NSLeftMouseDragged, 7, 8),
        CanvasViewEventMouse(NSLeftMouseUp, 7, 8, 0, 0, 0)});
    EXPECT_EQ(calls, (CanvasViewEventCalls {"double 1 (5,6)", "drag 1 (7,8) 1.0", "up 1 (7,8)"}));
}

TEST(CanvasViewTrackingTest, ControlClickIsFollowedToItsReleaseButSendsNothing)
{
    // A Control-click sends no call yet is followed to its release: used is 3, so the fourth
    // event, a new press, is left untouched.
    auto [calls, used] = CanvasViewEventTrack({CanvasViewEventMouse(NSLeftMouseDown, 5, 6, NSControlKeyMask, 1),
        CanvasViewEventMouse(NSLeftMouseDragged, 7, 8, NSControlKeyMask), CanvasViewEventMouse(NSLeftMouseUp, 7, 8, NSControlKeyMask),
        CanvasViewEventMouse(NSLeftMouseDown, 1, 1, 0, 1)});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(used, 3u);
}

TEST(CanvasViewTrackingTest, OptionOrCommandControlClickReachesTheEngineAsTheRightButton)
{
    // Adding Option to Control gives a down with flags 2, and Command gives 10 whether or not
    // Option is also held.
    struct {
        std::uint32_t modifiers;
        const char* down;
    } cases[] = {
        {NSControlKeyMask | NSAlternateKeyMask, "down 2 (5,6) 1.0"},
        {NSControlKeyMask | NSCommandKeyMask, "down 10 (5,6) 1.0"},
        {NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask, "down 10 (5,6) 1.0"},
    };
    for (const auto& c : cases) {
        auto [calls, used] = CanvasViewEventTrack({CanvasViewEventMouse(NSLeftMouseDown, 5, 6, c.modifiers, 1),
            CanvasViewEventMouse(NSLeftMouseUp, 5, 6, c.modifiers, 0, 0)});
        // Two calls: the down, then the up.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], c.down);
    }
}

TEST(CanvasViewTrackingTest, SpaceReleasedDuringADragReachesTheKeyHandlerOtherKeysDoNot)
{
    // Trace: the Space key-down and the key-up of code 0 are dropped; the Space key-up reaches
    // keyUp as 49; the Shift change reaches flags as 56; the right-button up does not end the
    // press, the left-button up does.
    auto [calls, used] = CanvasViewEventTrack({CanvasViewEventMouse(NSLeftMouseDown, 0, 0, 0, 1),
        CanvasViewEventKey(NSKeyDown, kQtKeyCodeSpace), CanvasViewEventKey(NSKeyUp, 0), CanvasViewEventKey(NSKeyUp, kQtKeyCodeSpace),
        CanvasViewEventKey(NSFlagsChanged, kQtKeyCodeShift, NSShiftKeyMask), CanvasViewEventMouse(NSRightMouseUp, 1, 1),
        CanvasViewEventMouse(NSLeftMouseUp, 1, 1, 0, 0, 0)});
    EXPECT_EQ(calls, (CanvasViewEventCalls {"down 1 (0,0) 1.0", "keyUp 49", "flags 56", "up 1 (1,1)"}));
}

TEST(CanvasViewKeyTest, ModifierChangesAreReleasesOnlyWhenTheirFlagIsGone)
{
    // Each case pairs a key code with the modifier flags left after the change; it is a release
    // only when that key's own flag is gone. For example, Control with only Shift still held is a
    // release.
    struct {
        std::uint16_t code;
        std::uint32_t flags;
        bool release;
    } cases[] = {
        {kQtKeyCodeShift, 0, true},
        {kQtKeyCodeRightShift, NSShiftKeyMask, false},
        {kQtKeyCodeControl, NSShiftKeyMask, true},
        {kQtKeyCodeRightControl, NSControlKeyMask, false},
        {kQtKeyCodeOption, 0, true},
        {kQtKeyCodeRightOption, NSAlternateKeyMask, false},
        {kQtKeyCodeCommand, NSShiftKeyMask, true},
        {kQtKeyCodeCommand, NSCommandKeyMask, false},
        {kQtKeyCodeCapsLock, 0, false}, // Caps Lock belongs to no modifier
    };
    // The key code goes into the failure message so the failing case can be found.
    for (const auto& c : cases)
        EXPECT_EQ(CanvasKeyForwarding_isModifierRelease(c.code, c.flags), c.release) << c.code;
}

TEST(CanvasViewKeyTest, KeyCodesKeepRightHandModifiersApartFromTheArrows)
{
    // The native key separates left from right: Key_Shift gives 56 or 60 depending on it.
    // Key_Exclam with Shift maps to the same code as Key_1, Key_0 with the keypad modifier gives
    // 82 rather than 29, and a key with no code gives kQtKeyCodeUnknown.
    struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 nativeKey;
        std::uint16_t code;
    } cases[] = {
        {Qt::Key_A, {}, 0, 0},
        {Qt::Key_S, {}, 0, 1},
        {Qt::Key_Z, {}, 0, 6},
        {Qt::Key_1, {}, 0, 18},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0, 18},
        {Qt::Key_0, {}, 0, 29},
        {Qt::Key_0, Qt::KeypadModifier, 0, 82},
        {Qt::Key_Space, {}, 0, 49},
        {Qt::Key_Left, {}, 0, 123},
        {Qt::Key_Right, {}, 0, 124},
        {Qt::Key_Down, {}, 0, 125},
        {Qt::Key_Up, {}, 0, 126},
        {Qt::Key_Shift, {}, 0xffe1, 56},
        {Qt::Key_Shift, {}, 0xffe2, 60},
        {Qt::Key_Control, {}, 0xffe4, 55},
        {Qt::Key_Meta, {}, 0xffeb, 54},
        {Qt::Key_Meta, {}, 0xffec, 62},
        {Qt::Key_Alt, {}, 0xffe9, 58},
        {Qt::Key_Alt, {}, 0xffea, 61},
        {Qt::Key_AltGr, {}, 0xfe03, 61},
        {Qt::Key_CapsLock, {}, 0, 57},
        {Qt::Key_F1, {}, 0, 122},
        {Qt::Key_Escape, {}, 0, 53},
        {Qt::Key_Launch0, {}, 0, kQtKeyCodeUnknown},
    };
    for (const auto& c : cases) {
        // The zeros are the native scan code and the native modifiers; c.nativeKey goes in as the
        // native virtual key.
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, 0, c.nativeKey, 0);
        EXPECT_EQ(QtVirtualKeyCode(&event), c.code) << std::hex << c.key << " " << c.nativeKey;
    }
}

TEST(CanvasViewKeyTest, SnapshotsCarryKeyCodeRepeatAndModifierChanges)
{
    QWidget window;
    // The final true marks the press as an autorepeat; the snapshot then answers a repeat count of
    // 2, and a first press answers 1.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, 0, 0, 0, QString(), true);
    NSEvent* snapshot = QtEventSnapshot_make(&window, &repeat);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->type(), NSKeyDown);
    EXPECT_EQ(snapshot->keyCode(), 123);
    EXPECT_EQ(CanvasKeyForwarding_repeatCount(snapshot), 2);
    snapshot->release();

    // Releasing Shift becomes NSFlagsChanged, not NSKeyUp, and takes its code, 60, from the native
    // key.
    QKeyEvent shift(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, 0, 0xffe2, 0);
    snapshot = QtEventSnapshot_make(&window, &shift);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->type(), NSFlagsChanged);
    EXPECT_EQ(snapshot->keyCode(), 60);
    EXPECT_EQ(CanvasKeyForwarding_repeatCount(snapshot), 1);
    snapshot->release();
}

TEST(CanvasViewKeyTest, MouseSnapshotsHoldPressureWhileAButtonIsDown)
{
    QWidget window;
    window.resize(100, 100);
    // Pressure is 1 while a button is held, on the press or on a move with the button down, which
    // becomes a drag; it is 0 after the release and on a plain move.
    struct {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        NSEventType nsType;
        float pressure;
    } cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, NSLeftMouseDown, 1.0f},
        {QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, NSLeftMouseDragged, 1.0f},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, NSLeftMouseUp, 0.0f},
        {QEvent::MouseMove, Qt::NoButton, Qt::NoButton, NSMouseMoved, 0.0f},
    };
    for (const auto& c : cases) {
        const QPointF at(10.75, 3.5);
        // The local, scene and global positions are the same point, so the check below tests only
        // that the fraction survives.
        QMouseEvent event(c.type, at, at, at, c.button, c.buttons, Qt::NoModifier);
        NSEvent* snapshot = QtEventSnapshot_make(&window, &event);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->type(), c.nsType);
        EXPECT_FLOAT_EQ(snapshot->pressure(), c.pressure);
        EXPECT_FLOAT_EQ(snapshot->locationInWindow().x, 10.75f);
        snapshot->release();
    }
}

// A pen on a tablet, as the window system would announce one.
const QPointingDevice* CanvasViewEventPen()
{
    // Kept to the end of the process, past the application.
    static const auto* pen = new QPointingDevice("test pen", 4711, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    return pen;
}

QTabletEvent CanvasViewEventPenEvent(QWidget* receiver, QEvent::Type type, QPointF at, qreal pressure,
    Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
{
    // The global position comes from the receiver's mapToGlobal; tilt, tangential pressure,
    // rotation and z are all 0.
    return QTabletEvent(type, CanvasViewEventPen(), at, receiver->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, modifiers,
        button, buttons);
}

// The pen above the tablet, whatever earlier tests left it doing.
void CanvasViewEventLiftPen(QWidget* receiver)
{
    // A move with no buttons and no pressure; the snapshot may be null, and is released only if
    // one was made.
    QTabletEvent up = CanvasViewEventPenEvent(receiver, QEvent::TabletMove, {0, 0}, 0, Qt::NoButton, Qt::NoButton);
    if (NSEvent* snapshot = QtEventSnapshot_make(receiver, &up))
        snapshot->release();
}

TEST(CanvasViewKeyTest, PenSnapshotsAreMouseEventsWithThePensPressure)
{
    QWidget window;
    window.resize(200, 100);
    // The child sits at (20,10) in the window, so a pen point at (10.75, 3.5) in the child is
    // expected at (30.75, 13.5) in the window.
    auto* child = new QWidget(&window);
    child->setGeometry(20, 10, 100, 50);
    // The cases run in order and depend on one another: the fourth, a press while the left button
    // is already held from the second and third, must come out as a drag.
    CanvasViewEventLiftPen(child);
    const struct {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        qreal pressure;
        NSEventType nsType;
        float nsPressure;
    } cases[] = {
        {QEvent::TabletPress, Qt::LeftButton, Qt::LeftButton, 0.125, NSLeftMouseDown, 0.125f},
        {QEvent::TabletMove, Qt::NoButton, Qt::LeftButton, 0.5, NSLeftMouseDragged, 0.5f},
        // Out of range from a driver: kept within 0 and 1.
        {QEvent::TabletMove, Qt::NoButton, Qt::LeftButton, 1.5, NSLeftMouseDragged, 1.0f},
        // What Qt makes of a pen's moves and release while a tracking loop
        // runs inside the delivery of its press: its buttons tell.
        {QEvent::TabletPress, Qt::LeftButton, Qt::LeftButton, 0.75, NSLeftMouseDragged, 0.75f},
        {QEvent::TabletMove, Qt::NoButton, Qt::NoButton, 0.0, NSLeftMouseUp, 0.0f},
        // Once the loop is over, Qt catches up with a release of its own.
        {QEvent::TabletRelease, Qt::LeftButton, Qt::NoButton, 0.0, NSMouseMoved, 0.0f},
        {QEvent::TabletPress, Qt::RightButton, Qt::RightButton, 0.25, NSRightMouseDown, 0.25f},
        {QEvent::TabletMove, Qt::NoButton, Qt::RightButton, 0.5, NSRightMouseDragged, 0.5f},
        {QEvent::TabletRelease, Qt::RightButton, Qt::NoButton, 0.0, NSRightMouseUp, 0.0f},
    };
    for (const auto& c : cases) {
        // Traces by the case's index in the array.
        SCOPED_TRACE(&c - cases);
        QTabletEvent event = CanvasViewEventPenEvent(child, c.type, {10.75, 3.5}, c.pressure, c.button, c.buttons,
            Qt::ShiftModifier);
        NSEvent* snapshot = QtEventSnapshot_make(child, &event);
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->type(), c.nsType);
        EXPECT_FLOAT_EQ(snapshot->pressure(), c.nsPressure);
        // In the window's coordinates, like the mouse's.
        EXPECT_FLOAT_EQ(snapshot->locationInWindow().x, 30.75f);
        EXPECT_FLOAT_EQ(snapshot->locationInWindow().y, 13.5f);
        // Shift given with the pen event must also appear in the key-state mask used for mouse
        // messages.
        EXPECT_EQ(snapshot->fillKeyStateMasksForMouseMessage() & MK_SHIFT, MK_SHIFT);
        snapshot->release();
    }
}

TEST(CanvasViewKeyTest, PenPressesCountTheirClicksAsTheMousesDo)
{
    QWidget window;
    window.resize(200, 100);
    CanvasViewEventLiftPen(&window);
    // Trace of the expected counts: (150,90) and then (10,10) are far apart, so each is 1; (10, 10
    // + near) is exactly the double-click distance away and counts 2; (10,10) again counts 3; a
    // right-button press restarts at 1, and one 2 + near away counts 1 again.
    const int near = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    auto clicks = [&](QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        QTabletEvent press = CanvasViewEventPenEvent(&window, QEvent::TabletPress, at, 0.5, button, button);
        NSEvent* snapshot = QtEventSnapshot_make(&window, &press);
        // A missing snapshot counts 0, which fails the expectation rather than crashing.
        const int count = snapshot ? snapshot->clickCount() : 0;
        if (snapshot)
            snapshot->release();
        // Each press is released before the next one, so every press is a fresh click; the
        // release's own snapshot is discarded.
        QTabletEvent release = CanvasViewEventPenEvent(&window, QEvent::TabletRelease, at, 0, button, Qt::NoButton);
        if (NSEvent* lifted = QtEventSnapshot_make(&window, &release))
            lifted->release();
        return count;
    };
    EXPECT_EQ(clicks({150, 90}), 1);
    EXPECT_EQ(clicks({10, 10}), 1);
    EXPECT_EQ(clicks({10, 10.0 + near}), 2);
    EXPECT_EQ(clicks({10, 10}), 3);
    EXPECT_EQ(clicks({10, 10}, Qt::RightButton), 1);
    EXPECT_EQ(clicks({12.0 + near, 10}, Qt::RightButton), 1);
}

} // namespace
