/*
 * Writes a picture as an ILBM file with a palette and packed bit planes. The image is first
 * brought to palette pixels and a plane count, from which the header, palette and body are built
 * as separate byte arrays. These become chunks of one form, which is itself wrapped as a chunk
 * once its size is known.
 */
#include <algorithm>

#include "components/pictures/RasterWriterSupport.h"
#include "components/pictures/RasterWriters.h"

using namespace WriterSupport;

namespace {

// The length written leaves out the padding byte, so a reader must skip that byte itself, as
// ChunksOf does.
void AppendChunk(QByteArray& out, const char* id, const QByteArray& data)
{
    out.append(id, 4);
    PutBe32(out, static_cast<quint32>(data.size()));
    out += data;
    if (data.size() & 1)
        out += '\0'; // chunks are padded to an even length
}

} // namespace

QByteArray WriteIffPicture(const QImage& image)
{
    // The header's size fields have 16 bits. The empty result makes WriteWithOwn report
    // ErrorWritingFile.
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return {};
    int planes = 0;
    const QImage pixels = PlanarPixelsOf(image, planes);
    const int width = pixels.width();
    const int height = pixels.height();
    const QList<QRgb> colours = pixels.colorTable();
    // Finds the first fully clear palette entry; the header has to name it, since the palette
    // chunk stores no alpha.
    const auto clear = std::find_if(colours.cbegin(), colours.cend(),
                                    [](QRgb colour) { return qAlpha(colour) == 0; });

    QByteArray header;
    PutBe16(header, static_cast<quint32>(width));
    PutBe16(header, static_cast<quint32>(height));
    PutBe32(header, 0); // position
    header += char(planes);
    header += char(clear != colours.cend() ? 2 : 0); // a clear colour, or none
    header += char(1);                               // ByteRun1
    header += char(0);
    PutBe16(header, static_cast<quint32>(clear != colours.cend() ? clear - colours.cbegin() : 0));
    header += char(1); // square pixels
    header += char(1);
    PutBe16(header, static_cast<quint32>(width));
    PutBe16(header, static_cast<quint32>(height));

    QByteArray palette;
    for (int i = 0; i < (1 << planes); ++i) {
        const QRgb colour = i < colours.size() ? colours.at(i) : 0;
        palette += char(qRed(colour));
        palette += char(qGreen(colour));
        palette += char(qBlue(colour));
    }

    const qint64 planeBytes = (width + 15) / 16 * 2;
    QByteArray line(planeBytes * planes, '\0');
    QByteArray body;
    for (int y = 0; y < height; ++y) {
        auto* planar = reinterpret_cast<quint8*>(line.data());
        SplitIntoPlanes(pixels, y, planes, planeBytes, planar);
        for (int p = 0; p < planes; ++p)
            AppendPackBits(body, planar + p * planeBytes, planeBytes);
    }

    QByteArray form("ILBM");
    // The header and palette have to come before the body, because ReadIffPicture looks at no
    // chunk after it.
    AppendChunk(form, "BMHD", header);
    AppendChunk(form, "CMAP", palette);
    AppendChunk(form, "BODY", body);
    QByteArray out;
    AppendChunk(out, "FORM", form);
    return out;
}
