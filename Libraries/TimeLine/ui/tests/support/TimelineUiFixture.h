#pragma once

// The timeline's views over the real engine and the document fixture's
// scene: rows 0 the camera, 1 a sound, 2 a 20-frame peg, 3 Paint (1 1 2),
// 4 Ink (A A . A B), 18 pixels each.

#include "support/TimelineDocumentFixture.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "Settings/SPO_SettingsMgr.h"
#include "TL_TimelineNotifications.h"
#include "TL_TimelineRuler.h"
#include "TL_TracksScroller.h"
#include "TL_TracksView.h"
#include "Timeline/TL_TimelineEntryPoints.h"

#include <QApplication>

#include <gtest/gtest.h>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

// The one application object of the test program, never destroyed: the
// pointing devices that synthetic mouse events create must not outlive it.
inline QApplication& TimelineUiTestApp()
{
    if (auto* existing = qobject_cast<QApplication*>(QApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "TimeLineUi_Tests";
    static char* argv[] = {name, nullptr};
    return *new QApplication(argc, argv);
}

// Made before the first test, whatever order the tests run in: fixtures hold
// widgets as members, which are built before their SetUp runs.
class TimelineUiTestAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TimelineUiTestApp(); }
};
inline ::testing::Environment* const kTimelineUiTestAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new TimelineUiTestAppEnvironment);

// Every notification of one name, with its sender.
class NotificationLog {
public:
    explicit NotificationLog(std::string name)
    {
        m_id = NSNotificationCenterRef::defaultCenter().addObserver(
            this, [this](const NSNotification& n) { senders.push_back(n.sender); }, name);
    }
    ~NotificationLog() { NSNotificationCenterRef::defaultCenter().removeObserver(m_id); }
    NotificationLog(const NotificationLog&) = delete;
    NotificationLog& operator=(const NotificationLog&) = delete;

    int CountFrom(const void* sender) const { return int(std::count(senders.begin(), senders.end(), sender)); }

    std::vector<const void*> senders;

private:
    NSNotificationCenterRef::ObserverId m_id = 0;
};

inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = {})
{
    const Qt::MouseButton button =
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

// A pane as the window shows it: the ruler over the tracks' scroll view.
struct TimelinePane {
    explicit TimelinePane(TL_TracksViewImpl* impl, TL_DataSource* dataSource)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ruler = new TL_TimelineRuler;
        ruler->setFixedHeight(22);
        scroller = new TL_TracksScroller;
        view = new TL_TracksView;
        scroller->SetTracksView(view);
        layout->addWidget(ruler);
        layout->addWidget(scroller);
        ruler->SetTracksView(view);
        ruler->SetImplementation(impl);
        view->SetImplementation(impl);
        window.resize(400, 200);
        window.show();
        QApplication::processEvents();
        view->SetDataSource(dataSource);
    }

    QWidget window;
    TL_TimelineRuler* ruler = nullptr;
    TL_TracksScroller* scroller = nullptr;
    TL_TracksView* view = nullptr;
};

class TimelineUiFixture : public TimelineDocumentFixture {
protected:
    void SetUp() override
    {
        TimelineUiFixture::App();
        TimelineDocumentFixture::SetUp();
        timeline = TL_Timeline_create(&window);
        TL_Timeline_setDocument(timeline, set.get(), &settings);
        impl = TL_Timeline_tracksViewImpl(timeline);
        pane = std::make_unique<TimelinePane>(impl, DataSource());
    }
    void TearDown() override
    {
        TL_TracksView::SetDragRunner(nullptr);
        pane.reset();
        TL_Timeline_setDocument(timeline, nullptr, nullptr);
        TL_Timeline_destroy(timeline);
        TimelineDocumentFixture::TearDown();
    }
    static QApplication& App() { return TimelineUiTestApp(); }
    // The views only ask whether a data source is there.
    TL_DataSource* DataSource() { return reinterpret_cast<TL_DataSource*>(&dataSourceStandIn); }
    int FrameWidth() const { return TL_TracksViewImpl_frameWidth(impl); }
    static constexpr int kRow = 18;

    SPO_SettingsMgr settings;
    TL_Timeline* timeline = nullptr;
    TL_TracksViewImpl* impl = nullptr;
    int dataSourceStandIn = 0;
    std::unique_ptr<TimelinePane> pane;
};
