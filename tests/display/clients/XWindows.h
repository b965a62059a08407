#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <chrono>
#include <cstdint>

struct xcb_connection_t;

// A second client of the X display, for the test to see and work another
// program's windows as a window manager would: which top-level windows a
// process has, whether it still answers, and asking it to close.
class XWindows
{
public:
    XWindows();
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool Connected() const { return connection_ != nullptr; }

    struct Window
    {
        std::uint32_t Id = 0;
        QString Name;
    };
    // The shown top-level windows of the process, in stacking order.
    QList<Window> ShownWindowsOf(qint64 pid);

    // Sends the window a ping, as window managers do to find programs that
    // hang; true when its answer comes within limit.
    bool Answers(std::uint32_t window, std::chrono::milliseconds limit);

    // Asks the window to close, as its close box does.
    void AskToClose(std::uint32_t window);

    // What the window shows now, as on the screen; null when it cannot be
    // read.
    QImage Picture(std::uint32_t window);

private:
    std::uint32_t Atom(const char* name);
    QString NameOf(std::uint32_t window);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t pingSerial_ = 1;
};
