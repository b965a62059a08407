/*
 * Turns a picture into the text of an EPS file in memory. WriteEpsPicture flattens the picture
 * over white, picks grey or RGB samples and writes the header and image dictionary. Ascii85 then
 * supplies the samples inline, straight after the image operator, where the filter on currentfile
 * reads them.
 */
#include "components/pictures/EpsWriter.h"

#include "components/pictures/RasterWriterSupport.h"

namespace {

// ASCII85 in lines of at most 75 characters, ended by "~>".
QByteArray Ascii85(const QByteArray& data)
{
    QByteArray out;
    // Five characters for four bytes, and a line break for every 60 bytes (75 characters).
    out.reserve(data.size() * 5 / 4 + data.size() / 60 + 8);
    int column = 0;
    const auto put = [&](char c) {
        out += c;
        if (++column == 75) {
            out += '\n';
            column = 0;
        }
    };
    const qsizetype size = data.size();
    for (qsizetype at = 0; at < size; at += 4) {
        const qsizetype count = std::min<qsizetype>(4, size - at);
        quint32 word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (k < count ? static_cast<quint8>(data.at(at + k)) : 0u);
        // Stands for five zero digits. A short last group of zeros is written out, as its length
        // tells how many bytes it holds.
        if (word == 0 && count == 4) {
            put('z');
            continue;
        }
        char digits[5];
        for (int k = 4; k >= 0; --k) {
            digits[k] = static_cast<char>('!' + word % 85);
            word /= 85;
        }
        // A final group of n bytes gives n + 1 characters.
        for (qsizetype k = 0; k <= count; ++k)
            put(digits[k]);
    }
    // Added without put, so that no line break falls between the two characters of the end mark.
    out += "~>\n";
    return out;
}

} // namespace

QByteArray WriteEpsPicture(const QImage& image)
{
    if (image.isNull())
        return {};
    const QImage flat = WriterSupport::OverWhite(image);
    const bool grey = flat.allGray();
    const int width = flat.width();
    const int height = flat.height();
    const QByteArray samples = WriterSupport::InterleavedSamples(flat, grey);
    const QByteArray w = QByteArray::number(width);
    const QByteArray h = QByteArray::number(height);
    QByteArray eps;
    eps += "%!PS-Adobe-3.0 EPSF-3.0\n";
    eps += "%%Creator: Lumivex 2.0\n";
    eps += "%%BoundingBox: 0 0 " + w + ' ' + h + '\n';
    eps += "%%LanguageLevel: 2\n";
    eps += "%%Pages: 1\n";
    eps += "%%EndComments\n";
    eps += "%%Page: 1 1\n";
    eps += "save\n";
    eps += w + ' ' + h + " scale\n";
    eps += grey ? "/DeviceGray setcolorspace\n" : "/DeviceRGB setcolorspace\n";
    eps += "<< /ImageType 1 /Width " + w + " /Height " + h + " /BitsPerComponent 8\n";
    eps += grey ? "   /Decode [0 1]\n" : "   /Decode [0 1 0 1 0 1]\n";
    // Maps the unit square, scaled above to one point a pixel, to sample rows from the top down: y
    // = 1 gives row 0, y = 0 gives row h.
    eps += "   /ImageMatrix [" + w + " 0 0 -" + h + " 0 " + h + "]\n";
    eps += "   /DataSource currentfile /ASCII85Decode filter\n>> image\n";
    eps += Ascii85(samples);
    eps += "restore\n";
    eps += "showpage\n";
    eps += "%%Trailer\n";
    eps += "%%EOF\n";
    return eps;
}
