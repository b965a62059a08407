// Memory over a long show: 1,000 slides cycling through 20 generated
// 2400x1600 JPEG photos at 1920x1080, with a transition and the default
// paint effect, run by the real runner and threaded decoder on a clock the
// benchmark moves (so the show takes as long as the decoding). Prints the
// resident memory every 100 slides; it should stay flat, as only the
// current and the next slide are held.
//
//   build-bench/bench/slideshow_memory [--slides=N]

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

#include "slideshow/SlideShowRunner.h"

namespace {

// Resident memory in MiB, from /proc.
double ResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

class NoMusic final : public SlideMusicPlayer
{
public:
    std::optional<AppError> Play(const QString&) override { return std::nullopt; }
    void Pause() override {}
    void Resume() override {}
    void Stop() override {}
    bool IsPlaying() const override { return false; }
    bool IsStopped() const override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int slides = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--slides=", 9) == 0)
            slides = std::atoi(argv[i] + 9);
    }

    QTemporaryDir dir;
    QStringList pictures;
    for (int i = 0; i < 20; ++i) {
        QImage photo(2400, 1600, QImage::Format_RGB32);
        QPainter painter(&photo);
        QLinearGradient gradient(0, 0, 2400, 1600);
        gradient.setColorAt(0, QColor::fromHsv(i * 18, 200, 220));
        gradient.setColorAt(1, QColor::fromHsv((i * 18 + 120) % 360, 200, 90));
        painter.fillRect(photo.rect(), gradient);
        painter.end();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("photo%1.jpg").arg(i));
        photo.save(path, "JPG", 85);
        pictures << path;
    }

    RunnerShow show;
    show.Settings.TransitionEffect = 2005;
    show.Settings.TransitionStyleCode = 4000;
    show.Settings.PaintEffect = 13001;
    show.Settings.SlideSeconds = 1;
    for (int i = 0; i < slides; ++i)
        show.Slides << pictures.at(i % pictures.size());

    const QSize screen(1920, 1080);
    const std::unique_ptr<SlideDecoder> decoder =
        MakeThreadedSlideDecoder(BuildEffectPlan(show.Settings), screen);
    NoMusic music;
    qint64 now = 0;
    SlideShowRunner::Parts parts;
    parts.Decoder = decoder.get();
    parts.Music = &music;
    parts.Clock = [&now] { return now; };
    parts.Screen = screen;
    SlideShowRunner runner(show, parts);

    QElapsedTimer elapsed;
    elapsed.start();
    std::printf("before the show: %.1f MiB\n", ResidentMiB());
    runner.Start();
    int reported = -1;
    while (runner.CurrentPhase() != SlideShowRunner::Phase::Finished) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (runner.CurrentPhase() == SlideShowRunner::Phase::Loading)
            continue;
        now += 250; // a few frames of each effect, then the hold
        runner.Tick();
        if (runner.SlideIndex() % 100 == 0 && runner.SlideIndex() != reported) {
            reported = runner.SlideIndex();
            std::printf("slide %4d: %.1f MiB\n", reported, ResidentMiB());
        }
    }
    std::printf("after %d slides (%.1f s): %.1f MiB\n", slides, elapsed.elapsed() / 1000.0,
                ResidentMiB());
    return 0;
}
