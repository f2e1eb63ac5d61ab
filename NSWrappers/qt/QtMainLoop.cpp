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
