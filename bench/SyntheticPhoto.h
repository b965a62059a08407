/*
 * Paints a vertical gradient, scatters filled ellipses over it, then adds grain pixel by pixel;
 * ellipses and grain draw in turn from one random generator.
 */
#pragma once

// A photograph-like 6000 by 4000 picture for the benchmarks: smooth areas,
// edges and grain, so its JPEG is of an ordinary camera's size.

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>

inline QImage MakeSyntheticPhoto()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 4000);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(0.55, QColor(210, 225, 245));
    // Only 40 rows after the stop above (2200 to 2240), so the colours meet in a horizon.
    sky.setColorAt(0.56, QColor(70, 120, 50));
    sky.setColorAt(1, QColor(30, 70, 20));
    painter.fillRect(image.rect(), sky);
    // The fixed seed repeats the same number sequence on each call.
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
            // From -8 to 8, shared by the three channels.
            const int grain = random.bounded(17) - 8;
            const QRgb p = line[x];
            // Unclamped, 250 + 8 = 258 would wrap to 2 in qRgb.
            line[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image;
}
