#include "QtEventSnapshot.h"
#include "QtViewHandles.h"

#include "Events/NSEvent.h"
#include "Events/NSEventModifiers.h"
#include "Views/NSViewRef.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>
#include <utility>

namespace {

// Qt hands a batch of window-system or posted events over in one go, while
// the engine's tracking loops take one event per call. This queue stands
// for the platform's event queue during tracking: while a call waits, every
// event of its window that matches its mask is taken from normal delivery
// and queued, the whole batch, in order; the calls answer from the queue
// first. Periodic events are queued here too. What no call takes goes back
// to normal delivery once the application handles events again outside a
// tracking wait.
class QtTrackingQueue final : public QObject {
public:
    // Made on first use; goes with the application.
    static QtTrackingQueue& Instance();

    NSEvent* Next(QWidget* window, std::uint32_t mask, float timeout, bool dequeue);
    void StartPeriodic(double delay, double period);
    void StopPeriodic();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit QtTrackingQueue(QObject* parent);
    ~QtTrackingQueue() override;

    struct Entry {
        NSEvent* event;
        std::uint32_t hostModifiers = 0;
        // For handing the event back; none for periodic events.
        QPointer<QWidget> receiver;
        std::unique_ptr<QEvent> original;
    };
    struct Wait {
        QWidget* window;
        std::uint32_t mask;
        QEventLoop* loop;
    };

    std::deque<Entry>::iterator Find(QWidget* window, std::uint32_t mask);
    NSEvent* Answer(std::deque<Entry>::iterator entry, bool dequeue);
    void Wake(std::uint32_t typeMask);
    void ArmHandBack();
    void HandBack();
    void Tick();

    std::deque<Entry> m_entries;
    Wait* m_wait = nullptr;
    bool m_handBackArmed = false;
    QTimer m_periodic;
    bool m_periodicRunning = false;
    int m_periodMs = 0;
};

int QtTrackingQueueMilliseconds(double seconds, int least)
{
    if (!(seconds * 1000.0 < double(INT_MAX)))
        return INT_MAX;
    return std::max(least, int(std::lround(seconds * 1000.0)));
}

// What normal delivery gets of an event no loop took. A key-down comes back
// as a key typed now (not from the window system), which Qt matches against
// the menus' key equivalents first, as it would have on arrival.
QEvent* QtTrackingQueue_handedBack(std::unique_ptr<QEvent> original)
{
    if (original->type() != QEvent::KeyPress)
        return original.release();
    const auto* key = static_cast<const QKeyEvent*>(original.get());
    return new QKeyEvent(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                         key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
}

QtTrackingQueue& QtTrackingQueue::Instance()
{
    static QPointer<QtTrackingQueue> instance;
    if (!instance)
        instance = new QtTrackingQueue(qApp);
    return *instance;
}

QtTrackingQueue::QtTrackingQueue(QObject* parent)
    : QObject(parent)
{
    m_periodic.setTimerType(Qt::PreciseTimer);
    connect(&m_periodic, &QTimer::timeout, this, [this] { Tick(); });
    qApp->installEventFilter(this);
}

QtTrackingQueue::~QtTrackingQueue()
{
    for (Entry& entry : m_entries)
        entry.event->release();
}

bool QtTrackingQueue::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_wait || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_wait->window)
        return false;
    // Qt matches a menu's key equivalent as soon as the key comes, ahead of
    // the press's events still queued here: a Quit typed right after the
    // release would run before the release has ended the edit, and find
    // nothing to save. Kept from the menus, the key-down comes as a key
    // event of the press, in its order.
    if (event->type() == QEvent::ShortcutOverride && (m_wait->mask & NSKeyDownMask)) {
        event->accept();
        return true;
    }
    NSEvent* snapshot = QtEventSnapshot_make(widget, event);
    if (!snapshot)
        return false;
    const std::uint32_t typeMask = NSEventMaskFromType(snapshot->type());
    if (!(m_wait->mask & typeMask)) {
        snapshot->release();
        return false;
    }
    m_entries.push_back(Entry {snapshot, QtEventSnapshot_hostModifiers(event), widget,
        std::unique_ptr<QEvent>(event->clone())});
    // Taken: neither passed up to the parents nor made into a mouse event
    // (Qt does that with a pen's events nobody accepted).
    event->accept();
    Wake(typeMask);
    return true;
}

std::deque<QtTrackingQueue::Entry>::iterator QtTrackingQueue::Find(QWidget* window, std::uint32_t mask)
{
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) {
        // Periodic events belong to no window.
        const NSWindowRef of = entry.event->window();
        return (!of || QtWindowWidget(of) == window) && (mask & NSEventMaskFromType(entry.event->type()));
    });
}

NSEvent* QtTrackingQueue::Answer(std::deque<Entry>::iterator entry, bool dequeue)
{
    NSEvent* event = entry->event;
    if (!dequeue) {
        event->retain();
        return static_cast<NSEvent*>(event->autorelease());
    }
    // The taken event becomes the one being handled, as the window system's
    // current event would: GetKeyState answers with its modifiers.
    if (entry->receiver || entry->original)
        NSEventRef_setCurrentEventModifiers(entry->hostModifiers);
    m_entries.erase(entry);
    return static_cast<NSEvent*>(event->autorelease());
}

void QtTrackingQueue::Wake(std::uint32_t typeMask)
{
    if (m_wait && (m_wait->mask & typeMask))
        m_wait->loop->quit();
}

NSEvent* QtTrackingQueue::Next(QWidget* window, std::uint32_t mask, float timeout, bool dequeue)
{
    auto found = Find(window, mask);
    if (found == m_entries.end()) {
        QEventLoop loop;
        Wait wait {window, mask, &loop};
        Wait* outer = std::exchange(m_wait, &wait);
        if (timeout <= 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        } else {
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            // Waits of more than a day mean "until an event comes".
            if (timeout < 86400.0f)
                timer.start(QtTrackingQueueMilliseconds(timeout, 0));
            loop.exec();
        }
        m_wait = outer;
        found = Find(window, mask);
    }
    NSEvent* event = found == m_entries.end() ? nullptr : Answer(found, dequeue);
    ArmHandBack();
    return event;
}

void QtTrackingQueue::ArmHandBack()
{
    const bool waiting = std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.original != nullptr; });
    if (!waiting || m_handBackArmed)
        return;
    m_handBackArmed = true;
    QTimer::singleShot(0, this, [this] { HandBack(); });
}

void QtTrackingQueue::HandBack()
{
    m_handBackArmed = false;
    // A call that waits takes them; the next to return arms this again.
    if (m_wait)
        return;
    std::deque<Entry> kept;
    for (Entry& entry : m_entries) {
        if (!entry.original) {
            kept.push_back(std::move(entry));
            continue;
        }
        if (entry.receiver)
            QCoreApplication::postEvent(entry.receiver, QtTrackingQueue_handedBack(std::move(entry.original)));
        entry.event->release();
    }
    m_entries.swap(kept);
}

void QtTrackingQueue::StartPeriodic(double delay, double period)
{
    if (m_periodicRunning)
        throw NSInternalInconsistencyException("Periodic events are already being generated");
    m_periodicRunning = true;
    // A period under a millisecond would keep the loop from ever sleeping.
    m_periodMs = QtTrackingQueueMilliseconds(period, 1);
    m_periodic.start(QtTrackingQueueMilliseconds(delay, 0));
}

void QtTrackingQueue::StopPeriodic()
{
    m_periodicRunning = false;
    m_periodic.stop();
    std::deque<Entry> kept;
    for (Entry& entry : m_entries) {
        if (entry.event->type() == NSPeriodic)
            entry.event->release();
        else
            kept.push_back(std::move(entry));
    }
    m_entries.swap(kept);
}

void QtTrackingQueue::Tick()
{
    if (m_periodic.interval() != m_periodMs)
        m_periodic.start(m_periodMs);
    const bool queued
        = std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.event->type() == NSPeriodic; });
    if (!queued)
        m_entries.push_back(Entry {new NSEvent(NSPeriodic, 0, NSPoint {0, 0}, nullptr), 0, nullptr, nullptr});
    Wake(NSPeriodicMask);
}

} // namespace

NSEventRef NSViewRef_nextEventMatchingMask(NSViewRef view, std::uint32_t mask, float timeout, int dequeue)
{
    QWidget* widget = QtViewWidget(view);
    if (!widget)
        return nullptr;
    return QtTrackingQueue::Instance().Next(widget->window(), mask, timeout, dequeue != 0);
}

void NSEventRef_startPeriodicEventsAfterDelay(double delay, double period)
{
    QtTrackingQueue::Instance().StartPeriodic(delay, period);
}

void NSEventRef_stopPeriodicEvents() { QtTrackingQueue::Instance().StopPeriodic(); }
