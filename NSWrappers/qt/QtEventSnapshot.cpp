#include "QtEventSnapshot.h"

#include "QtEventModifiers.h"
#include "QtKeyCodes.h"
#include "QtViewHandles.h"

#include "Events/NSEvent.h"
#include "Events/NSEventModifiers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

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
