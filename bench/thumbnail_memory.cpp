// Peak memory of the Find tab's thumbnail builder on a folder of eight
// crafted TIFF files: each about 420 KB on disk and 12000 x 12000 pixels
// once decoded (deflate packs a flat picture a thousand to one). Eight
// decoding threads once held about 1 GB each; the decoding budget keeps the
// whole process near one such picture.
//
//   build-bench/bench/thumbnail_memory [--no-budget]
//
// --no-budget lifts the budget, to show what the threads take without it.
// Peak memory is the process's high-water mark, so each run measures one
// way only.

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <tiffio.h>
#include <vector>

#include "components/files/ThumbnailBuilder.h"
#include "components/pictures/DecodeBudget.h"

namespace {

constexpr int kSide = 12000;

// Written a strip at a time, so making the folder takes little memory.
bool WriteFlatTiff(const QString& path)
{
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 256);
    const tsize_t rowBytes = kSide * 3;
    std::vector<unsigned char> strip(static_cast<size_t>(rowBytes) * 256, 0x80);
    for (int row = 0, index = 0; row < kSide; row += 256, ++index) {
        const int rows = std::min(256, kSide - row);
        if (TIFFWriteEncodedStrip(tiff, index, strip.data(), rowBytes * rows) < 0) {
            TIFFClose(tiff);
            return false;
        }
    }
    TIFFClose(tiff);
    return true;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char** argv)
{
    bool noBudget = false;
    for (int i = 1; i < argc; ++i)
        noBudget = noBudget || std::strcmp(argv[i], "--no-budget") == 0;
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    QStringList files;
    qint64 onDisk = 0;
    for (int i = 0; i < 8; ++i) {
        const QString path = QDir(folder.path()).filePath(QStringLiteral("crafted%1.tif").arg(i));
        if (!WriteFlatTiff(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        onDisk += QFileInfo(path).size();
        files << path;
    }
    if (noBudget)
        DecodingMemory().SetCapacity(1LL << 40);
    const double before = PeakMegabytes();

    ThumbnailBuilder builder;
    builder.SetThreadCount(8);
    int made = 0;
    QObject::connect(&builder, &ThumbnailBuilder::thumbnailReady,
                     [&made](int, const QString&, const QImage&, int status) {
                         if (status == 0)
                             ++made;
                     });
    QEventLoop loop;
    QObject::connect(&builder, &ThumbnailBuilder::finished, &loop, &QEventLoop::quit);
    ThumbnailJob job;
    job.Files = files;
    QElapsedTimer timer;
    timer.start();
    builder.Start(job);
    loop.exec();

    std::printf("crafted TIFF folder: 8 files, %.0f KB each, %d x %d pixels\n",
                onDisk / 8.0 / 1024.0, kSide, kSide);
    std::printf("  decoding budget      %s\n",
                noBudget
                    ? "lifted"
                    : qPrintable(QStringLiteral("%1 MB").arg(DecodingMemory().Capacity() >> 20)));
    std::printf("  thumbnails made      %d of 8 in %.1f s\n", made, timer.elapsed() / 1000.0);
    std::printf("  peak memory          %.0f MB (%.0f MB before the build)\n", PeakMegabytes(),
                before);
    return 0;
}
