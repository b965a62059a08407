/*
 * Decodes a GEM picture into a one-bit or indexed QImage. A check on the leading 16 bytes decides
 * whether the data qualifies, and the reader repeats it first, so the later steps can rely on its
 * ranges. Lines are then unpacked one at a time into a buffer of plane rows and passed through a
 * sink to a row writer, which copies them or gathers the plane bits into palette indexes. The
 * colour table goes on last, once decoding has succeeded.
 */
#include <QList>
#include <algorithm>
#include <cstring>

#include "components/pictures/PictureDecoder.h"
#include "components/pictures/RasterReaderSupport.h"
#include "components/pictures/RasterReaders.h"

using namespace RasterSupport;

namespace {

// Version, header length in words, planes, pattern length, pixel width
// and height in micrometres, line width in pixels, number of lines.
constexpr qint64 kHeaderBytes = 16;
constexpr int kMaxHeaderWords = 4096;

struct GemHeader
{
    // In bytes from the start of the file, though the header states it in 16-bit words.
    qint64 DataAt = 0;
    int Planes = 0;
    int PatternLength = 0;
    int Width = 0;
    int Height = 0;
    int MicronsX = 0;
    int MicronsY = 0;
};

// Does no bounds check of its own, so callers must first make sure that 16 bytes are there. The
// values are raw: LooksLikeGemPicture checks their ranges.
GemHeader HeaderOf(const QByteArray& b)
{
    GemHeader header;
    header.DataAt = 2LL * Be16(b, 2);
    header.Planes = Be16(b, 4);
    header.PatternLength = Be16(b, 6);
    header.MicronsX = Be16(b, 8);
    header.MicronsY = Be16(b, 10);
    header.Width = Be16(b, 12);
    header.Height = Be16(b, 14);
    return header;
}

// The colours of pixel values where the file holds none: white and black
// for one plane, else the desktop's standard colours, white first and
// black last.
QList<QRgb> StandardColours(int planes)
{
    if (planes == 1)
        return {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    if (planes == 2)
        return {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 0)};
    static const QRgb sixteen[] = {
        qRgb(255, 255, 255), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(0, 0, 0)};
    const int count = 1 << planes;
    QList<QRgb> colours;
    colours.reserve(count);
    // Black must sit at the highest index: with 3 planes the loop copies entries 0 to 6 and black
    // takes index 7, where the table has light grey.
    if (planes <= 4) {
        for (int i = 0; i < count - 1; ++i)
            colours.append(sixteen[i]);
        colours.append(qRgb(0, 0, 0));
        return colours;
    }
    // More planes than colours: a grey ramp from white to black.
    for (int i = 0; i < count; ++i) {
        const int level = 255 - i * 255 / (count - 1);
        colours.append(qRgb(level, level, level));
    }
    return colours;
}

// The palette of an "XIMG" header in the red, green, blue model (each
// part 0 to 1000); the standard colours otherwise.
QList<QRgb> ColoursOf(const QByteArray& b, const GemHeader& header)
{
    const int count = 1 << header.Planes;
    const qint64 paletteAt = 22;
    // The palette must end before the picture data starts: one plane needs DataAt to be at least
    // 22 + 12 = 34. ReadGemPicture has already checked that DataAt lies within the file, so this
    // also keeps the reads below inside it.
    if (header.DataAt < paletteAt + 6LL * count || !Fits(b, 16, 4) || b.mid(16, 4) != "XIMG" ||
        Be16(b, 20) != 0)
        return StandardColours(header.Planes);
    // Scales 0 to 1000 onto 0 to 255, rounded: 500 gives (127500 + 500) / 1000 = 128. Larger
    // values are taken as 1000.
    const auto part = [](int value) { return (std::min(value, 1000) * 255 + 500) / 1000; };
    QList<QRgb> colours;
    colours.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qint64 at = paletteAt + 6LL * i;
        colours.append(qRgb(part(Be16(b, at)), part(Be16(b, at + 2)), part(Be16(b, at + 4))));
    }
    return colours;
}

// Each line holds the rows of every plane in turn, coded as runs: 00 nn
// and a pattern repeated nn times; 80 nn and nn bytes as they are; any
// other byte a run of (byte & 7F) bytes, all set where its top bit is.
// "00 00 FF nn" before a line shows it nn times. Runs past the line's end
// are dropped.
int Unpack(const QByteArray& bytes, const GemHeader& header, const LineSink& sink)
{
    // Each plane's row is padded to whole bytes: 10 pixels in 4 planes take 2 * 4 = 8 bytes. The
    // line is filled as one piece, so a run may cross from one plane's row into the next.
    const qint64 lineBytes = (header.Width + 7) / 8 * qint64(header.Planes);
    const auto* data = reinterpret_cast<const quint8*>(bytes.constData());
    const qint64 size = bytes.size();
    QByteArray lineBuffer(lineBytes, '\0');
    auto* line = reinterpret_cast<quint8*>(lineBuffer.data());
    qint64 at = header.DataAt;
    int y = 0;
    while (y < header.Height) {
        int repeat = 1;
        qint64 out = 0;
        std::memset(line, 0, static_cast<size_t>(lineBytes));
        while (out < lineBytes) {
            if (at >= size)
                return ImagingError::ErrorReadingFile;
            const int code = data[at++];
            if (code == 0x00) {
                if (at >= size)
                    return ImagingError::ErrorReadingFile;
                const int count = data[at++];
                if (count == 0) {
                    if (size - at < 2)
                        return ImagingError::ErrorReadingFile;
                    if (data[at] != 0xFF)
                        return ImagingError::InvalidFileFormat;
                    // A count of 0 is taken as 1, since a line shown no times would leave y where
                    // it was.
                    repeat = std::max<int>(data[at + 1], 1);
                    at += 2;
                    continue;
                }
                // The pattern is stored once, however often it is repeated, so at moves by one
                // pattern length even when the line's end cuts the copies short.
                if (size - at < header.PatternLength)
                    return ImagingError::ErrorReadingFile;
                for (int i = 0; i < count && out < lineBytes; ++i) {
                    const qint64 n = std::min<qint64>(header.PatternLength, lineBytes - out);
                    std::memcpy(line + out, data + at, static_cast<size_t>(n));
                    out += n;
                }
                at += header.PatternLength;
            } else if (code == 0x80) {
                if (at >= size)
                    return ImagingError::ErrorReadingFile;
                const int count = data[at++];
                // The whole run must be in the file, and at passes all of it even where only part
                // fits the line; otherwise the next code would be read from the middle of the run.
                if (size - at < count)
                    return ImagingError::ErrorReadingFile;
                const qint64 n = std::min<qint64>(count, lineBytes - out);
                std::memcpy(line + out, data + at, static_cast<size_t>(n));
                out += n;
                at += count;
            } else {
                const qint64 n = std::min<qint64>(code & 0x7F, lineBytes - out);
                std::memset(line + out, (code & 0x80) ? 0xFF : 0x00, static_cast<size_t>(n));
                out += n;
            }
        }
        // The decoded bytes go out for the first row only; the repeats pass null in their place.
        // Repeats past the picture's height are dropped.
        for (int i = 0; i < repeat && y < header.Height; ++i)
            sink(y++, i == 0 ? line : nullptr);
    }
    return 0;
}

} // namespace

// Eight words is the smallest header that holds all the fields read here. Up to 32 planes count as
// this format although only 8 can be decoded, which lets ReadGemPicture answer SubTypeNotSupported
// instead of InvalidFileFormat.
bool LooksLikeGemPicture(const QByteArray& leading)
{
    if (!Fits(leading, 0, kHeaderBytes))
        return false;
    const int version = Be16(leading, 0);
    const int headerWords = Be16(leading, 2);
    const GemHeader header = HeaderOf(leading);
    return (version == 1 || version == 2) && headerWords >= 8 && headerWords <= kMaxHeaderWords &&
           header.Planes >= 1 && header.Planes <= 32 && header.PatternLength >= 1 &&
           header.PatternLength <= 8 && header.Width > 0 && header.Height > 0;
}

RasterPicture ReadGemPicture(const QByteArray& bytes)
{
    if (!LooksLikeGemPicture(bytes))
        return Failure(ImagingError::InvalidFileFormat);
    const GemHeader header = HeaderOf(bytes);
    if (!Fits(bytes, 0, header.DataAt))
        return Failure(ImagingError::ErrorReadingFile);
    // Up to 8 planes, a pixel value fits the one byte of an indexed row and the palette has at
    // most 256 entries.
    if (header.Planes > 8)
        return Failure(ImagingError::SubTypeNotSupported);
    const qint64 planeBytes = (header.Width + 7) / 8;
    const bool mono = header.Planes == 1;
    RasterPicture picture = MakePicture(
        QSize(header.Width, header.Height), mono ? QImage::Format_Mono : QImage::Format_Indexed8,
        [&](const LineSink& sink) { return Unpack(bytes, header, sink); },
        [&](QImage& image, int y, const quint8* line) {
            uchar* row = image.scanLine(y);
            if (mono) {
                std::memcpy(row, line, static_cast<size_t>(planeBytes));
                return;
            }
            for (int x = 0; x < header.Width; ++x)
                row[x] = static_cast<uchar>(PlanarValue(line, planeBytes, header.Planes, x));
        });
    if (!picture.Ok())
        return picture;
    picture.Image.setColorTable(ColoursOf(bytes, header));
    picture.BitsPerPixel = header.Planes == 1 ? 1 : header.Planes <= 4 ? 4 : 8;
    // Micrometres a pixel become pixels an inch: 85 gives 25400 / 85, about 299. A zero would be
    // divided by, so the resolution then stays as MakePicture left it.
    if (header.MicronsX > 0 && header.MicronsY > 0)
        picture.DotsPerInch =
            QSize(qRound(25400.0 / header.MicronsX), qRound(25400.0 / header.MicronsY));
    return picture;
}
