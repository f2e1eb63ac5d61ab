#include "QtMainLoop.h"

#include <QCoreApplication>
#include <QTimer>

void QtMainLoop::Post(std::function<void()> task)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

void QtMainLoop::PostWhenIdle(std::function<void()> task)
{
    // A zero timer fires once the event queue has been processed.
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
}

void QtMainLoop::PostFromAnyThread(std::function<void()> task)
{
    // Posting an event is safe from any thread. Every event loop of the main
    // thread delivers it: the application's, a dialog's exec, the modal
    // window loop and the tracking loops, which all process posted events.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}
