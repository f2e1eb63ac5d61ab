/*
 * Converts Qt keyboard modifiers to host-modifier bits. From an application-wide event filter, it
 * records those bits for each key, mouse, wheel and tablet event as the current event's modifiers.
 */
#include "QtEventModifiers.h"

#include "Events/NSEventModifiers.h"

#include <QInputEvent>

std::uint32_t QtHostModifiers(Qt::KeyboardModifiers modifiers)
{
    std::uint32_t host = 0;
    if (modifiers & Qt::ShiftModifier)
        host |= kNSHostShift;
    if (modifiers & Qt::ControlModifier)
        host |= kNSHostCtrl;
    if (modifiers & Qt::AltModifier)
        host |= kNSHostAlt;
    if (modifiers & Qt::MetaModifier)
        host |= kNSHostMeta;
    return host;
}

bool QtCurrentEventTracker::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        NSEventRef_setCurrentEventModifiers(QtHostModifiers(static_cast<QInputEvent*>(event)->modifiers()));
        break;
    default:
        break;
    }
    // The base filter's answer is returned, so recording never consumes or alters the event.
    return QObject::eventFilter(watched, event);
}
