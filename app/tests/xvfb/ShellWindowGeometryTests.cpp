// Stored window states on real X11 windows (run under xvfb-run on the xcb
// platform): a window comes back exactly where and as large as it was, on
// a bare X server and under a window manager (openbox) that frames it. What
// the windows look like is read from the X server itself, on a connection of
// the test's own.
#include "Shell/ClassRegistry.h"
#include "Shell/KivoWindowController.h"
#include "Shell/ShellClasses.h"
#include "Shell/WindowStates.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "ScratchFolder.h"
#include "NSWrappers/qt/tests/support/PlatformSkips.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

// Rectangles in the failure messages (found by argument-dependent lookup
// next to QRect).
static std::ostream& operator<<(std::ostream& out, const QRect& r)
{
    return out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

// Generous: the programs run eight at a time on a loaded machine.
constexpr int kPatienceMs = 20000;

// Lets Qt work until the condition holds; false when the patience ran out.
bool WaitUntil(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(kPatienceMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

class GeometryTestWindow : public QMainWindow {};

// What the X server shows of one top-level window.
struct ServerView {
    bool viewable = false;
    QRect client;
    // The frame's thickness as the window manager announces it; none on a
    // bare server or before the window manager has framed the window.
    std::optional<QMargins> extents;

    QRect frame() const { return extents ? client.marginsAdded(*extents) : client; }
};

class XServer {
public:
    XServer() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection) == 0)
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~XServer() { xcb_disconnect(m_connection); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool connected() const { return m_root != 0; }

    // A window manager has announced itself the way EWMH asks: the root names
    // a window that names itself.
    bool windowManagerRunning()
    {
        const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
        const std::optional<xcb_window_t> named = windowProperty(m_root, check);
        return named && windowProperty(*named, check) == named;
    }

    // The window manager frames a window of its own that the test maps: it
    // has finished starting. Openbox announces itself before it listens, and
    // a window mapped in between is never framed, so the probe asks again
    // now and then.
    bool windowManagerFramesWindows()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t probe = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, probe, m_root, 10, 10, 40, 30, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        int polls = 0;
        const bool framed = WaitUntil([&] {
            if (polls++ % 20 == 0) {
                xcb_map_window(m_connection, probe);
                xcb_flush(m_connection);
            }
            return view(probe).extents.has_value();
        });
        xcb_destroy_window(m_connection, probe);
        xcb_flush(m_connection);
        return framed;
    }

    ServerView view(xcb_window_t window)
    {
        ServerView view;
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        if (attributes)
            view.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        if (geometry && origin)
            view.client = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        xcb_get_property_reply_t* extents = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
        if (extents && extents->format == 32 && xcb_get_property_value_length(extents) == 16) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(extents));
            // left, right, top, bottom
            view.extents = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        std::free(extents);
        return view;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    std::optional<xcb_window_t> windowProperty(xcb_window_t window, xcb_atom_t property)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
        std::optional<xcb_window_t> named;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return named;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

// The stored form of a frame: y counted upwards from the bottom of the display.
std::string StoredFrame(const QRect& r)
{
    int width = 0;
    int height = 0;
    MainDisplaySize(width, height);
    char text[200];
    std::snprintf(text, sizeof text, "%f:%f:%f:%f", double(r.x()), double(height - (r.y() + r.height())),
                  double(r.width()), double(r.height()));
    return text;
}

class WindowGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUENLO_SKIP_WITHOUT_X_SERVER();
        ShellClasses_register();
        ClassRegistry_add<GeometryTestWindow>("GeometryTestWindow");
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_scratch / "defaults.plist");
        ASSERT_TRUE(m_server.connected());
    }

    void TearDown() override
    {
        if (m_windowManager) {
            m_windowManager->terminate();
            if (!m_windowManager->waitForFinished(kPatienceMs))
                m_windowManager->kill();
            m_windowManager->waitForFinished(kPatienceMs);
        }
    }

    void startWindowManager()
    {
        ASSERT_FALSE(m_server.windowManagerRunning());
        m_windowManager = std::make_unique<QProcess>();
        m_windowManager->setProcessChannelMode(QProcess::ForwardedChannels);
        m_windowManager->start("openbox", {"--sm-disable"});
        ASSERT_TRUE(m_windowManager->waitForStarted(kPatienceMs)) << "openbox did not start";
        ASSERT_TRUE(WaitUntil([this] { return m_server.windowManagerRunning(); })) << "openbox took no charge";
        ASSERT_TRUE(m_server.windowManagerFramesWindows()) << "openbox frames no window";
    }

    bool framed() const { return m_windowManager != nullptr; }

    std::unique_ptr<KivoWindowController> makeController()
    {
        auto controller = std::make_unique<KivoWindowController>();
        const PlistValue::Dictionary entry{{"nib_name", "GeometryTestWindow"},
                                           {"internal_name", "GeometryTestWindow"},
                                           {"modes", PlistValue::Array{PlistValue("DrawingMode")}},
                                           {"has_storable_state", "YES"}};
        EXPECT_TRUE(controller->initWithDictionary(PlistValue(entry)));
        return controller;
    }

    // The window shown, framed when a window manager runs, and Qt and the
    // server agreed on where it stands.
    ServerView settled(QWidget* window, const std::function<bool(const ServerView&)>& wanted)
    {
        ServerView view;
        const bool reached = WaitUntil([&] {
            view = m_server.view(window->winId());
            return view.viewable && view.extents.has_value() == framed() && wanted(view)
                && window->geometry() == view.client && window->frameGeometry() == view.frame();
        });
        EXPECT_TRUE(reached) << "client " << view.client << ", frame " << view.frame() << "; Qt's client "
                             << window->geometry() << ", Qt's frame " << window->frameGeometry();
        return view;
    }

    ServerView settledAt(QWidget* window, const QRect& client, const QRect& frame)
    {
        return settled(window, [&](const ServerView& v) { return v.client == client && v.frame() == frame; });
    }

    static PlistValue::Dictionary stateOf(KivoWindowController& controller)
    {
        PlistValue::Dictionary state;
        controller.populateNamedState(state);
        return state;
    }

    // Open, move and resize, store, close; restore into a new window three
    // times, each storing again for the next; hide and show it as a mode
    // switch does; and restore a frame stored without its client area (older
    // settings, the layouts shipped with the program).
    void roundTrips()
    {
        const QRect client(130, 140, 420, 260);
        QRect frame;
        PlistValue::Dictionary state;
        {
            std::unique_ptr<KivoWindowController> first = makeController();
            first->showWindow(nullptr);
            settled(first->window(), [](const ServerView&) { return true; });
            first->window()->setGeometry(client);
            const ServerView view = settled(first->window(), [&](const ServerView& v) { return v.client == client; });
            ASSERT_EQ(view.client, client);
            frame = view.frame();
            state = stateOf(*first);
        }
        EXPECT_EQ(*state["frame"].AsString(), StoredFrame(frame));
        EXPECT_EQ(*state["visible"].AsString(), "YES");

        std::unique_ptr<KivoWindowController> controller;
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            controller = makeController();
            controller->adoptNamedState(state);
            const ServerView view = settledAt(controller->window(), client, frame);
            ASSERT_EQ(view.client, client);
            ASSERT_EQ(view.frame(), frame);
            state = stateOf(*controller);
            ASSERT_EQ(*state["frame"].AsString(), StoredFrame(frame));
        }

        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("mode switch " + std::to_string(round));
            state = stateOf(*controller);
            controller->orderOut(nullptr);
            ASSERT_TRUE(WaitUntil([&] { return !m_server.view(controller->window()->winId()).viewable; }));
            controller->adoptNamedState(state);
            const ServerView view = settledAt(controller->window(), client, frame);
            ASSERT_EQ(view.client, client);
            ASSERT_EQ(view.frame(), frame);
        }

        // A frame alone, on a window shown and framed, then on a new one that
        // is placed before the window manager has framed it.
        const QRect other(300, 200, 350, 240);
        const QMargins thickness(client.left() - frame.left(), client.top() - frame.top(),
                                 frame.right() - client.right(), frame.bottom() - client.bottom());
        controller->adoptNamedState({{"frame", StoredFrame(other)}});
        EXPECT_EQ(settledAt(controller->window(), other.marginsRemoved(thickness), other).frame(), other);
        controller.reset();
        controller = makeController();
        controller->adoptNamedState({{"frame", StoredFrame(frame)}, {"visible", "YES"}});
        const ServerView view = settledAt(controller->window(), client, frame);
        EXPECT_EQ(view.client, client);
        EXPECT_EQ(view.frame(), frame);
        EXPECT_EQ(*stateOf(*controller)["frame"].AsString(), StoredFrame(frame));
    }

    XServer m_server;

private:
    ScratchFolder m_scratch;
    std::unique_ptr<QProcess> m_windowManager;
};

TEST_F(WindowGeometry, StatesRestoreExactlyOnABareServer)
{
    ASSERT_FALSE(m_server.windowManagerRunning());
    roundTrips();
}

TEST_F(WindowGeometry, StatesRestoreExactlyUnderAWindowManager)
{
    startWindowManager();
    roundTrips();
}

// A window that cannot be as narrow as the frame it is given (the colour
// window's controls need more) still stands with its frame's corner where
// the frame asked, its title bar on screen: placed before the window manager
// framed it, it grew to its minimum width on showing.
TEST_F(WindowGeometry, AWindowWiderThanItsFrameKeepsTheFramesCorner)
{
    startWindowManager();
    std::unique_ptr<KivoWindowController> controller = makeController();
    // The limit comes from the window's contents, through its layout, which
    // applies it only when the window is first shown.
    auto* contents = new QWidget;
    contents->setMinimumWidth(500);
    static_cast<QMainWindow*>(controller->window())->setCentralWidget(contents);
    const QRect asked(300, 200, 350, 240);
    controller->adoptNamedState({{"frame", StoredFrame(asked)}, {"visible", "YES"}});
    const ServerView view = settled(controller->window(), [&](const ServerView& v) {
        return v.frame().topLeft() == asked.topLeft() && v.client.top() > asked.top();
    });
    EXPECT_EQ(view.frame().topLeft(), asked.topLeft());
    EXPECT_GT(view.client.top(), asked.top()) << "the title bar lies above the frame asked for";
    EXPECT_GE(view.client.width(), 500);
}

} // namespace
