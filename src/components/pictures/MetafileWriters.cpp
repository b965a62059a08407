#include "components/pictures/MetafileWriters.h"

#include <algorithm>

#include "components/pictures/RasterWriterSupport.h"

using WriterSupport::Dib;
using WriterSupport::DibOf;

namespace {

// The reference device of the EMFs written: 96 dots per inch, 1920 by 1440
// pixels, which are 508 by 381 millimetres exactly.
constexpr int kDeviceWidth = 1920;
constexpr int kDeviceHeight = 1440;
constexpr int kDeviceWidthMm = 508;
constexpr int kDeviceHeightMm = 381;
constexpr int kDotsPerInch = 96;
constexpr quint32 kSrcCopy = 0x00CC0020;
// A WMF's unit: readers that draw a metafile at their own 72 dots per inch
// (ImageMagick's default, and so ours) give it the picture's own size.
constexpr quint16 kWmfUnitsPerInch = 72;

class Bytes
{
public:
    void U8(quint8 v) { data_ += char(v); }
    void U16(quint16 v) { WriterSupport::PutLe16(data_, v); }
    void U32(quint32 v) { WriterSupport::PutLe32(data_, v); }
    void I32(qint32 v) { U32(static_cast<quint32>(v)); }
    void Add(const QByteArray& more) { data_ += more; }
    qsizetype Size() const { return data_.size(); }
    const QByteArray& Data() const { return data_; }

private:
    QByteArray data_;
};

} // namespace

QByteArray EmfOfPicture(const QImage& image)
{
    if (image.isNull())
        return {};
    const Dib dib = DibOf(image, true);
    const qint64 width = image.width();
    const qint64 height = image.height();
    constexpr qint64 headerBytes = 88;
    constexpr qint64 bitmapHeaderBytes = 80;
    constexpr qint64 endBytes = 20;
    const qint64 bitmapBytes = bitmapHeaderBytes + dib.Info.size() + dib.Bits.size();
    const qint64 total = headerBytes + bitmapBytes + endBytes;
    if (total > 0xFFFFFFFFLL)
        return {};
    const auto bounds = [&](Bytes& out) {
        out.I32(0);
        out.I32(0);
        out.I32(qint32(width - 1));
        out.I32(qint32(height - 1));
    };

    Bytes out;
    out.U32(1); // EMR_HEADER
    out.U32(headerBytes);
    bounds(out);
    // The frame in hundredths of a millimetre, both edges inside.
    out.I32(0);
    out.I32(0);
    out.I32(qint32(std::max<qint64>(width * 2540 / kDotsPerInch - 1, 0)));
    out.I32(qint32(std::max<qint64>(height * 2540 / kDotsPerInch - 1, 0)));
    out.U32(0x464D4520); // " EMF"
    out.U32(0x00010000); // version
    out.U32(quint32(total));
    out.U32(3); // records
    out.U16(1); // handles: the reserved one
    out.U16(0);
    out.U32(0); // no description
    out.U32(0);
    out.U32(0); // no palette
    out.I32(kDeviceWidth);
    out.I32(kDeviceHeight);
    out.I32(kDeviceWidthMm);
    out.I32(kDeviceHeightMm);

    out.U32(81); // EMR_STRETCHDIBITS
    out.U32(quint32(bitmapBytes));
    bounds(out);
    out.I32(0); // destination corner
    out.I32(0);
    out.I32(0); // source corner and size
    out.I32(0);
    out.I32(qint32(width));
    out.I32(qint32(height));
    out.U32(quint32(bitmapHeaderBytes));
    out.U32(quint32(dib.Info.size()));
    out.U32(quint32(bitmapHeaderBytes + dib.Info.size()));
    out.U32(quint32(dib.Bits.size()));
    out.U32(0); // DIB_RGB_COLORS
    out.U32(kSrcCopy);
    out.I32(qint32(width)); // destination size
    out.I32(qint32(height));
    out.Add(dib.Info);
    out.Add(dib.Bits);

    out.U32(14); // EMR_EOF
    out.U32(endBytes);
    out.U32(0); // no palette
    out.U32(16);
    out.U32(endBytes);
    return out.Data();
}

QByteArray WmfOfPicture(const QImage& image)
{
    if (image.isNull() || image.width() > 32767 || image.height() > 32767)
        return {};
    const Dib dib = DibOf(image, false);
    const auto width = quint16(image.width());
    const auto height = quint16(image.height());
    // Records count their size in 16-bit words.
    constexpr qint64 headerWords = 9;
    constexpr qint64 originWords = 5;
    constexpr qint64 endWords = 3;
    const qint64 bitmapWords = (28 + dib.Info.size() + dib.Bits.size()) / 2;
    const qint64 totalWords = headerWords + 2 * originWords + bitmapWords + endWords;
    if (totalWords > 0xFFFFFFFFLL)
        return {};

    Bytes out;
    // The placeable header, its checksum the exclusive or of its words.
    const quint16 placeable[10] = {0xCDD7, 0x9AC6, 0, 0, 0, width, height, kWmfUnitsPerInch, 0, 0};
    quint16 checksum = 0;
    for (const quint16 word : placeable) {
        out.U16(word);
        checksum ^= word;
    }
    out.U16(checksum);

    out.U16(1); // in memory
    out.U16(headerWords);
    out.U16(0x0300);
    out.U32(quint32(totalWords));
    out.U16(0); // no objects
    out.U32(quint32(std::max(bitmapWords, originWords)));
    out.U16(0);

    out.U32(originWords);
    out.U16(0x020B); // META_SETWINDOWORG: y, x
    out.U16(0);
    out.U16(0);
    out.U32(originWords);
    out.U16(0x020C); // META_SETWINDOWEXT: height, width
    out.U16(height);
    out.U16(width);

    out.U32(quint32(bitmapWords));
    out.U16(0x0F43); // META_STRETCHDIB
    out.U32(kSrcCopy);
    out.U16(0);      // DIB_RGB_COLORS
    out.U16(height); // source
    out.U16(width);
    out.U16(0);
    out.U16(0);
    out.U16(height); // destination
    out.U16(width);
    out.U16(0);
    out.U16(0);
    out.Add(dib.Info);
    out.Add(dib.Bits);

    out.U32(endWords);
    out.U16(0);
    return out.Data();
}
