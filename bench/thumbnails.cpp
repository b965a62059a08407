// Thumbnails of a folder of 200 generated 3000x2000 JPEG photos at the
// default cell size (115, so thumbnails of at most 105 by 105), made by the
// Find tab's builder and by vipsthumbnail on the same files, on one thread
// and on all cores. Prints the times and the ratios (vipsthumbnail's time
// over ours: above 1 means ours is faster).
//
//   build-bench/bench/thumbnails [--photos=N]

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

#include "components/files/ThumbnailBuilder.h"
#include "finding/ThumbnailTypes.h"
#include "shared/FileFilters.h"

namespace {

// Writes generated photos to a temporary folder, then lets Google Benchmark run five ways of
// turning them into thumbnails. Each benchmark function has a whole pass timed by BuildOnce,
// VipsOnce or VipsPerCoreOnce and hands the seconds to Record, which keeps the fastest per name;
// main prints its table from those. The folders and the core count are globals because the
// registered functions receive only the benchmark state, so main must set them before it makes the
// photos, warms up or runs anything.
QString g_folder;
QString g_output;
int g_cores = 1;
QMap<QString, double> g_seconds; // by benchmark name

// A photo-like picture: soft gradients, a few shapes and grain, so that the
// JPEG holds about as much detail as a camera's.
QImage Photo(int index)
{
    QImage image(3000, 2000, QImage::Format_RGB32);
    // Seeding from the index (0 gives 17, 1 gives 7936) makes a photo independent of the thread
    // that draws it and of the order the photos are made in.
    QRandomGenerator random(static_cast<quint32>(index) * 7919u + 17u);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 2000);
    sky.setColorAt(0, QColor::fromHsv(random.bounded(360), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(360), 160, 90));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(60, 255),
                                         random.bounded(40, 255), random.bounded(80, 255)));
        painter.drawEllipse(QPoint(random.bounded(3000), random.bounded(2000)),
                            random.bounded(40, 500), random.bounded(40, 400));
    }
    // The loop below writes the pixels directly, so the painter must have finished with the image
    // first.
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // A value from -12 to 12, cast before the subtraction to keep it signed. All three
            // channels get the same grain, which changes brightness more than colour; the clamp
            // turns 250 + 12 into 255 instead of letting it spill over.
            const int grain = static_cast<int>(random.bounded(25u)) - 12;
            const QRgb p = line[x];
            line[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image;
}

void MakePhotos(const QString& folder, int count)
{
    QList<int> indexes;
    for (int i = 0; i < count; ++i)
        indexes << i;
    // Returns only once every photo has been handled, so the folder captured by reference outlives
    // the workers. Each call has its own image, painter and generator, and the threads share
    // nothing they write to.
    QtConcurrent::blockingMap(indexes, [&folder](int i) {
        QImageWriter writer(
            QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0'))),
            "jpeg");
        writer.setQuality(90);
        writer.write(Photo(i));
    });
}

QStringList Photos()
{
    // Called inside the timed part of our runs and vips's alike, so both sides pay for the
    // listing.
    return ThumbnailCandidates(g_folder, PictureTypesOfFilter(kAllFilesFilter), false);
}

// Ours: list the folder's pictures and build every thumbnail, as the Find
// tab does, until the last one is handed over.
double BuildOnce(int threads)
{
    QElapsedTimer timer;
    timer.start();
    ThumbnailBuilder builder;
    builder.SetThreadCount(threads);
    int made = 0;
    QObject::connect(&builder, &ThumbnailBuilder::thumbnailReady,
                     [&made](int, const QString&, const QImage&, int status) {
                         if (status == 0)
                             ++made;
                     });
    QEventLoop loop;
    QObject::connect(&builder, &ThumbnailBuilder::finished, &loop, &QEventLoop::quit);
    ThumbnailJob job;
    job.Files = Photos();
    job.Box = QSize(105, 105); // the default cell of 115 less 9 %
    job.BitsPerPixel = 16;
    builder.Start(job);
    // quit() has no effect on a loop that is not yet running, so if the builder had already
    // finished inside Start, exec() would wait for a signal that never comes again.
    if (builder.IsRunning())
        loop.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // A shortfall is only reported; the time is still returned and recorded, so check stderr
    // before relying on the figures.
    if (made != job.Files.size())
        std::fprintf(stderr, "only %d of %d thumbnails made\n", made,
                     static_cast<int>(job.Files.size()));
    return seconds;
}

// Runs one vipsthumbnail process over the files and waits for it. True means that it started,
// ended by itself within ten minutes and returned 0. It needs no event loop, which lets
// VipsPerCoreOnce call it from pool threads.
bool RunVips(const QStringList& files, int concurrency)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (concurrency > 0)
        environment.insert(QStringLiteral("VIPS_CONCURRENCY"), QString::number(concurrency));
    process.setProcessEnvironment(environment);
    QStringList arguments = files;
    // vipsthumbnail puts each input's base name in place of %s; .v is the uncompressed format of
    // vips, so no time goes into encoding the results.
    arguments << QStringLiteral("--size") << QStringLiteral("105x105") << QStringLiteral("-o")
              << QDir(g_output).filePath(QStringLiteral("%s.v"));
    process.start(QStringLiteral("vipsthumbnail"), arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// vipsthumbnail in one process; concurrency 0 leaves vips its default (all
// cores for each picture).
double VipsOnce(int concurrency)
{
    QElapsedTimer timer;
    timer.start();
    if (!RunVips(Photos(), concurrency))
        std::fprintf(stderr, "vipsthumbnail failed\n");
    return timer.nsecsElapsed() / 1e9;
}

// vipsthumbnail as one single-threaded process per core, the files shared
// out among them.
double VipsPerCoreOnce()
{
    QElapsedTimer timer;
    timer.start();
    const QStringList files = Photos();
    QList<QStringList> shares(g_cores);
    // Deals the files out in turn: with 8 cores, files 0, 8 and 16 go to share 0, and 200 photos
    // make 25 per process.
    for (int i = 0; i < files.size(); ++i)
        shares[i % g_cores] << files[i];
    // With fewer photos than cores some shares stay empty; they count as done, so that
    // vipsthumbnail is not started without a file.
    const QList<bool> ok = QtConcurrent::blockingMapped(
        shares, [](const QStringList& share) { return share.isEmpty() || RunVips(share, 1); });
    if (ok.contains(false))
        std::fprintf(stderr, "vipsthumbnail failed\n");
    return timer.nsecsElapsed() / 1e9;
}

void Record(benchmark::State& state, const char* name, double seconds)
{
    state.SetIterationTime(seconds);
    // A new name is inserted as 0, which therefore stands for no time yet. Times of 4.1, 3.8 and
    // 3.9 s leave 3.8.
    double& best = g_seconds[QString::fromLatin1(name)];
    if (best == 0 || seconds < best)
        best = seconds;
}

void BM_Ours_OneThread(benchmark::State& state)
{
    for (auto _ : state)
        Record(state, "ours-1", BuildOnce(1));
    state.SetItemsProcessed(state.iterations() * Photos().size());
}

void BM_Ours_AllCores(benchmark::State& state)
{
    for (auto _ : state)
        Record(state, "ours-all", BuildOnce(g_cores));
    state.SetItemsProcessed(state.iterations() * Photos().size());
}

void BM_Vips_OneThread(benchmark::State& state)
{
    for (auto _ : state)
        Record(state, "vips-1", VipsOnce(1));
    state.SetItemsProcessed(state.iterations() * Photos().size());
}

void BM_Vips_AllCoresOneProcess(benchmark::State& state)
{
    for (auto _ : state)
        Record(state, "vips-all-one-process", VipsOnce(0));
    state.SetItemsProcessed(state.iterations() * Photos().size());
}

void BM_Vips_AllCoresProcessPerCore(benchmark::State& state)
{
    for (auto _ : state)
        Record(state, "vips-all-per-core", VipsPerCoreOnce());
    state.SetItemsProcessed(state.iterations() * Photos().size());
}

// Manual time makes the library use the seconds passed to Record. The fixed count of 3 stops it
// from choosing its own number of passes, and the "best of 3" printed by main must change with it.
BENCHMARK(BM_Ours_OneThread)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vips_OneThread)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_AllCores)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vips_AllCoresOneProcess)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Vips_AllCoresProcessPerCore)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int photos = 200;
    for (int i = 1; i < argc; ++i) {
        // atoi gives 0 for text that is no number, which is raised to 1 so that there is always a
        // photo to work on.
        if (std::strncmp(argv[i], "--photos=", 9) == 0)
            photos = std::max(1, std::atoi(argv[i] + 9));
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    if (QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail")).isEmpty()) {
        std::fprintf(stderr, "vipsthumbnail is not installed (libvips-tools)\n");
        return 1;
    }
    // Both folders are deleted when these objects go out of scope, while the globals hold only the
    // paths; they must live until the last benchmark has run.
    QTemporaryDir folder;
    QTemporaryDir output;
    if (!folder.isValid() || !output.isValid())
        return 1;
    g_folder = folder.path();
    g_output = output.path();
    g_cores = QThread::idealThreadCount();

    std::printf("Generating %d photos of 3000x2000 ...\n", photos);
    // Piped output is buffered, so without the flush the message could appear only after the long
    // wait it announces.
    std::fflush(stdout);
    MakePhotos(g_folder, photos);
    // Every file read once, so that no run pays for the disk.
    BuildOnce(g_cores);
    // Neither warm-up time goes to Record, so these passes cannot become the best.
    VipsOnce(0);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A name without a recorded time reads as 0, so the table and ratios need a run in which all
    // five benchmarks took part.
    auto seconds = [](const char* name) { return g_seconds.value(QString::fromLatin1(name)); };
    // Our builder is compared with the faster way of using vips: 6.0 s and 4.5 s give 4.5, and
    // against 3.0 s of ours the ratio is 1.50.
    const double vipsAll = std::min(seconds("vips-all-one-process"), seconds("vips-all-per-core"));
    std::printf("\n%d photos of 3000x2000, thumbnails of at most 105x105, %d cores (best of 3)\n",
                photos, g_cores);
    std::printf("  ours, one thread        %8.3f s\n", seconds("ours-1"));
    std::printf("  vipsthumbnail, one      %8.3f s\n", seconds("vips-1"));
    std::printf("  ours, all cores         %8.3f s\n", seconds("ours-all"));
    std::printf("  vipsthumbnail, all      %8.3f s (one process %.3f s, one per core %.3f s)\n",
                vipsAll, seconds("vips-all-one-process"), seconds("vips-all-per-core"));
    std::printf("  ratio vips/ours, one thread   %.2f\n", seconds("vips-1") / seconds("ours-1"));
    std::printf("  ratio vips/ours, all cores    %.2f\n", vipsAll / seconds("ours-all"));
    std::printf("  scaling of ours, one thread to all cores   %.2f\n",
                seconds("ours-1") / seconds("ours-all"));
    return 0;
}
