#pragma once

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

// Presses and releases pointer buttons through the X server's test
// extension, as xdotool does without a window, but from a connection of the
// benchmark's own: each call returns once the server has taken the event,
// so a clock started just before a press starts with it. (xdotool's click
// sleeps its delay after the last click as well, so a clock started when
// xdotool ends starts that late.) The event goes where the pointer is.
class XPointer
{
public:
    explicit XPointer(const QString& display)
        : connection_(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection_, Extension());
        usable_ = test != nullptr && test->present;
    }
    ~XPointer() { xcb_disconnect(connection_); }
    XPointer(const XPointer&) = delete;
    XPointer& operator=(const XPointer&) = delete;

    bool Connected() const { return usable_; }

    // True once the server has taken the press (or release) of button.
    bool Press(int button) { return Send(XCB_BUTTON_PRESS, button); }
    bool Release(int button) { return Send(XCB_BUTTON_RELEASE, button); }

private:
    static xcb_extension_t* Extension()
    {
        static xcb_extension_t test = {"XTEST", 0};
        return &test;
    }

    // The extension's FakeInput request, as its protocol lays it out.
    struct FakeInput
    {
        std::uint8_t Major = 0; // these four bytes are filled in by xcb
        std::uint8_t Minor = 0;
        std::uint16_t Length = 0;
        std::uint8_t Type = 0;
        std::uint8_t Detail = 0;
        std::uint8_t Pad0[2] = {};
        std::uint32_t Time = XCB_CURRENT_TIME;
        std::uint32_t Root = XCB_NONE;
        std::uint8_t Pad1[8] = {};
        std::int16_t RootX = 0;
        std::int16_t RootY = 0;
        std::uint8_t Pad2[7] = {};
        std::uint8_t DeviceId = 0;
    };
    static_assert(sizeof(FakeInput) == 36);

    bool Send(std::uint8_t type, int button)
    {
        if (!usable_)
            return false;
        FakeInput input;
        input.Type = type;
        input.Detail = static_cast<std::uint8_t>(button);
        xcb_protocol_request_t request = {};
        request.count = 1;
        request.ext = Extension();
        request.opcode = 2; // FakeInput
        request.isvoid = 1;
        iovec parts[3] = {}; // xcb uses the two before the request
        parts[2].iov_base = &input;
        parts[2].iov_len = sizeof input;
        const xcb_void_cookie_t cookie = {
            xcb_send_request(connection_, XCB_REQUEST_CHECKED, parts + 2, &request)};
        // Sends the request and waits for the server to have handled it.
        xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
        const bool taken = cookie.sequence != 0 && error == nullptr;
        std::free(error);
        return taken;
    }

    xcb_connection_t* connection_ = nullptr;
    bool usable_ = false;
};
