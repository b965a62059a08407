#include "components/playback/FramePicture.h"

#include <QList>
#include <QThread>
#include <QTransform>
#include <QVideoFrameFormat>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <functional>
#include <numeric>

namespace {

// Fixed-point factors (x256) from YCbCr to RGB.
struct YuvFactors
{
    int Luma;   // on Y − black
    int Black;  // 16 in video range, 0 in full range
    int RedV;   // on V − 128
    int GreenU; // subtracted, on U − 128
    int GreenV; // subtracted, on V − 128
    int BlueU;  // on U − 128
};

YuvFactors FactorsOf(const QVideoFrameFormat& format)
{
    auto space = format.colorSpace();
    // Streams that name no colour space follow the usual rule: standard
    // definition pictures are BT.601, larger ones BT.709.
    if (space == QVideoFrameFormat::ColorSpace_Undefined)
        space = format.frameHeight() > 576 ? QVideoFrameFormat::ColorSpace_BT709
                                           : QVideoFrameFormat::ColorSpace_BT601;
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const bool hd = space != QVideoFrameFormat::ColorSpace_BT601;
    if (full)
        return hd ? YuvFactors{256, 0, 403, 48, 120, 475} : YuvFactors{256, 0, 359, 88, 183, 454};
    return hd ? YuvFactors{298, 16, 459, 55, 136, 541} : YuvFactors{298, 16, 409, 100, 208, 516};
}

// One pixel from its luma term and the chroma terms its pair shares.
inline QRgb Pixel(int luma, int red, int green, int blue)
{
    auto clip = [](int x) { return uint(std::clamp(x >> 8, 0, 255)); };
    return 0xff000000u | clip(luma + red) << 16 | clip(luma + green) << 8 | clip(luma + blue);
}

// Where a format keeps its samples: planes given by index, with the step
// between neighbouring chroma samples and the shift from picture row to
// chroma row.
struct Layout
{
    bool Packed = false; // Y and chroma in one plane, two pixels per 4 bytes
    int YOffset = 0;     // packed: byte of the first Y in a pixel pair
    int UPlane = 1, UOffset = 0;
    int VPlane = 2, VOffset = 0;
    int ChromaStep = 1; // bytes between chroma samples of neighbouring pixel pairs
    int RowShift = 1;   // chroma row = picture row >> RowShift
    bool Grey = false;
    int Red = -1, Green = 0, Blue = 0; // RGB: bytes of a 4-byte pixel
};

bool LayoutOf(QVideoFrameFormat::PixelFormat format, Layout& layout)
{
    using F = QVideoFrameFormat;
    switch (format) {
    case F::Format_YUV420P:
        layout = {};
        return true;
    case F::Format_YV12:
        layout = {};
        layout.UPlane = 2;
        layout.VPlane = 1;
        return true;
    case F::Format_YUV422P:
        layout = {};
        layout.RowShift = 0;
        return true;
    case F::Format_NV12:
    case F::Format_NV21:
        layout = {};
        layout.UPlane = layout.VPlane = 1;
        layout.ChromaStep = 2;
        (format == F::Format_NV12 ? layout.VOffset : layout.UOffset) = 1;
        return true;
    case F::Format_YUYV:
    case F::Format_UYVY:
        layout = {};
        layout.Packed = true;
        layout.UPlane = layout.VPlane = 0;
        layout.ChromaStep = 4;
        layout.RowShift = 0;
        layout.YOffset = format == F::Format_YUYV ? 0 : 1;
        layout.UOffset = format == F::Format_YUYV ? 1 : 0;
        layout.VOffset = layout.UOffset + 2;
        return true;
    case F::Format_Y8:
        layout = {};
        layout.Grey = true;
        return true;
    // RGB formats are named by their bytes in memory; alpha is left out,
    // as the picture shows on black.
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_XRGB8888:
        layout = {.Red = 1, .Green = 2, .Blue = 3};
        return true;
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
    case F::Format_BGRX8888:
        layout = {.Red = 2, .Green = 1, .Blue = 0};
        return true;
    case F::Format_ABGR8888:
    case F::Format_XBGR8888:
        layout = {.Red = 3, .Green = 2, .Blue = 1};
        return true;
    case F::Format_RGBA8888:
    case F::Format_RGBX8888:
        layout = {.Red = 0, .Green = 1, .Blue = 2};
        return true;
    default:
        return false;
    }
}

// Whether the mapped plane holds `rows` rows of at least `rowBytes` bytes.
bool PlaneHolds(const QVideoFrame& frame, int plane, int rows, int rowBytes)
{
    const qint64 line = frame.bytesPerLine(plane);
    return frame.bits(plane) && line >= rowBytes &&
           line * (rows - 1) + rowBytes <= frame.mappedBytes(plane);
}

// An image of size to write a picture into: into itself where it fits and
// nobody else holds it, as a new image's memory costs its first writing
// dearly; else a new one.
QImage Canvas(QImage into, QSize size)
{
    if (into.size() == size && into.format() == QImage::Format_RGB32 && into.isDetached())
        return into;
    return QImage(size, QImage::Format_RGB32);
}

// Runs rows(first, end) over bands of a picture's rows h, side by side on
// the shared pool for a large picture; the calling thread takes part.
void InBands(int h, qint64 pixels, const std::function<void(int, int)>& rows)
{
    constexpr qint64 kBandPixels = 320 * 240;
    const int bands =
        int(std::clamp<qint64>(pixels / kBandPixels, 1, std::max(1, QThread::idealThreadCount())));
    if (bands <= 1) {
        rows(0, h);
        return;
    }
    QList<int> all(bands);
    std::iota(all.begin(), all.end(), 0);
    QtConcurrent::blockingMap(all, [&](int band) {
        rows(int(qint64(h) * band / bands), int(qint64(h) * (band + 1) / bands));
    });
}

QImage FromYuv(const QVideoFrame& frame, const Layout& layout, QImage into)
{
    const int w = frame.width();
    const int h = frame.height();
    const int pairs = (w + 1) / 2;
    if (!PlaneHolds(frame, 0, h, layout.Packed ? pairs * 4 : w))
        return {};
    // Of an odd height, some writers leave out the last chroma row, and
    // the picture's last row shares the one before.
    int chromaRows = h;
    if (!layout.Packed && !layout.Grey) {
        auto chromaHolds = [&](int rows) {
            return PlaneHolds(frame, layout.UPlane, rows, pairs * layout.ChromaStep) &&
                   PlaneHolds(frame, layout.VPlane, rows, pairs * layout.ChromaStep);
        };
        chromaRows = (h + layout.RowShift) >> layout.RowShift;
        if (!chromaHolds(chromaRows) && !(chromaRows > 1 && chromaHolds(--chromaRows)))
            return {};
    }
    const YuvFactors f = FactorsOf(frame.surfaceFormat());
    QImage image = Canvas(std::move(into), QSize(w, h));
    if (image.isNull())
        return {};
    const int yStep = layout.Packed ? 2 : 1;
    uchar* bits = image.bits(); // detaches once, before the bands share it
    const qsizetype outLine = image.bytesPerLine();
    InBands(h, qint64(w) * h, [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            const uchar* y = frame.bits(0) + qint64(row) * frame.bytesPerLine(0) + layout.YOffset;
            auto* out = reinterpret_cast<QRgb*>(bits + row * outLine);
            auto luma = [&](int x) { return (y[x * yStep] - f.Black) * f.Luma + 128; };
            if (layout.Grey) {
                for (int x = 0; x < w; ++x)
                    out[x] = Pixel(luma(x), 0, 0, 0);
                continue;
            }
            const int chromaRow = std::min(row >> layout.RowShift, chromaRows - 1);
            const uchar* u = frame.bits(layout.UPlane) +
                             qint64(chromaRow) * frame.bytesPerLine(layout.UPlane) + layout.UOffset;
            const uchar* v = frame.bits(layout.VPlane) +
                             qint64(chromaRow) * frame.bytesPerLine(layout.VPlane) + layout.VOffset;
            // Two pixels share each chroma sample.
            for (int x = 0; x < w; x += 2) {
                const int c = (x >> 1) * layout.ChromaStep;
                const int d = u[c] - 128;
                const int e = v[c] - 128;
                const int red = f.RedV * e;
                const int green = -f.GreenU * d - f.GreenV * e;
                const int blue = f.BlueU * d;
                out[x] = Pixel(luma(x), red, green, blue);
                if (x + 1 < w)
                    out[x + 1] = Pixel(luma(x + 1), red, green, blue);
            }
        }
    });
    return image;
}

QImage FromRgb(const QVideoFrame& frame, const Layout& layout, QImage into)
{
    const int w = frame.width();
    const int h = frame.height();
    if (!PlaneHolds(frame, 0, h, w * 4))
        return {};
    QImage image = Canvas(std::move(into), QSize(w, h));
    if (image.isNull())
        return {};
    uchar* bits = image.bits();
    const qsizetype outLine = image.bytesPerLine();
    InBands(h, qint64(w) * h, [&](int first, int end) {
        for (int row = first; row < end; ++row) {
            const uchar* in = frame.bits(0) + qint64(row) * frame.bytesPerLine(0);
            auto* out = reinterpret_cast<QRgb*>(bits + row * outLine);
            for (int x = 0; x < w; ++x, in += 4)
                out[x] = qRgb(in[layout.Red], in[layout.Green], in[layout.Blue]);
        }
    });
    return image;
}

} // namespace

QImage PictureOfFrame(QVideoFrame frame, QImage into)
{
    if (!frame.isValid() || frame.width() <= 0 || frame.height() <= 0)
        return {};
    Layout layout;
    if (!LayoutOf(frame.pixelFormat(), layout) || !frame.map(QVideoFrame::ReadOnly))
        return {};
    QImage image = layout.Red >= 0 ? FromRgb(frame, layout, std::move(into))
                                   : FromYuv(frame, layout, std::move(into));
    frame.unmap();
    if (image.isNull())
        return {};
    if (frame.mirrored())
        image = image.mirrored(true, false);
    if (const int angle = int(frame.rotationAngle()))
        image = image.transformed(QTransform().rotate(angle));
    return image;
}

QSize ShownSize(const QVideoFrame& frame)
{
    const int angle = int(frame.rotationAngle());
    return angle == 90 || angle == 270 ? frame.size().transposed() : frame.size();
}
