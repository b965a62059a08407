// Printing a 24-megapixel JPEG at full-page size to a PDF at 600 dpi (the
// picture read through the imaging engine, drawn on a letter page and the
// document written), against a plain QImageReader decode of the same file
// (the floor). Prints the ratio of the fastest runs and the PDF's size
// against the JPEG's.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bench/print_picture

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "SyntheticPhoto.h"
#include "components/devices/PrintSurface.h"
#include "components/pictures/ImagingEngine.h"

namespace {

QTemporaryDir* folder = nullptr;
QString photo;
QString pdf;
double floorSeconds = 1e9;
double printSeconds = 1e9;

void MakePhoto()
{
    const QImage image = MakeSyntheticPhoto();
    photo = folder->filePath(QStringLiteral("photo.jpg"));
    image.save(photo, "jpeg", 90);
    pdf = folder->filePath(QStringLiteral("page.pdf"));
}

void BM_Floor_QImageReader(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QImageReader reader(photo);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.bits());
        floorSeconds = std::min(floorSeconds, timer.nsecsElapsed() / 1e9);
    }
}

void BM_PrintFullPageToPdf(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        PictureValue picture;
        int page = 0;
        LoadPictureFile(photo, picture, 0, page, 1);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        PrintSurface surface(printer);
        surface.Begin();
        const QSizeF sheet = surface.PageSize();
        surface.DrawPicture(picture.Image(), QRectF(QPointF(0, 0), sheet));
        surface.EndDoc();
        printSeconds = std::min(printSeconds, timer.nsecsElapsed() / 1e9);
    }
}

BENCHMARK(BM_Floor_QImageReader)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PrintFullPageToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    MakePhoto();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("print / floor: %.2f (print %.0f ms, floor %.0f ms)\n", printSeconds / floorSeconds,
                printSeconds * 1000, floorSeconds * 1000);
    std::printf("PDF %lld bytes, JPEG %lld bytes, ratio %.2f\n", QFileInfo(pdf).size(),
                QFileInfo(photo).size(), double(QFileInfo(pdf).size()) / QFileInfo(photo).size());
    return 0;
}
