// EndToEndAnswered <seconds> <window id>...: waits until the program that
// owns the windows has handled every event sent to it before this call, and
// what handling them posted. Exit status 0 once it has, 1 if it has not
// within the time, 2 without a display.
//
// It pings the window as a window manager does (_NET_WM_PING): the program
// answers from its event loop, in the order of its events, so the answer
// comes once every key and click sent earlier has been read. The second ping
// is read on a later turn of the loop, after the first turn has delivered
// those events to the widgets and run what they posted. A session script
// asks this instead of sleeping after a gesture. Every window of the program
// is pinged and the first answer counts: they share one event loop, and a
// window on its way out (a splash screen closing) may answer nothing.

#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t AnsweredAtom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether an answer to the ping stamped `stamp`, sent to every one of the
// windows, came before `deadline`.
bool AnsweredPing(xcb_connection_t* c, const std::vector<xcb_window_t>& windows, xcb_atom_t protocols,
                  xcb_atom_t ping, uint32_t stamp, Clock::time_point deadline)
{
    for (const xcb_window_t window : windows) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols;
        message.data.data32[0] = ping;
        message.data.data32[1] = stamp;
        message.data.data32[2] = window;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    }
    xcb_flush(c);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const bool answer = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && [&] {
                const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(event);
                return reply->type == protocols && reply->data.data32[0] == ping && reply->data.data32[1] == stamp &&
                       std::find(windows.begin(), windows.end(), reply->data.data32[2]) != windows.end();
            }();
            std::free(event);
            if (answer)
                return true;
        }
        if (xcb_connection_has_error(c))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        poll(&fd, 1, int(left > 0 ? left : 0));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const double seconds = std::atof(argv[1]);
    std::vector<xcb_window_t> windows;
    for (int i = 2; i < argc; ++i)
        windows.push_back(xcb_window_t(std::strtoul(argv[i], nullptr, 0)));
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c))
        return 2;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    // The answer goes to the root window, to whoever watches it or its
    // children (toolkits differ in which).
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = AnsweredAtom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = AnsweredAtom(c, "_NET_WM_PING");
    const auto deadline = Clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    bool answered = true;
    // Stamps of this call's own, so that a late answer to an earlier call's
    // ping is not taken for one of these.
    const uint32_t first = uint32_t(getpid()) << 1;
    for (uint32_t stamp = first; stamp <= first + 1 && answered; ++stamp)
        answered = AnsweredPing(c, windows, protocols, ping, stamp, deadline);
    xcb_disconnect(c);
    return answered ? 0 : 1;
}
