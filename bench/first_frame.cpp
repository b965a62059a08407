// How soon a video's first picture shows in the program's window, beside
// mpv's whole start on the same file in a window of its own as the
// yardstick. The aim: the first picture no later than mpv's.
//
// Everything runs on an X server and a sound server of the benchmark's own
// (Xvfb without a window manager; a sound server started for each run,
// whose output plays what it gets at the rate it plays, from the run's
// start or, with --output-late=ms, that long after it, as a device slow to
// start). Two videos with sound are made with ffmpeg, five seconds
// of colour bars each: H.264 in a MOV at 1280x960 and MPEG-1 at 352x288,
// each alone in a folder. The program runs from a copy of its folder made
// once per video, its Find tab showing the video's folder. The runs share
// one home, as a user's starts do, and a first run of each, not counted,
// leaves in the home and the program folder what later starts find. A new
// user's first start is timed on its own: each such run in a fresh home,
// from the program folder started before. Each program runs in a session of
// its own, ended whole after its run, before a fresh home is removed. A
// picture counts as shown once the window's picture on the X server holds
// the bars in their order; the motion begins when the window's picture next
// changes where it stands (a picture moved, or a window resized, as the
// layout settles is not motion); the sound begins with the first sample the output plays (the
// clips' tone starts with them).
//
// Timed, in rounds that take each in turn:
// - the program started with the video on its command line, from the
//   process's start (also when its window first shows);
// - mpv started with the video, from the process's start, drawing in its
//   own window through its x11 output: on Xvfb its default output first
//   tries the GPU outputs, which refuse the software renderer, for most of
//   a second before it settles on SDL; x11 is its quickest here;
// - the video double-clicked in the program's Find tab once the window has
//   settled (half a second with little work), xdotool having moved the
//   pointer onto it, from the second press itself, sent through the X
//   server's test extension;
// - a new user's first start: the program started with the video, and mpv,
//   each in a fresh home.
// While the program runs, another X client pings its window as a window
// manager does; the longest wait for an answer is the window's longest
// stall. Beside the first picture, when the motion and the sound begin, and
// how far the motion came before the sound (the second picture is due 40 ms
// after the first sound). The medians and worst cases are printed with the
// load average;
// with --load, stress-ng loads the machine as a build does while the runs
// go on. Nothing is asserted.
//
//   build/bench/first_frame [--runs=N] [--display=:28] [--load] [--output-late=ms]
//
// Needs Xvfb, xdotool, ffmpeg, pulseaudio and mpv.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

#include "LateSoundOutput.h"
#include "ProgramSessions.h"
#include "RunFigures.h"
#include "XPointer.h"
#include "XServer.h"
#include "XWindows.h"

namespace {

struct Run
{
    double FrameMs = 0;
    double MotionMs = NAN; // none seen while the run was watched
    double SoundMs = NAN;
    double WindowMs = 0; // when the window first showed, for a start
    double StallMs = 0;  // mpv's window is not pinged
};

struct Figures
{
    std::vector<double> Frame;
    std::vector<double> Motion;
    std::vector<double> Sound;
    std::vector<double> MotionAhead; // how long the motion came before the sound
    std::vector<double> Window;
    std::vector<double> Stall;
    int Failed = 0;

    void Add(const std::optional<Run>& run)
    {
        if (!run) {
            ++Failed;
            return;
        }
        Frame.push_back(run->FrameMs);
        if (!std::isnan(run->MotionMs))
            Motion.push_back(run->MotionMs);
        if (!std::isnan(run->SoundMs))
            Sound.push_back(run->SoundMs);
        if (!std::isnan(run->MotionMs) && !std::isnan(run->SoundMs))
            MotionAhead.push_back(run->SoundMs - run->MotionMs);
        Window.push_back(run->WindowMs);
        Stall.push_back(run->StallMs);
    }
};

struct Clip
{
    const char* Name;
    QStringList Encode; // ffmpeg's arguments between the sources and the file
    const char* File;
    QString Path = {};
    QString Program = {};
};

// The bars of the test picture, left to right: red, green, yellow, blue,
// magenta, cyan; -1 for any other colour.
int BarOf(QRgb pixel)
{
    const auto on = [](int channel) { return channel > 170 ? 1 : channel < 80 ? 0 : -1; };
    const int r = on(qRed(pixel));
    const int g = on(qGreen(pixel));
    const int b = on(qBlue(pixel));
    if (r < 0 || g < 0 || b < 0)
        return -1;
    static const int kBars[8] = {-1, 3, 1, 5, 0, 4, 2, -1}; // indexed by r g b bits
    return kBars[r * 4 + g * 2 + b];
}

// Every 16th row of a window's picture on the X server, fetched in one go
// as a window manager's pager might: a look costs the server a few hundred
// kilobytes, not the whole window's, so it slows neither program it looks
// at.
class WindowRows
{
public:
    WindowRows() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~WindowRows() { xcb_disconnect(connection_); }
    WindowRows(const WindowRows&) = delete;
    WindowRows& operator=(const WindowRows&) = delete;

    // The rows one under another, of the part of the window on the screen
    // (the server shows no more); null when they cannot be read.
    QImage Rows(std::uint32_t window)
    {
        constexpr int kStep = 16;
        auto* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!geometry)
            return {};
        const xcb_window_t root = geometry->root;
        QRect shown(0, 0, geometry->width, geometry->height);
        std::free(geometry);
        auto* at = xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root, 0, 0), nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        if (!at || !screen) {
            std::free(at);
            return {};
        }
        shown &= QRect(-at->dst_x, -at->dst_y, screen->width_in_pixels, screen->height_in_pixels);
        std::free(at);
        std::vector<xcb_get_image_cookie_t> asked;
        for (int y = shown.top() + kStep / 2; y <= shown.bottom(); y += kStep)
            asked.push_back(xcb_get_image(
                connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(shown.left()),
                static_cast<int16_t>(y), static_cast<uint16_t>(shown.width()), 1, ~0U));
        const int width = shown.width();
        QImage rows(width, static_cast<int>(asked.size()), QImage::Format_RGB32);
        bool whole = !asked.empty();
        for (int row = 0; row < static_cast<int>(asked.size()); ++row) {
            auto* image =
                xcb_get_image_reply(connection_, asked[static_cast<size_t>(row)], nullptr);
            // The 24-bit visual of the display's only screen, four bytes a
            // pixel.
            if (image && image->depth == 24 && xcb_get_image_data_length(image) == width * 4)
                std::memcpy(rows.scanLine(row), xcb_get_image_data(image),
                            static_cast<size_t>(width) * 4);
            else
                whole = false;
            std::free(image);
        }
        return whole ? rows : QImage();
    }

private:
    xcb_connection_t* connection_;
};

// Whether rows show the test picture: on some of them, the first four bars
// follow each other, each wide as no icon is.
bool ShowsFrame(const QImage& rows)
{
    constexpr int kWidest = 24;
    int showing = 0;
    for (int y = 0; y < rows.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
        int bar = -1;
        int run = 0;
        int next = 0; // the bar the row waits for
        for (int x = 0; x <= rows.width(); ++x) {
            const int here = x < rows.width() ? BarOf(line[x]) : -2;
            if (here == bar) {
                ++run;
                continue;
            }
            if (bar >= 0 && run >= kWidest)
                next = bar == next ? next + 1 : bar == 0 ? 1 : 0;
            if (next >= 4)
                break;
            bar = here;
            run = 1;
        }
        if (next >= 4 && ++showing >= 3)
            return true;
    }
    return false;
}

// Whether the test picture in one look at the window has changed in the
// next: pixels inside its bars, not the window's other parts nor the bars'
// edges (which a picture fitted again smoothly changes), differ by more
// than a stray pixel.
bool Differ(const QImage& one, const QImage& other)
{
    if (one.size() != other.size())
        return true;
    int differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(one.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = 3; x + 3 < one.width(); ++x) {
            const int bar = BarOf(a[x]);
            if (bar >= 0 && BarOf(a[x - 3]) == bar && BarOf(a[x + 3]) == bar &&
                std::abs(qGray(a[x]) - qGray(b[x])) > 32 && ++differing >= 6)
                return true;
        }
    }
    return false;
}

// Where the test picture stands in the window: the first and last column of
// its bars' pixels on the rows that show any. A picture fitted again, as
// the window's layout settles, moves it; its motion does not.
QRect PictureSpot(const QImage& rows)
{
    QRect spot;
    for (int y = 0; y < rows.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
        int left = -1;
        int right = -1;
        for (int x = 0; x < rows.width(); ++x) {
            if (BarOf(line[x]) >= 0) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        if (left >= 0)
            spot |= QRect(left, y, right - left + 1, 1);
    }
    return spot;
}

// A run's sound output, begun late or at once, and when it played its
// first sound on the run's clock.
struct RunOutput
{
    LateSoundOutput Output;
    int LateMs = 0;
    LateSoundOutput::Clock::time_point Start;

    void Tick(const QElapsedTimer& clock)
    {
        if (clock.elapsed() >= LateMs)
            Output.Begin();
    }
    double SoundMs() const
    {
        const auto sound = Output.FirstSound();
        return sound ? std::chrono::duration<double, std::milli>(*sound - Start).count() : NAN;
    }
};

// Waits for the window to show the test picture, looking every few
// milliseconds, and then for its picture to change: the times on clock just
// before the looks that saw each, or nothing for the first picture.
std::optional<double> FirstFrame(std::uint32_t window, const QElapsedTimer& clock,
                                 const QProcess& process, RunOutput& output, double& motionMs)
{
    WindowRows look;
    std::optional<double> seen;
    QImage first;
    WaitFor(
        [&] {
            output.Tick(clock);
            const double before = clock.nsecsElapsed() / 1e6;
            QImage rows = look.Rows(window);
            if (ShowsFrame(rows)) {
                seen = before;
                first = std::move(rows);
            } else {
                QThread::msleep(3);
            }
            return seen || process.state() == QProcess::NotRunning;
        },
        kSessionLimitMs);
    if (!seen)
        return seen;
    WaitFor(
        [&] {
            output.Tick(clock);
            const double before = clock.nsecsElapsed() / 1e6;
            QImage rows = look.Rows(window);
            if (rows.size() != first.size() || PictureSpot(rows) != PictureSpot(first))
                first = std::move(rows); // moved, not moving: the next change counts
            else if (Differ(first, rows))
                motionMs = before;
            else
                QThread::msleep(1);
            return !std::isnan(motionMs) || process.state() == QProcess::NotRunning;
        },
        kSessionLimitMs);
    // The sound, where the output began after the motion.
    WaitFor(
        [&] {
            output.Tick(clock);
            return !std::isnan(output.SoundMs()) || process.state() == QProcess::NotRunning;
        },
        5000);
    return seen;
}

// A program started with the file at home: process start to the first
// picture; for the program also its window's showing and its longest stall
// from then to the picture.
std::optional<Run> StartWithFileOnce(const QString& program, const QStringList& arguments,
                                     const QString& title, bool ping, const QString& home,
                                     const QString& display, XWindows& windows, int outputLateMs)
{
    RunOutput output{{}, outputLateMs, {}};
    if (!output.Output.Start())
        return std::nullopt;
    ProcessSession session;
    QProcess& process = session.Process();
    SessionEnvironment(process, home, display);
    QElapsedTimer clock;
    clock.start();
    output.Start = LateSoundOutput::Clock::now();
    output.Tick(clock); // an output not late begins with the start
    if (!session.Start(program, arguments))
        return std::nullopt;
    const std::uint32_t window = ShownWindowOf(process, windows, title);
    Run run;
    run.WindowMs = clock.nsecsElapsed() / 1e6;
    std::optional<StallWatch> watch;
    if (window != 0 && ping)
        watch.emplace(window);
    const std::optional<double> frame =
        window != 0 ? FirstFrame(window, clock, process, output, run.MotionMs) : std::nullopt;
    if (watch)
        run.StallMs = watch->Stop();
    run.SoundMs = output.SoundMs();
    KillSession(session);
    if (!frame)
        return std::nullopt;
    run.FrameMs = *frame;
    return run;
}

// One session as a user has it, at home: the program started, its Find tab
// showing the video's folder, the video double-clicked once the window
// settled.
std::optional<Run> DoubleClickOnce(const QString& program, const QString& home,
                                   const QString& display, XWindows& windows, int& unsettled,
                                   int outputLateMs)
{
    RunOutput output{{}, outputLateMs, {}};
    if (!output.Output.Start())
        return std::nullopt;
    ProcessSession session;
    QProcess& process = session.Process();
    SessionEnvironment(process, home, display);
    if (!session.Start(program, {}))
        return std::nullopt;
    const std::optional<ShownFile> file = SettledShowingFile(process, windows, unsettled);
    XPointer pointer(display);
    if (!file || !MovePointer(display, file->Window, file->Spot) || !pointer.Press(1) ||
        !pointer.Release(1)) {
        KillSession(session);
        return std::nullopt;
    }
    StallWatch watch(file->Window);
    QThread::msleep(40);
    // The second press makes the double-click: the clock starts as it is
    // sent, and the server has it when Press returns.
    QElapsedTimer clock;
    clock.start();
    output.Start = LateSoundOutput::Clock::now();
    output.Tick(clock);
    const bool clicked = pointer.Press(1) && pointer.Release(1);
    Run run;
    const std::optional<double> frame =
        clicked ? FirstFrame(file->Window, clock, process, output, run.MotionMs) : std::nullopt;
    run.StallMs = watch.Stop();
    run.SoundMs = output.SoundMs();
    KillSession(session);
    if (!frame)
        return std::nullopt;
    run.FrameMs = *frame;
    return run;
}

bool MakeClip(const Clip& clip)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                             QStringLiteral("-i"), QStringLiteral("sine=frequency=440")} +
                     clip.Encode +
                     QStringList{QStringLiteral("-t"), QStringLiteral("5"), clip.Path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

void Print(const char* what, const std::vector<double>& values)
{
    std::printf("%s %.0f / %.0f", what, Median(values), Worst(values));
}

// When the motion and the sound began, and how far the motion came first.
void PrintStart(const Figures& figures)
{
    std::printf("\n   ");
    Print(" motion begins", figures.Motion);
    Print("; sound begins", figures.Sound);
    Print("; motion before the sound", figures.MotionAhead);
    std::printf(" (of %zu runs with both)\n", figures.MotionAhead.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int runs = Option(arguments, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    const QString display = Option(arguments, QStringLiteral("--display"), QStringLiteral(":28"));
    const bool load = arguments.contains(QStringLiteral("--load"));
    const int outputLate =
        Option(arguments, QStringLiteral("--output-late"), QStringLiteral("0")).toInt();

    QTemporaryDir work;
    const auto bars = [](const char* size, const char* rate) {
        return QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                           QStringLiteral("testsrc2=size=%1:rate=%2")
                               .arg(QLatin1String(size), QLatin1String(rate))};
    };
    std::vector<Clip> clips = {
        {"H.264 MOV 1280x960",
         bars("1280x960", "25") + QStringList{QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                              QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                              QStringLiteral("-c:a"), QStringLiteral("aac")},
         "bars.mov"},
        {"MPEG-1 352x288",
         bars("352x288", "25") + QStringList{QStringLiteral("-c:v"), QStringLiteral("mpeg1video"),
                                             QStringLiteral("-q:v"), QStringLiteral("4"),
                                             QStringLiteral("-c:a"), QStringLiteral("mp2"),
                                             QStringLiteral("-f"), QStringLiteral("mpeg")},
         "bars.mpg"},
    };
    for (Clip& clip : clips) {
        const QString folder = work.filePath(QString::fromLatin1(clip.File).section('.', 1));
        const QString programFolder = folder + QStringLiteral("-program");
        clip.Path = QDir(folder).filePath(QString::fromLatin1(clip.File));
        clip.Program = QDir(programFolder).filePath(QStringLiteral("tolvanex"));
        if (!QDir().mkpath(folder) || !MakeClip(clip) ||
            !ProgramShowingFolder(programFolder, folder)) {
            std::fprintf(stderr, "the video %s or the program folder could not be written\n",
                         clip.File);
            return 1;
        }
    }

    QProcess xserver;
    if (!StartXServer(xserver, display))
        return 1;
    qputenv("DISPLAY", display.toLatin1());
    if (!LateSoundOutput().Start()) {
        std::fprintf(stderr, "the sound server did not start\n");
        return 1;
    }
    XWindows windows;
    if (!XPointer(display).Connected()) {
        std::fprintf(stderr, "the X server has no test extension\n");
        return 1;
    }

    std::optional<MachineLoad> stress;
    if (load)
        stress.emplace(600);
    const QString loadBefore = LoadAverage();
    const auto mpv = [](const Clip& clip) {
        return QStringList{QStringLiteral("--no-config"), QStringLiteral("--ao=pulse"),
                           QStringLiteral("--vo=x11"), clip.Path};
    };
    // One home for the runs, as a user's; fresh ones for a new user's first
    // start.
    const QString home = work.filePath(QStringLiteral("home"));
    const QString homes = work.filePath(QStringLiteral("home-XXXXXX"));
    if (!QDir().mkpath(home))
        return 1;
    // One run of each first, so that all start from a warm file cache and
    // the home and the program's folders hold what a first run leaves there.
    int unsettled = 0;
    for (const Clip& clip : clips) {
        DoubleClickOnce(clip.Program, home, display, windows, unsettled, outputLate);
        StartWithFileOnce(QStringLiteral("mpv"), mpv(clip), QString(), false, home, display,
                          windows, outputLate);
        StartWithFileOnce(clip.Program, {clip.Path}, kProgramTitle, true, home, display, windows,
                          outputLate);
    }
    unsettled = 0;
    struct ClipFigures
    {
        Figures Clicked, Mpv, Started, NewMpv, NewStarted;
    };
    std::vector<ClipFigures> figures(clips.size());
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        for (size_t c = 0; c < clips.size(); ++c) {
            const Clip& clip = clips[c];
            figures[c].Clicked.Add(
                DoubleClickOnce(clip.Program, home, display, windows, unsettled, outputLate));
            figures[c].Mpv.Add(StartWithFileOnce(QStringLiteral("mpv"), mpv(clip), QString(), false,
                                                 home, display, windows, outputLate));
            figures[c].Started.Add(StartWithFileOnce(clip.Program, {clip.Path}, kProgramTitle, true,
                                                     home, display, windows, outputLate));
            figures[c].NewMpv.Add(InFreshHome(homes, [&](const QString& fresh) {
                return StartWithFileOnce(QStringLiteral("mpv"), mpv(clip), QString(), false, fresh,
                                         display, windows, outputLate);
            }));
            figures[c].NewStarted.Add(InFreshHome(homes, [&](const QString& fresh) {
                return StartWithFileOnce(clip.Program, {clip.Path}, kProgramTitle, true, fresh,
                                         display, windows, outputLate);
            }));
        }
    }
    const QString loadAfter = LoadAverage();
    stress.reset();
    xserver.terminate();
    xserver.waitForFinished();

    for (const ClipFigures& clip : figures)
        failed += clip.Clicked.Failed + clip.Mpv.Failed + clip.Started.Failed + clip.NewMpv.Failed +
                  clip.NewStarted.Failed;
    std::printf("load average %s before, %s after%s; %d runs of each, %d failed; the sound "
                "output begins %d ms after each start\n",
                qPrintable(loadBefore), qPrintable(loadAfter), load ? " (stress-ng)" : "", runs,
                failed, outputLate);
    std::printf("aim: the first picture no later than mpv's; times median / worst (ms)\n");
    for (size_t c = 0; c < clips.size(); ++c) {
        const ClipFigures& clip = figures[c];
        std::printf("%s, one home across runs:\n", clips[c].Name);
        Print("  mpv, start to first picture", clip.Mpv.Frame);
        PrintStart(clip.Mpv);
        Print("  program started with the file, start to first picture", clip.Started.Frame);
        Print("; window shown", clip.Started.Window);
        Print("; longest ping wait from then", clip.Started.Stall);
        PrintStart(clip.Started);
        Print("  double-click in the Find tab to first picture", clip.Clicked.Frame);
        Print("; longest ping wait", clip.Clicked.Stall);
        PrintStart(clip.Clicked);
        std::printf("%s, a new user's first start (a fresh home each run):\n", clips[c].Name);
        Print("  mpv, start to first picture", clip.NewMpv.Frame);
        PrintStart(clip.NewMpv);
        Print("  program started with the file, start to first picture", clip.NewStarted.Frame);
        Print("; window shown", clip.NewStarted.Window);
        Print("; longest ping wait from then", clip.NewStarted.Stall);
        PrintStart(clip.NewStarted);
    }
    if (unsettled > 0)
        std::printf("%d runs clicked before the program settled (still busy after 20 s)\n",
                    unsettled);
    return failed == 0 ? 0 : 1;
}
