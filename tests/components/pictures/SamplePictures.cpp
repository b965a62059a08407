/*
 * Builds small picture files in memory and gathers them in a named list. Most start from one
 * gradient image, which QtBytes or MagickBytes encodes. MacPaint, DR Halo, the animated cursor and
 * the clipboard file are put together by hand, with Le16 and Le32 for the little-endian numbers
 * and Chunk for the parts of the cursor's RIFF file.
 */
#include "components/pictures/SamplePictures.h"

#include <Magick++.h>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include "components/pictures/MetafileWriters.h"
#include "components/pictures/PictureDecoder.h"

namespace {

QImage Gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 90));
    // The painter is a temporary, so it has finished by the end of this statement, before image is
    // returned.
    QPainter(&image).fillRect(0, 0, size.width() / 3, size.height() / 3, Qt::red);
    return image;
}

QByteArray QtBytes(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

QByteArray MagickBytes(const QImage& source, const char* coder, bool bilevel = false)
{
    // Has to come before the first Magick object is made.
    EnsureMagickInitialised();
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    // On a little-endian machine RGB32 pixels lie in memory as blue, green, red and a filler byte,
    // and rows of 32-bit pixels have no padding, so the buffer can be passed whole. matte(false)
    // then keeps the filler from counting as transparency.
    Magick::Image magick(static_cast<size_t>(image.width()), static_cast<size_t>(image.height()),
                         "BGRA", Magick::CharPixel, image.constBits());
    magick.matte(false);
    if (bilevel)
        magick.type(Magick::BilevelType);
    Magick::Blob blob;
    magick.write(&blob, coder);
    return QByteArray(static_cast<const char*>(blob.data()), static_cast<qsizetype>(blob.length()));
}

QByteArray Le16(quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    return QByteArray(raw, 2);
}

QByteArray Le32(quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    return QByteArray(raw, 4);
}

// A MacPaint file: a 512-byte header, then 720 packed rows of 72 bytes,
// every row one run of a pattern byte.
QByteArray MacPaint()
{
    QByteArray bytes(512, '\0');
    for (int row = 0; row < 720; ++row) {
        // A count byte read as -71 stands for 1 + 71 copies, so two bytes make a whole row.
        bytes.append(static_cast<char>(-71)); // 72 copies of the next byte
        bytes.append(static_cast<char>(row % 16 < 8 ? 0x0F : 0xF0));
    }
    return bytes;
}

// A DR Halo picture: width, height and a reserved word, then each row as
// its length and one run of a palette index.
QByteArray HaloCut(QSize size)
{
    QByteArray bytes = Le16(static_cast<quint16>(size.width())) +
                       Le16(static_cast<quint16>(size.height())) + Le16(0);
    for (int row = 0; row < size.height(); ++row) {
        QByteArray line;
        // The high bit marks a run and the low seven hold its length, so the width may be 127 at
        // most; 40 becomes 0xA8.
        line.append(static_cast<char>(0x80 | size.width())); // a run of the next byte
        line.append(static_cast<char>(row % 4));
        line.append('\0'); // end of row
        bytes += Le16(static_cast<quint16>(line.size())) + line;
    }
    return bytes;
}

QByteArray Chunk(const char* tag, const QByteArray& data)
{
    // The length leaves out the padding byte: five bytes of data give a length of 5 and a chunk of
    // 14 bytes.
    QByteArray chunk = QByteArray(tag, 4) + Le32(static_cast<quint32>(data.size())) + data;
    if (data.size() % 2)
        chunk.append('\0');
    return chunk;
}

} // namespace

QList<SamplePicture> SamplePictures(QSize size, bool withPhotoCd)
{
    const QImage picture = Gradient(size);
    // MacPaint, the cursor and the clipboard picture have sizes of their own and take no notice of
    // size. The true passed to MagickBytes is for the coders of black-and-white pictures.
    QList<SamplePicture> samples = {
        {"a.jpg", QtBytes(picture, "jpeg")},
        {"a.png", QtBytes(picture, "png")},
        {"a.bmp", QtBytes(picture, "bmp")},
        {"a.tif", QtBytes(picture, "tiff")},
        {"a.gif", MagickBytes(picture, "GIF")},
        {"a.xpm", QtBytes(picture.convertToFormat(QImage::Format_Indexed8), "xpm")},
        {"a.pbm", MagickBytes(picture, "PBM")},
        {"a.pgm", MagickBytes(picture, "PGM")},
        {"a.ppm", QtBytes(picture, "ppm")},
        {"a.pam", MagickBytes(picture, "PAM")},
        {"a.ico", QtBytes(picture, "ico")},
        {"a.cur", MagickBytes(picture, "CUR")},
        {"a.tga", MagickBytes(picture, "TGA")},
        {"a.pcx", MagickBytes(picture, "PCX")},
        {"a.dcx", MagickBytes(picture, "DCX")},
        {"a.psd", MagickBytes(picture, "PSD")},
        {"a.sgi", MagickBytes(picture, "SGI")},
        {"a.ras", MagickBytes(picture, "SUN")},
        {"a.xwd", MagickBytes(picture, "XWD")},
        {"a.pct", MagickBytes(picture, "PICT")},
        {"a.jbg", MagickBytes(picture, "JBG", true)},
        {"a.cal", MagickBytes(picture, "CALS", true)},
        {"a.fax", MagickBytes(picture, "FAX", true)},
        {"a.mac", MacPaint()},
        {"a.cut", HaloCut(size)},
        {"a.ani", SampleAnimatedCursor()},
        {"a.clp", SampleClipboardFile(Gradient({20, 10}))},
        {"a.emf", EmfOfPicture(picture)},
    };
    if (withPhotoCd)
        samples.append({"a.pcd", MagickBytes(picture, "PCD")});
    return samples;
}

QByteArray SampleAnimatedCursor()
{
    // 36 is the header's own length: three numbers of four bytes and 24 zeros.
    const QByteArray header = Le32(36) + Le32(2) + Le32(2) + QByteArray(24, '\0');
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(32, 32, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    const QByteArray frames = QByteArray("fram") + Chunk("icon", QtBytes(red, "ico")) +
                              Chunk("icon", QtBytes(blue, "ico"));
    const QByteArray body = QByteArray("ACON") + Chunk("anih", header) + Chunk("LIST", frames);
    // The RIFF length counts from ACON on, so it is 8 less than the file's.
    return QByteArray("RIFF") + Le32(static_cast<quint32>(body.size())) + body;
}

QByteArray SampleClipboardFile(const QImage& picture)
{
    const QByteArray dib = QtBytes(picture, "bmp").mid(14); // without the file header
    const QByteArray text("hello");
    const int entries = 2;
    // An entry is 2 + 4 + 4 + 79 = 89 bytes, so after the 4-byte start and two entries the data
    // begins at 182: the text there, the bitmap at 187. A change to the entry's layout must change
    // the 89 too.
    const qint64 dataAt = 4 + entries * 89;
    const auto entry = [](quint16 format, qint64 length, qint64 offset) {
        return Le16(format) + Le32(static_cast<quint32>(length)) +
               Le32(static_cast<quint32>(offset)) + QByteArray(79, '\0');
    };
    return Le16(0xC350) + Le16(entries) + entry(1, text.size(), dataAt) +
           entry(8, dib.size(), dataAt + text.size()) + text + dib;
}
