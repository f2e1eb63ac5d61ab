// Notifications posted from worker threads reach the main thread while it
// sits in a nested loop: a modal dialog, a mouse-tracking wait.
#include "QtMainLoop.h"
#include "QtViewHandles.h"

#include "Events/NSEvent.h"
#include "Notifications/NSNotificationQueueRef.h"
#include "Objects/NSObjectRef.h"
#include "Views/NSViewRef.h"
#include "support/QtTestApplication.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Each test installs its own QtMainLoop and a notification queue bound to m_center; TearDown joins
// the poster thread before the queue it writes to is destroyed, then puts the earlier loop back.
class MainLoopQt : public testing::Test {
protected:
    static void SetUpTestSuite() { QtTestApplication(); }

    void SetUp() override
    {
        // Saved so that TearDown restores whichever loop was installed before this test.
        m_previous = MainLoop_current();
        MainLoop_install(&m_loop);
        m_queue = std::make_unique<NSNotificationQueueRef>(m_center);
    }
    void TearDown() override
    {
        // The thread calls into m_queue, so it must end before the queue is reset.
        if (m_poster.joinable())
            m_poster.join();
        m_queue.reset();
        MainLoop_install(m_previous);
    }

    // Posts "Tick" from another thread, a little after the nested loop began.
    void PostFromThreadSoon()
    {
        m_poster = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            m_queue->enqueueNotificationFromAnyThread({"Tick", nullptr, {}});
        });
    }

    QtMainLoop m_loop;
    NSNotificationCenterRef m_center;
    std::unique_ptr<NSNotificationQueueRef> m_queue;
    std::thread m_poster;
    // Set when the fixture is built on the test's thread; observers compare their own thread
    // against it.
    std::thread::id m_mainThread = std::this_thread::get_id();

private:
    MainLoop* m_previous = nullptr;
};

TEST_F(MainLoopQt, AThreadsNotificationArrivesInAModalDialog)
{
    QDialog dialog;
    bool onMainThread = false;
    m_center.addObserver(nullptr, [&](const NSNotification&) {
        onMainThread = std::this_thread::get_id() == m_mainThread;
        // Result 7 tells a delivered notification apart from the timeout's 0.
        dialog.done(7);
    }, "Tick");
    // After 10 seconds the dialog closes with 0, so a lost notification fails the test instead of
    // hanging it.
    QTimer::singleShot(10000, &dialog, [&] { dialog.done(0); });
    PostFromThreadSoon();
    EXPECT_EQ(dialog.exec(), 7);
    EXPECT_TRUE(onMainThread);
}

TEST_F(MainLoopQt, AThreadsNotificationArrivesWhileTheMouseIsTracked)
{
    QWidget window;
    window.setGeometry(100, 100, 200, 100);
    auto* view = new QWidget(&window);
    view->setGeometry(10, 10, 100, 50);
    window.show();
    QApplication::processEvents();
    NSAutoreleasePoolRef pool = NSAutoreleasePoolRef_create();
    // The observer ends the drag, which ends the tracking wait.
    m_center.addObserver(nullptr, [&](const NSNotification&) {
        const QPointF at(5, 5);
        QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonRelease, at, view->mapToGlobal(at),
                                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    }, "Tick");
    PostFromThreadSoon();
    const auto before = std::chrono::steady_clock::now();
    // Waits up to 10 seconds for a left-button release; the final 1 takes the event off the queue.
    NSEventRef event = NSViewRef_nextEventMatchingMask(QtViewRef(view), NSLeftMouseUpMask, 10.0f, 1);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(NSEventRef_type(event), NSLeftMouseUp);
    // Finishing well under the 10-second timeout shows the release came from the observer and not
    // from the wait running out.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    NSObjectRef_release(pool);
}

} // namespace
