#include "QtEventSnapshot.h"

#include "QtEventModifiers.h"
#include "QtKeyCodes.h"
#include "QtViewHandles.h"

#include "Events/NSEvent.h"
#include "Events/NSEventModifiers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTabletEvent>
#include <QWidget>

#include <chrono>
#include <map>
#include <optional>

namespace {

enum class QtPointerPhase { Press, Release, Move };

std::optional<QtPointerPhase> QtPointerPhaseOf(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return QtPointerPhase::Press;
    case QEvent::MouseButtonRelease:
        return QtPointerPhase::Release;
    case QEvent::MouseMove:
        return QtPointerPhase::Move;
    default:
        return std::nullopt;
    }
}

NSEventType QtPointerEventType(QtPointerPhase phase, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    switch (phase) {
    case QtPointerPhase::Press:
        return button == Qt::LeftButton ? NSLeftMouseDown : button == Qt::RightButton ? NSRightMouseDown : NSOtherMouseDown;
    case QtPointerPhase::Release:
        return button == Qt::LeftButton ? NSLeftMouseUp : button == Qt::RightButton ? NSRightMouseUp : NSOtherMouseUp;
    case QtPointerPhase::Move:
        break;
    }
    if (buttons & Qt::LeftButton)
        return NSLeftMouseDragged;
    if (buttons & Qt::RightButton)
        return NSRightMouseDragged;
    if (buttons != Qt::NoButton)
        return NSOtherMouseDragged;
    return NSMouseMoved;
}

// A pen's press counts as the next click of the one before when it comes
// with the same button, within the double-click interval and distance.
int QtTabletClickCount(Qt::MouseButton button, QPointF global)
{
    static struct {
        double time = 0;
        Qt::MouseButton button = Qt::NoButton;
        QPointF global;
        int count = 0;
    } last;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const QStyleHints* hints = QGuiApplication::styleHints();
    const double interval = hints->mouseDoubleClickInterval() / 1000.0;
    const QPointF moved = global - last.global;
    const bool again = last.count > 0 && button == last.button && now - last.time <= interval
        && moved.manhattanLength() <= hints->mouseDoubleClickDistance();
    last = {now, button, global, again ? last.count + 1 : 1};
    return last.count;
}

// Which buttons of each pen are held, as its snapshots showed them. A pen's
// event is a press, a release or a move by what changed since: Qt deduces
// its types from the state it keeps for the pen, which stays behind while
// a tracking loop runs inside the delivery of the press (moves come as
// presses, the release as a move), and catches up only afterwards.
struct QtPenChange {
    QtPointerPhase phase;
    Qt::MouseButton button;
    int clicks;
};

Qt::MouseButton QtLowestButton(Qt::MouseButtons buttons)
{
    for (unsigned bit = Qt::LeftButton; bit <= unsigned(Qt::MaxMouseButton); bit <<= 1)
        if (buttons & Qt::MouseButton(bit))
            return Qt::MouseButton(bit);
    return Qt::NoButton;
}

QtPenChange QtPenChangeOf(const QTabletEvent& event)
{
    // The event a tracking loop's filter looked at and let pass reaches its
    // widget next: the same change again, not a move.
    static struct {
        const QTabletEvent* event = nullptr;
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF global;
        Qt::MouseButtons buttons;
        qreal pressure = 0;
        QtPenChange change {QtPointerPhase::Move, Qt::NoButton, 0};
    } last;
    if (&event == last.event && event.type() == last.type && event.timestamp() == last.timestamp && event.globalPosition() == last.global
        && event.buttons() == last.buttons && event.pressure() == last.pressure)
        return last.change;

    static std::map<const QPointingDevice*, Qt::MouseButtons> held;
    Qt::MouseButtons& before = held[event.pointingDevice()];
    const Qt::MouseButtons now = event.buttons();
    const Qt::MouseButtons gained = now & ~before, lost = before & ~now;
    before = now;
    QtPenChange change {QtPointerPhase::Move, Qt::NoButton, 0};
    if (gained) {
        const Qt::MouseButton button = QtLowestButton(gained);
        change = {QtPointerPhase::Press, button, QtTabletClickCount(button, event.globalPosition())};
    } else if (lost) {
        change = {QtPointerPhase::Release, QtLowestButton(lost), 0};
    }
    last = {&event, event.type(), event.timestamp(), event.globalPosition(), now, event.pressure(), change};
    return change;
}

} // namespace

std::uint32_t QtEventSnapshot_hostModifiers(const QEvent* event)
{
    if (!event->isInputEvent())
        return 0;
    // A key event's own answer counts the modifier key it presses or
    // releases as it is after the event.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        return QtHostModifiers(static_cast<const QKeyEvent*>(event)->modifiers());
    return QtHostModifiers(static_cast<const QInputEvent*>(event)->modifiers());
}

NSEvent* QtEventSnapshot_make(QWidget* receiver, QEvent* event)
{
    QWidget* window = receiver->window();
    const std::uint32_t modifiers = NSEventRef_modifierFlagsFromHost(QtEventSnapshot_hostModifiers(event));
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QtPointerPhase phase = *QtPointerPhaseOf(event->type());
        const QPointF at = receiver->mapTo(window, mouse->position());
        const int clicks = event->type() == QEvent::MouseButtonDblClick ? 2 : phase == QtPointerPhase::Press ? 1 : 0;
        auto* snapshot = new NSEvent(QtPointerEventType(phase, mouse->button(), mouse->buttons()), modifiers,
            NSPoint {static_cast<float>(at.x()), static_cast<float>(at.y())}, QtWindowRef(window), clicks);
        // A mouse has no pressure of its own: full while a button is down.
        const bool buttonDown = phase != QtPointerPhase::Release && mouse->buttons() != Qt::NoButton;
        snapshot->setPressure(buttonDown ? 1.0f : 0.0f);
        return snapshot;
    }
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove: {
        auto* tablet = static_cast<QTabletEvent*>(event);
        const QtPenChange change = QtPenChangeOf(*tablet);
        const QPointF at = receiver->mapTo(window, tablet->position());
        auto* snapshot = new NSEvent(QtPointerEventType(change.phase, change.button, tablet->buttons()), modifiers,
            NSPoint {static_cast<float>(at.x()), static_cast<float>(at.y())}, QtWindowRef(window));
        snapshot->setClickCount(change.clicks);
        snapshot->setPressure(static_cast<float>(qBound(0.0, tablet->pressure(), 1.0)));
        return snapshot;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const std::uint16_t code = QtVirtualKeyCode(key);
        // Presses and releases of modifier keys are modifier changes.
        const NSEventType type = QtKeyCodeIsModifier(code) ? NSFlagsChanged
            : event->type() == QEvent::KeyPress            ? NSKeyDown
                                                           : NSKeyUp;
        auto* snapshot = new NSEvent(type, modifiers, NSPoint {0, 0}, QtWindowRef(window));
        snapshot->setKey(code, key->isAutoRepeat());
        return snapshot;
    }
    default:
        return nullptr;
    }
}
