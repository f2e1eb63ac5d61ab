#include "QtEventModifiers.h"
#include "QtEventSnapshot.h"
#include "QtKeyCodes.h"
#include "QtViewHandles.h"

#include "Events/NSEventModifiers.h"
#include "Views/NSViewRef.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <optional>

namespace {

// Events a tracking loop looked at without taking them; the next call of
// any tracking loop sees them first.
std::deque<NSEvent*>& PeekedEvents()
{
    static std::deque<NSEvent*> events;
    return events;
}

std::optional<NSEventType> NSTypeOfMouseEvent(const QMouseEvent* event)
{
    const Qt::MouseButton button = event->button();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return button == Qt::LeftButton ? NSLeftMouseDown
            : button == Qt::RightButton ? NSRightMouseDown
                                        : NSOtherMouseDown;
    case QEvent::MouseButtonRelease:
        return button == Qt::LeftButton ? NSLeftMouseUp : button == Qt::RightButton ? NSRightMouseUp : NSOtherMouseUp;
    case QEvent::MouseMove:
        if (event->buttons() & Qt::LeftButton)
            return NSLeftMouseDragged;
        if (event->buttons() & Qt::RightButton)
            return NSRightMouseDragged;
        if (event->buttons() != Qt::NoButton)
            return NSOtherMouseDragged;
        return NSMouseMoved;
    default:
        return std::nullopt;
    }
}

} // namespace

NSEvent* QtEventSnapshot_make(QWidget* receiver, QEvent* event)
{
    QWidget* window = receiver->window();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        std::optional<NSEventType> type = NSTypeOfMouseEvent(mouse);
        QPointF at = receiver->mapTo(window, mouse->position());
        int clicks = event->type() == QEvent::MouseButtonDblClick ? 2
            : event->type() == QEvent::MouseButtonPress           ? 1
                                                                  : 0;
        auto* snapshot = new NSEvent(*type, NSEventRef_modifierFlagsFromHost(QtHostModifiers(mouse->modifiers())),
            NSPoint {static_cast<float>(at.x()), static_cast<float>(at.y())}, QtWindowRef(window), clicks);
        // A mouse has no pressure of its own: full while a button is down.
        const bool buttonDown = event->type() != QEvent::MouseButtonRelease && mouse->buttons() != Qt::NoButton;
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
        auto* snapshot = new NSEvent(type, NSEventRef_modifierFlagsFromHost(QtHostModifiers(key->modifiers())),
            NSPoint {0, 0}, QtWindowRef(window));
        snapshot->setKey(code, key->isAutoRepeat());
        return snapshot;
    }
    default:
        return nullptr;
    }
}

namespace {

// Catches the events of one window that match the mask while a tracking
// loop waits; they are taken from normal delivery.
class TrackingFilter : public QObject {
public:
    TrackingFilter(QWidget* window, std::uint32_t mask, QEventLoop* loop)
        : m_window(window)
        , m_mask(mask)
        , m_loop(loop)
    {
    }

    NSEvent* caught() const { return m_caught; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_caught || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() != m_window)
            return false;
        NSEvent* snapshot = QtEventSnapshot_make(widget, event);
        if (!snapshot)
            return false;
        if (!(m_mask & NSEventMaskFromType(snapshot->type()))) {
            snapshot->release();
            return false;
        }
        m_caught = snapshot;
        m_loop->quit();
        return true;
    }

private:
    QWidget* m_window;
    std::uint32_t m_mask;
    QEventLoop* m_loop;
    NSEvent* m_caught = nullptr;
};

NSEvent* TakePeekedEvent(QWidget* window, std::uint32_t mask, bool dequeue)
{
    auto& peeked = PeekedEvents();
    for (auto it = peeked.begin(); it != peeked.end(); ++it) {
        NSEvent* event = *it;
        if (QtWindowWidget(event->window()) != window || !(mask & NSEventMaskFromType(event->type())))
            continue;
        if (dequeue)
            peeked.erase(it);
        else
            event->retain();
        return static_cast<NSEvent*>(event->autorelease());
    }
    return nullptr;
}

} // namespace

NSEventRef NSViewRef_nextEventMatchingMask(NSViewRef view, std::uint32_t mask, float timeout, int dequeue)
{
    QWidget* widget = QtViewWidget(view);
    if (!widget)
        return nullptr;
    QWidget* window = widget->window();
    if (NSEvent* event = TakePeekedEvent(window, mask, dequeue != 0))
        return event;

    QEventLoop loop;
    TrackingFilter filter(window, mask, &loop);
    qApp->installEventFilter(&filter);
    if (timeout <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else {
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Waits of more than a day mean "until an event comes".
        if (timeout < 86400.0f)
            timer.start(static_cast<int>(timeout * 1000.0f));
        loop.exec();
    }
    qApp->removeEventFilter(&filter);

    NSEvent* event = filter.caught();
    if (!event)
        return nullptr;
    if (!dequeue) {
        event->retain();
        PeekedEvents().push_back(event);
    }
    return static_cast<NSEvent*>(event->autorelease());
}
