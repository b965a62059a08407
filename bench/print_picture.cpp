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

#include "components/devices/PrintSurface.h"
#include "components/pictures/ImagingEngine.h"

namespace {

QTemporaryDir* folder = nullptr;
QString photo;
QString pdf;
double floorSeconds = 1e9;
double printSeconds = 1e9;

// A photograph-like 6000 by 4000 picture with grain, of an ordinary
// camera's JPEG size.
void MakePhoto()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 4000);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(0.55, QColor(210, 225, 245));
    sky.setColorAt(0.56, QColor(70, 120, 50));
    sky.setColorAt(1, QColor(30, 70, 20));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(42);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 120 + random.bounded(100),
                                         80 + random.bounded(160)));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(6000), random.bounded(4000)),
                            20 + random.bounded(200), 20 + random.bounded(200));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = random.bounded(17) - 8;
            const QRgb p = line[x];
            line[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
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
