/*
 * Collects the mouse and key events of one window through an application-wide event filter and
 * queues them as snapshots. Next blocks in a nested event loop until something is queued, and the
 * filter quits that loop after each push. Events that QtEventSnapshot_make turns down are left to
 * normal delivery.
 */
#include "CanvasViews/CanvasTrackingQueue.h"

#include "Events/NSEvent.h"
#include "QtEventSnapshot.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>

CanvasTrackingQueue::CanvasTrackingQueue(QWidget* window)
    : m_window(window)
{
    qApp->installEventFilter(this);
}

CanvasTrackingQueue::~CanvasTrackingQueue()
{
    qApp->removeEventFilter(this);
    for (NSEvent* event : m_events)
        event->release();
}

NSEvent* CanvasTrackingQueue::Next()
{
    // Loops on the queue itself rather than on exec's return, so a loop that ends without a push
    // just waits again.
    while (m_events.empty()) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    NSEvent* event = m_events.front();
    m_events.pop_front();
    return event;
}

bool CanvasTrackingQueue::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    NSEvent* snapshot = QtEventSnapshot_make(widget, event);
    if (!snapshot)
        return false;
    m_events.push_back(snapshot);
    if (m_loop)
        m_loop->quit();
    // Returning true takes the event out of normal delivery, so the window's widgets never see it.
    return true;
}
