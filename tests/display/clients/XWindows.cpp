/*
 * Works as a separate client of the X server over its own xcb connection, finding a process's
 * windows, pinging them, asking them to close and copying their pixels. Lookups send a request and
 * block for its reply; pings and close requests go out as client messages followed by a flush. The
 * constructor must subscribe to the root window's events first, because a ping's answer arrives
 * there. When no connection could be made, connection_ stays null and the public calls give an
 * empty result or do nothing.
 */
#include "XWindows.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

// xcb hands out replies and events as malloc memory that the caller owns, so the deleter is free,
// not delete.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> Own(T* reply)
{
    return Reply<T>(reply, &std::free);
}

} // namespace

XWindows::XWindows()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for, and the
    // failed connection still needs disconnecting to release it.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // A program answers a ping by sending it back to the root window, for
    // the root's structure (Qt) or substructure listeners.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
}

XWindows::~XWindows()
{
    if (connection_ != nullptr)
        xcb_disconnect(connection_);
}

std::uint32_t XWindows::Atom(const char* name)
{
    // The 0 lets the server create a missing atom, so XCB_ATOM_NONE comes back only when the
    // request itself fails.
    auto reply = Own(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

QString XWindows::NameOf(std::uint32_t window)
{
    const std::uint32_t utf8 = Atom("UTF8_STRING");
    // The length counts 32-bit units, so at most 4096 bytes of the title are read.
    auto reply = Own(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, Atom("_NET_WM_NAME"), utf8, 0, 1024),
        nullptr));
    // A window without the property still gets a reply, with a type of none, so the type is
    // checked too.
    if (!reply || reply->type != utf8)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

QList<XWindows::Window> XWindows::ShownWindowsOf(qint64 pid)
{
    QList<Window> found;
    if (connection_ == nullptr)
        return found;
    const std::uint32_t pidAtom = Atom("_NET_WM_PID");
    // Only direct children of the root are listed, bottom of the stack first, and the result keeps
    // that order.
    auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        auto owner = Own(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr));
        // A missing property has length 0; testing for exactly 4 bytes first keeps the read of the
        // pid inside the reply.
        if (!owner || xcb_get_property_value_length(owner.get()) != 4 ||
            *static_cast<const std::uint32_t*>(xcb_get_property_value(owner.get())) != pid)
            continue;
        // A window can vanish after the tree was read; its reply is then null and it is skipped.
        auto attributes = Own(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            found.append({window, NameOf(window)});
    }
    return found;
}

bool XWindows::Answers(std::uint32_t window, std::chrono::milliseconds limit)
{
    if (connection_ == nullptr)
        return false;
    const std::uint32_t protocols = Atom("WM_PROTOCOLS");
    const std::uint32_t ping = Atom("_NET_WM_PING");
    // A new serial for each ping keeps a late answer to an earlier one from counting for this one.
    const std::uint32_t serial = ++pingSerial_;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = serial;
    message.data.data32[2] = window;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Waiting for an earlier reply may already have moved events from the socket into xcb's
        // queue, so the queue is emptied before poll waits on the socket.
        while (auto event = Own(xcb_poll_for_event(connection_))) {
            // The top bit marks events sent by another client, as a ping's answer is, and is
            // masked off before comparing.
            if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
                continue;
            const auto* reply = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            if (reply->type == protocols && reply->data.data32[0] == ping &&
                reply->data.data32[1] == serial && reply->data.data32[2] == window)
                return true;
        }
        // On a broken connection poll could return at once each time, and the loop would spin
        // until the deadline.
        if (xcb_connection_has_error(connection_) != 0)
            return false;
        pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
        // The deadline may pass while events are handled; a negative timeout would make poll wait
        // without end, hence the floor of 0.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        ::poll(&wait, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    }
    return false;
}

// Returns once the request is sent; whether the window really closes has to be checked separately.
void XWindows::AskToClose(std::uint32_t window)
{
    if (connection_ == nullptr)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

QImage XWindows::Picture(std::uint32_t window)
{
    if (connection_ == nullptr)
        return {};
    auto geometry =
        Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!geometry)
        return {};
    auto image =
        Own(xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              geometry->width, geometry->height, ~0U),
                                nullptr));
    // The 24-bit visual of the display's only screen, four bytes a pixel.
    const int bytes = geometry->width * geometry->height * 4;
    // A 100 x 50 window must give exactly 20000 bytes; another depth or row layout yields a null
    // image.
    if (!image || image->depth != 24 || xcb_get_image_data_length(image.get()) != bytes)
        return {};
    // This QImage only borrows the reply's memory, which is freed on return, so the copy is what
    // makes the result valid.
    return QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height,
                  QImage::Format_RGB32)
        .copy();
}
