// Steps held down over large photos, the program beside Eye of GNOME: each
// run starts the program file (a fresh copy of its folder and a fresh home)
// on an X server of the benchmark's own, with the folder of photos as its
// remembered folder, brings the Pictures tab up, and then sends the steps
// through X at the rate given: Shift+F8 (Forward) to the program, Right to
// eog, each started on the first photo. It times from the first step to the
// window's title naming the photo the steps reach, and says whether every
// step counted (the title names that photo, not an earlier one). The photos
// (6000 by 4000 JPEGs of noise over a gradient) are made in the folder given
// where missing, so that later runs reuse them. Each program runs in a
// session of its own, and a run ends every process of it (eog's session bus
// and the services the bus started included) before it removes its folders.
// The medians are printed with the load average before and after, since
// other work on the machine moves every figure.
//
//   build-bench/bench/forward_steps [--runs=N] [--steps=29] [--rate=30]
//                                   [--photos=DIR] [--display=:28]
//                                   [--program=PATH] [--no-eog]
//
// Needs Xvfb, xdotool and, for the comparison, eog and dbus-run-session.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "ProcessSession.h"
#include "RunFigures.h"
#include "XServer.h"

namespace {

struct Settings
{
    int Runs = 3;
    int Steps = 29;
    int Rate = 30;
    QString Photos;
    QString Display = QStringLiteral(":28");
    QString Program = QStringLiteral(LUMIVEX_PROGRAM);
    bool Eog = true;
};

struct Result
{
    double Ms = -1; // from the first step to the title; -1 when it never came
    QString Title;
};

QString PhotoName(int index)
{
    return QStringLiteral("photo%1.jpg").arg(index + 1, 2, 10, QLatin1Char('0'));
}

void MakePhotos(const QString& folder, int count)
{
    QRandomGenerator random(7);
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(PhotoName(i));
        if (QFile::exists(path))
            continue;
        QImage photo(6000, 4000, QImage::Format_RGB32);
        {
            QPainter painter(&photo);
            QLinearGradient gradient(0, 0, 6000, 4000);
            gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 160, 200));
            gradient.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 160, 90));
            painter.fillRect(photo.rect(), gradient);
        }
        // Noise, as a photo has, so that the JPEG decoder has real work.
        for (int y = 0; y < photo.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const int n = int(random.bounded(24)) - 12;
                const QRgb p = line[x];
                line[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255),
                               std::clamp(qBlue(p) + n, 0, 255));
            }
        }
        photo.save(path, "JPEG", 90);
    }
}

QString Run(const QString& program, const QStringList& arguments, int ms = 10000)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(ms);
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString Xdotool(const QString& display, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The first window whose title contains text, or "".
QString FindWindow(const QString& display, const QString& text)
{
    return Xdotool(display, {QStringLiteral("search"), QStringLiteral("--name"),
                             QRegularExpression::escape(text)})
        .section(QLatin1Char('\n'), 0, 0);
}

bool WaitForWindow(const QString& display, const QString& text, QString& window, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        window = FindWindow(display, text);
        if (!window.isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Sends the steps and times until the title names the photo reached.
Result Steps(const Settings& settings, const QString& window, const QString& key,
             const QString& target)
{
    Xdotool(settings.Display, {QStringLiteral("windowfocus"), window});
    QElapsedTimer clock;
    clock.start();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), settings.Display);
    // xdotool waits the delay once for every key of a combination held
    // together, so Shift+F8 would come at half the rate of Right.
    const int keysHeld = int(key.count(QLatin1Char('+'))) + 1;
    QProcess keys;
    keys.setProcessEnvironment(environment);
    keys.start(QStringLiteral("xdotool"),
               {QStringLiteral("key"), QStringLiteral("--window"), window,
                QStringLiteral("--repeat"), QString::number(settings.Steps),
                QStringLiteral("--delay"), QString::number(1000 / settings.Rate / keysHeld), key});
    Result result;
    while (clock.elapsed() < 120000) {
        result.Title = Xdotool(settings.Display, {QStringLiteral("getwindowname"), window});
        if (result.Title.contains(target)) {
            result.Ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::msleep(5);
    }
    keys.waitForFinished(60000);
    return result;
}

// What a run's programs get: the benchmark's display and a home of the
// run's own, with the folders the desktop's rules put elsewhere inside it,
// so that nothing of the run outlives its home.
QProcessEnvironment Environment(const Settings& settings, const QTemporaryDir& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), settings.Display);
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(name));
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return environment;
}

// Ends the run's programs and everything they started, then removes the
// run's folders: a process still writing there would keep them.
void EndRun(ProcessSession& session, std::initializer_list<QTemporaryDir*> folders)
{
    session.End(10000);
    for (QTemporaryDir* folder : folders)
        RemoveTemporaryDir(*folder);
}

Result RunProgram(const Settings& settings, const QString& photos)
{
    QTemporaryDir folder, home;
    const QDir from = QFileInfo(settings.Program).absoluteDir();
    for (const QFileInfo& entry :
         from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        Run(QStringLiteral("cp"), {QStringLiteral("-r"), entry.absoluteFilePath(), folder.path()});
    // The remembered folder is the photos', the tips are off.
    QFile options(QDir(folder.path()).filePath(QStringLiteral("Options.INI")));
    if (options.open(QIODevice::WriteOnly))
        options.write(
            QStringLiteral(" 0 100 8000 10500 0 2 0 115 115 2 40 0 5000 500 9\r\n\r\n%1\r\n"
                           " 0 1 0 1 0 0 1 1 1 0 0 1\r\n")
                .arg(photos)
                .toUtf8());
    options.close();
    QProcessEnvironment environment = Environment(settings, home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    ProcessSession program;
    program.Process().setProcessEnvironment(environment);
    Result result;
    QString window;
    if (program.Start(QDir(folder.path()).filePath(QFileInfo(settings.Program).fileName()), {}) &&
        WaitForWindow(settings.Display, QStringLiteral("Lumivex 2.0"), window, 60000)) {
        // The Pictures tab: F8 steps only where the Pictures band shows.
        QThread::msleep(3000);
        Xdotool(settings.Display,
                {QStringLiteral("mousemove"), QStringLiteral("146"), QStringLiteral("77"),
                 QStringLiteral("click"), QStringLiteral("1")});
        QString shown;
        if (WaitForWindow(settings.Display, PhotoName(0), shown, 60000))
            result = Steps(settings, window, QStringLiteral("shift+F8"), PhotoName(settings.Steps));
    }
    EndRun(program, {&folder, &home});
    return result;
}

Result RunEog(const Settings& settings, const QString& photos)
{
    QTemporaryDir home;
    // eog in a session bus of its own, as on a desktop; the bus starts
    // more services (an accessibility bus and its registry, settings) that
    // outlive it and eog.
    ProcessSession eog;
    eog.Process().setProcessEnvironment(Environment(settings, home));
    Result result;
    QString window;
    if (eog.Start(QStringLiteral("dbus-run-session"),
                  {QStringLiteral("--"), QStringLiteral("eog"), QStringLiteral("--new-instance"),
                   QDir(photos).filePath(PhotoName(0))}) &&
        WaitForWindow(settings.Display, PhotoName(0), window, 60000)) {
        QThread::msleep(2000);
        result = Steps(settings, window, QStringLiteral("Right"), PhotoName(settings.Steps));
    }
    EndRun(eog, {&home});
    return result;
}

void Report(const char* name, const std::vector<Result>& results, int steps)
{
    std::vector<double> times;
    int counted = 0;
    for (const Result& result : results) {
        if (result.Ms >= 0) {
            times.push_back(result.Ms);
            ++counted;
        }
    }
    std::printf("%-10s median %8.0f ms  (%d of %zu runs reached photo %d;", name, Median(times),
                counted, results.size(), steps + 1);
    for (double time : times)
        std::printf(" %.0f", time);
    std::printf(")\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Settings settings;
    for (const QString& argument : application.arguments().mid(1)) {
        const QString value = argument.section(QLatin1Char('='), 1);
        if (argument.startsWith(QLatin1StringView("--runs=")))
            settings.Runs = value.toInt();
        else if (argument.startsWith(QLatin1StringView("--steps=")))
            settings.Steps = value.toInt();
        else if (argument.startsWith(QLatin1StringView("--rate=")))
            settings.Rate = std::max(1, value.toInt());
        else if (argument.startsWith(QLatin1StringView("--photos=")))
            settings.Photos = value;
        else if (argument.startsWith(QLatin1StringView("--display=")))
            settings.Display = value;
        else if (argument.startsWith(QLatin1StringView("--program=")))
            settings.Program = value;
        else if (argument == QLatin1StringView("--no-eog"))
            settings.Eog = false;
    }
    QTemporaryDir made;
    const QString photos = settings.Photos.isEmpty() ? made.path() : settings.Photos;
    QDir().mkpath(photos);
    std::printf("making the photos of 6000x4000 missing from %s...\n", qUtf8Printable(photos));
    std::fflush(stdout);
    MakePhotos(photos, settings.Steps + 1);
    if (settings.Eog && QStandardPaths::findExecutable(QStringLiteral("eog")).isEmpty())
        settings.Eog = false;

    QProcess xvfb;
    if (!StartXServer(xvfb, settings.Display))
        return 1;

    const QString loadBefore = LoadAverage();
    std::vector<Result> ours, eogs;
    for (int run = 0; run < settings.Runs; ++run) {
        ours.push_back(RunProgram(settings, photos));
        if (settings.Eog)
            eogs.push_back(RunEog(settings, photos));
    }
    std::printf("%d steps at %d a second over 6000x4000 photos; load %s before, %s after\n",
                settings.Steps, settings.Rate, qUtf8Printable(loadBefore),
                qUtf8Printable(LoadAverage()));
    Report("tolvanex", ours, settings.Steps);
    if (settings.Eog)
        Report("eog", eogs, settings.Steps);
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return 0;
}
