#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QtEndian>
#include <functional>

#include "components/pictures/RasterReaders.h"

// What the raster readers share: bounds-checked access to the file's bytes
// and the one way they allocate a picture. For the readers only.

namespace RasterSupport {

inline bool Fits(const QByteArray& bytes, qint64 at, qint64 length)
{
    return at >= 0 && length >= 0 && at <= bytes.size() && length <= bytes.size() - at;
}

// Callers check with Fits first.
inline quint16 Le16(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

inline quint16 Be16(const QByteArray& bytes, qint64 at)
{
    return qFromBigEndian<quint16>(bytes.constData() + at);
}

inline quint32 Be32(const QByteArray& bytes, qint64 at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The value of pixel x of a line stored as bit planes, one after the
// other planeBytes apart, the first plane the lowest bit.
inline quint32 PlanarValue(const quint8* line, qint64 planeBytes, int planes, int x)
{
    const quint8* byte = line + (x >> 3);
    const int shift = 7 - (x & 7);
    quint32 value = 0;
    for (int p = 0; p < planes; ++p)
        value |= quint32((byte[p * planeBytes] >> shift) & 1) << p;
    return value;
}

inline RasterPicture Failure(int error)
{
    RasterPicture picture;
    picture.Error = error;
    return picture;
}

// Hands each line of the picture, as the reader unpacked it, to a sink (a
// null line: the same as the line before); a reader's unpacking returns 0
// or an imaging error code.
using LineSink = std::function<void(int y, const quint8* line)>;
using Unpacker = std::function<int(const LineSink& sink)>;

// The picture of the given size and pixel format, filled line by line by
// unpack: the data is first unpacked in full without a picture, so a file
// that breaks off or lies about its size fails before the picture is
// allocated; then the budget of decoding is asked for and the picture is
// made and filled by fill (from each unpacked line). A size beyond the
// decode limits gives NotEnoughMemory.
RasterPicture
MakePicture(QSize size, QImage::Format format, const Unpacker& unpack,
            const std::function<void(QImage& image, int y, const quint8* line)>& fill);

} // namespace RasterSupport
