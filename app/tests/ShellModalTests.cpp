/*
 * Tests ZVApplication's modal bookkeeping and event routing through the shared application
 * instance. Every test runs with a RecordingDelegate, installed by the Modal fixture, that counts
 * how often events are offered to it and how often an interface update is asked for. Assertions on
 * those counts pin down which paths call the delegate. Modal state is a counter, so enterModalMode
 * and exitModalMode must pair up within each test; the application is shared across tests, and a
 * leftover level would carry into the next one.
 */
#include "Shell/ZVApplication.h"

#include "Responder/NSResponder.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTimer>
#include <QTabletEvent>
#include <QWheelEvent>

namespace {

// Counts what the application asks of its delegate.
class RecordingDelegate : public ZVApplicationDelegate {
public:
    // Called once for each event the application dispatches. Returning true would stop the event
    // there, and no test here sets consume.
    bool preprocessEvent(QObject*, QEvent* event) override
    {
        ++offered;
        return consume;
    }
    // Only requests with a true flag count, so updates is the number of times an update was asked
    // for, not the number of calls.
    void setNeedsUpdate(bool flag) override { updates += flag ? 1 : 0; }

    bool consume = false;
    int offered = 0;
    int updates = 0;
};

class Modal : public ::testing::Test {
protected:
    // The delegate is a fixture member, so it must be detached in TearDown before it is destroyed,
    // because the shared application outlives every test.
    void SetUp() override { app()->setDelegate(&delegate); }
    void TearDown() override { app()->setDelegate(nullptr); }
    static ZVApplication* app() { return ZVApplication::shared(); }

    RecordingDelegate delegate;
};

} // namespace

TEST_F(Modal, NestedSessionsGiveTheirWindowsBackInReverseOrder)
{
    QMainWindow document;
    document.show();
    app()->makeMainWindow(&document);
    app()->makeKeyWindow(&document);
    QWidget outer;
    QWidget inner;

    // Each session makes its window key and remembers the window it replaced. Ending the sessions
    // innermost first therefore walks back to outer, then to the document.
    const auto outerSession = app()->beginModalSessionForWindow(&outer);
    EXPECT_EQ(app()->keyWindow(), &outer);
    const auto innerSession = app()->beginModalSessionForWindow(&inner);
    EXPECT_EQ(app()->keyWindow(), &inner);
    EXPECT_TRUE(app()->inModalMode());

    app()->endModalSession(innerSession);
    EXPECT_EQ(app()->keyWindow(), &outer);
    EXPECT_TRUE(app()->inModalMode());
    app()->endModalSession(outerSession);
    EXPECT_EQ(app()->keyWindow(), &document);
    EXPECT_EQ(app()->mainWindow(), &document);
    EXPECT_FALSE(app()->inModalMode());
    // Ending the last session also drops its stored state.
    EXPECT_FALSE(app()->hasSessionState(outerSession));
    // Entering and leaving modal mode each asked for one update, and each
    // of the five windows made key (document, outer, inner, outer,
    // document) one more.
    EXPECT_EQ(delegate.updates, 2 + 5);
}

TEST_F(Modal, OneIgnoreRequestHidesThreeLevels)
{
    // Three nested levels: one setIgnoringModalMode(true) hides all of them at once, and false
    // brings all three back. The exits must therefore still match the enters.
    for (int i = 0; i < 3; ++i)
        app()->enterModalMode();
    EXPECT_TRUE(app()->inModalMode());
    // terminate: is refused while the application is modal.
    EXPECT_FALSE(app()->validateUserInterfaceItem("terminate:"));
    app()->setIgnoringModalMode(true);
    EXPECT_FALSE(app()->inModalMode());
    EXPECT_FALSE(app()->cutsResponderChain());
    EXPECT_TRUE(app()->validateUserInterfaceItem("terminate:"));
    app()->setIgnoringModalMode(false);
    EXPECT_TRUE(app()->inModalMode());
    for (int i = 0; i < 3; ++i)
        app()->exitModalMode();
    EXPECT_FALSE(app()->inModalMode());
}

TEST_F(Modal, StoppedHandlingKeepsNoBookkeeping)
{
    QWidget dialog;
    // While handling is stopped, a session starts no modal level and stores nothing. Ending it is
    // still accepted, and after resuming the level is 0.
    app()->StopModalHandling();
    const auto session = app()->beginModalSessionForWindow(&dialog);
    EXPECT_FALSE(app()->inModalMode());
    EXPECT_FALSE(app()->hasSessionState(session));
    app()->endModalSession(session);
    app()->ResumeModalHandling();
    EXPECT_EQ(app()->modalLevel(), 0);
}

TEST_F(Modal, EndingASheetKeepsTheCounter)
{
    QWidget sheet;
    app()->enterModalMode();
    // endSheet leaves the counter to the caller's own exitModalMode.
    app()->endSheet(&sheet, 1);
    EXPECT_EQ(app()->modalLevel(), 1);
    app()->exitModalMode();
}

TEST_F(Modal, RunModalAnswersTheStopCode)
{
    QWidget dialog;
    // A zero-delay timer fires only once runModalForWindow's event loop is running. The callback
    // therefore sees the modal state from inside and ends the loop with its code.
    QTimer::singleShot(0, [] {
        EXPECT_TRUE(ZVApplication::shared()->inModalMode());
        EXPECT_TRUE(ZVApplication::shared()->inRunModalForWindow());
        ZVApplication::shared()->stopModalWithCode(1000);
    });
    EXPECT_EQ(app()->runModalForWindow(&dialog), 1000);
    EXPECT_FALSE(app()->inModalMode());
    // Returning also leaves modal mode and hides the dialog.
    EXPECT_FALSE(dialog.isVisible());
}

// Which events ask for an interface update, and which reach the windows.
TEST_F(Modal, UpdatesFollowMouseButtonsAndKeysOnly)
{
    QWidget view;
    const QPointF at(5, 5);
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QEvent>()> make;
        int updates;
    };
    // Each case builds a fresh event. Moves and wheel turns ask for no update, while button
    // presses and releases of either button and key releases ask for one. Every event is offered
    // to the delegate exactly once.
    const Case cases[] = {
        {"mouse moved",
         [&] { return std::make_unique<QMouseEvent>(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier); },
         0},
        {"scroll wheel",
         [&] {
             return std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                                  Qt::NoScrollPhase, false);
         },
         0},
        {"right mouse up",
         [&] {
             return std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, at, at, Qt::RightButton, Qt::NoButton,
                                                  Qt::NoModifier);
         },
         1},
        {"left mouse down",
         [&] {
             return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                                                  Qt::NoModifier);
         },
         1},
        {"key up", [] { return std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"); }, 1},
    };
    for (const Case& c : cases) {
        // Both counts are reset for each case, so each count belongs to one event.
        delegate.updates = 0;
        delegate.offered = 0;
        const std::unique_ptr<QEvent> event = c.make();
        app()->sendEvent(&view, event.get());
        EXPECT_EQ(delegate.updates, c.updates) << c.name;
        EXPECT_EQ(delegate.offered, 1) << c.name;
    }
}

TEST_F(Modal, ControlAloneWithoutACharacterBeepsAndGoesNoFurther)
{
    QWidget view;
    // Key 0 with Control alone is swallowed (sendEvent returns true) before the delegate sees it;
    // adding Shift lets the same press reach the delegate.
    QKeyEvent bare(QEvent::KeyPress, 0, Qt::ControlModifier);
    EXPECT_TRUE(app()->sendEvent(&view, &bare));
    EXPECT_EQ(delegate.offered, 0);
    QKeyEvent withShift(QEvent::KeyPress, 0, Qt::ControlModifier | Qt::ShiftModifier);
    app()->sendEvent(&view, &withShift);
    EXPECT_EQ(delegate.offered, 1);
}

TEST_F(Modal, TabletEventsReachTheViews)
{
    // Pressure arrives only in tablet events here: they must pass on.
    class PressureView : public QWidget {
    public:
        void tabletEvent(QTabletEvent* event) override { pressure = event->pressure(); }
        double pressure = 0;
    } view;
    const QPointF at(3, 3);
    // A press at pressure 0.75; the view records that value only if the tablet event reaches its
    // tabletEvent handler.
    QTabletEvent event(QEvent::TabletPress, QPointingDevice::primaryPointingDevice(), at, at, 0.75, 0, 0, 0, 0, 0,
                       Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
    app()->sendEvent(&view, &event);
    EXPECT_DOUBLE_EQ(view.pressure, 0.75);
}

namespace {

// Answers one action and counts it.
class CountingResponder : public NSResponder {
public:
    CountingResponder()
    {
        // Registers a handler under the selector string; each call adds one to performed.
        addAction("onGridOnOff:", [this](NSValidatedUserInterfaceItem*) { ++performed; });
    }
    int performed = 0;
};

} // namespace

TEST_F(Modal, ActionsGoToTheirTargetEvenWhileModalAndAskForAnUpdate)
{
    // Created with new and given up at the end through release() rather than delete.
    auto* target = new CountingResponder;
    app()->enterModalMode();
    delegate.updates = 0;
    // An explicit target receives the action even in modal mode, and the send asks for exactly one
    // update.
    EXPECT_TRUE(app()->sendAction("onGridOnOff:", target, nullptr));
    EXPECT_EQ(target->performed, 1);
    EXPECT_EQ(delegate.updates, 1);
    app()->exitModalMode();

    // Without a target the chain answers; no member answers this one.
    EXPECT_FALSE(app()->sendAction("onNoSuchAction:", nullptr, nullptr));
    // A target that does not answer hands the action to the chain.
    EXPECT_FALSE(app()->sendAction("onNoSuchAction:", target, nullptr));
    target->release();
}
