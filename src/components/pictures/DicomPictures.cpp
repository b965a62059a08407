/*
 * Writes a picture as an uncompressed DICOM file and reads uncompressed DICOM files back into a
 * picture. The writer collects tagged elements in DataSet objects, one for the file's meta header
 * and one for the picture, and joins them behind the 128-byte preamble and the "DICM" mark. The
 * reader walks the elements into a DicomElements until it meets the pixel data, then checks the
 * fields against what it can decode and against the file's size before it allocates the image.
 * Samples of any accepted depth come out as 8 bits, grey or RGB.
 */
#include "components/pictures/DicomPictures.h"

#include <QDateTime>
#include <QUuid>
#include <QtEndian>

#include "components/pictures/PictureDecoder.h"
#include "components/pictures/RasterWriterSupport.h"

namespace {

constexpr char kSecondaryCapture[] = "1.2.840.10008.5.1.4.1.1.7";
constexpr char kExplicitLittle[] = "1.2.840.10008.1.2.1";
constexpr char kImplementationClass[] = "2.25.198274361752083146521087731452386921507";

// A UID of its own: "2.25." and a random UUID as one decimal number.
QByteArray NewUid()
{
    // These are the 16 raw bytes of the UUID, not hexadecimal text. As a number they have at most
    // 39 digits, so the UID stays within the 64 characters DICOM allows.
    const QByteArray hex = QUuid::createUuid().toRfc4122();
    // 128 bits to decimal by repeated division of the big-endian bytes.
    QList<quint8> value(hex.begin(), hex.end());
    QByteArray digits;
    bool nonZero = true;
    while (nonZero) {
        nonZero = false;
        quint32 remainder = 0;
        // One pass divides the whole number by ten and leaves its lowest digit as the remainder.
        // For the bytes 01 2C (300) the passes give 0, 0 and 3, each put in front of the last. The
        // remainder is at most 9, so current is at most 2559 and the quotient fits a byte.
        // Stopping at a zero quotient avoids leading zeros, and a value of zero still gives "0".
        for (quint8& byte : value) {
            const quint32 current = (remainder << 8) | byte;
            byte = static_cast<quint8>(current / 10);
            remainder = current % 10;
            nonZero = nonZero || byte != 0;
        }
        digits.prepend(char('0' + remainder));
    }
    return "2.25." + digits;
}

// Appends elements in explicit little-endian form: group, element, two letters for the value's
// type, length, value. Nothing is sorted, so callers must add elements in ascending order of their
// tags.
class DataSet
{
public:
    QByteArray Bytes;

    // A value of a VR with a 2-byte length, padded to an even length (UIDs
    // with a NUL, texts with a space).
    void Short(quint16 group, quint16 element, const char vr[3], QByteArray value)
    {
        // A UID of 25 characters is stored as 26 bytes, and the length written includes the
        // padding. The length field has 16 bits, so larger values need Ob.
        if (value.size() % 2)
            value += (qstrcmp(vr, "UI") == 0 || qstrcmp(vr, "OB") == 0) ? '\0' : ' ';
        Tag(group, element);
        Bytes.append(vr, 2);
        WriterSupport::PutLe16(Bytes, quint32(value.size()));
        Bytes += value;
    }
    void Us(quint16 group, quint16 element, quint16 value)
    {
        QByteArray bytes;
        WriterSupport::PutLe16(bytes, value);
        Short(group, element, "US", bytes);
    }
    void Ul(quint16 group, quint16 element, quint32 value)
    {
        QByteArray bytes;
        WriterSupport::PutLe32(bytes, value);
        Short(group, element, "UL", bytes);
    }
    // OB: two reserved bytes and a 4-byte length.
    void Ob(quint16 group, quint16 element, QByteArray value)
    {
        if (value.size() % 2)
            value += '\0';
        Tag(group, element);
        Bytes.append("OB\0\0", 4);
        WriterSupport::PutLe32(Bytes, quint32(value.size()));
        Bytes += value;
    }

private:
    void Tag(quint16 group, quint16 element)
    {
        WriterSupport::PutLe16(Bytes, group);
        WriterSupport::PutLe16(Bytes, element);
    }
};

} // namespace

QByteArray WriteDicomPicture(const QImage& image)
{
    if (image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return {};
    // The format's grey and RGB samples carry no transparency, so it is blended away first. The
    // grey test runs on the blended picture, and its result decides the samples per pixel, the
    // photometric text and the pixel layout together.
    const QImage flat = WriterSupport::OverWhite(image);
    const bool grey = flat.allGray();
    const QByteArray pixels = WriterSupport::InterleavedSamples(flat, grey);

    // Stored both in the meta header and in the data set below; the two must be equal.
    const QByteArray instance = NewUid();
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray date = now.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    const QByteArray time = now.toString(QStringLiteral("HHmmss")).toLatin1();

    // Built apart from the group length element, because that element comes first in the file but
    // holds the number of bytes that follow it in group 0002.
    DataSet meta;
    meta.Ob(0x0002, 0x0001, QByteArray("\0\1", 2));
    meta.Short(0x0002, 0x0002, "UI", kSecondaryCapture);
    meta.Short(0x0002, 0x0003, "UI", instance);
    meta.Short(0x0002, 0x0010, "UI", kExplicitLittle);
    meta.Short(0x0002, 0x0012, "UI", kImplementationClass);
    meta.Short(0x0002, 0x0013, "SH", "LUMIVEX_2_0");
    DataSet group;
    group.Ul(0x0002, 0x0000, static_cast<quint32>(meta.Bytes.size()));

    // The elements in ascending order of their tags, as the format asks.
    DataSet data;
    data.Short(0x0008, 0x0016, "UI", kSecondaryCapture);
    data.Short(0x0008, 0x0018, "UI", instance);
    data.Short(0x0008, 0x0020, "DA", date);
    data.Short(0x0008, 0x0030, "TM", time);
    // Elements with an empty value are still written with length zero: the standard wants them
    // present even when their value is unknown.
    data.Short(0x0008, 0x0050, "SH", {});
    data.Short(0x0008, 0x0060, "CS", "OT");
    data.Short(0x0008, 0x0064, "CS", "WSD");
    data.Short(0x0008, 0x0090, "PN", {});
    data.Short(0x0010, 0x0010, "PN", {});
    data.Short(0x0010, 0x0020, "LO", {});
    data.Short(0x0010, 0x0030, "DA", {});
    data.Short(0x0010, 0x0040, "CS", {});
    // Study and series get fresh UIDs on every call, so each file written stands as a study of its
    // own.
    data.Short(0x0020, 0x000D, "UI", NewUid());
    data.Short(0x0020, 0x000E, "UI", NewUid());
    data.Short(0x0020, 0x0010, "SH", {});
    data.Short(0x0020, 0x0011, "IS", "1");
    data.Short(0x0020, 0x0013, "IS", "1");
    data.Short(0x0020, 0x0020, "CS", {});
    // From here the elements describe the pixel layout and must agree with the bytes in pixels:
    // one or three samples per pixel, 8 bits allocated and stored, highest bit 7, unsigned. Planar
    // configuration 0, red, green and blue together for each pixel, has a meaning only with
    // several samples and is left out for grey.
    data.Us(0x0028, 0x0002, grey ? 1 : 3);
    data.Short(0x0028, 0x0004, "CS", grey ? "MONOCHROME2" : "RGB");
    if (!grey)
        data.Us(0x0028, 0x0006, 0);
    data.Us(0x0028, 0x0010, static_cast<quint16>(flat.height()));
    data.Us(0x0028, 0x0011, static_cast<quint16>(flat.width()));
    data.Us(0x0028, 0x0100, 8);
    data.Us(0x0028, 0x0101, 8);
    data.Us(0x0028, 0x0102, 7);
    data.Us(0x0028, 0x0103, 0);
    data.Ob(0x7FE0, 0x0010, pixels);

    QByteArray file(128, '\0');
    file += "DICM";
    file += group.Bytes;
    file += meta.Bytes;
    file += data.Bytes;
    return file;
}

bool LooksLikeDicomPicture(const QByteArray& leading)
{
    // Needs the first 132 bytes; a shorter beginning is refused even if the file is a DICOM one.
    return leading.size() >= 132 && leading.mid(128, 4) == "DICM";
}

namespace {

// The elements of a data set read in order, up to the pixel data.
struct DicomElements
{
    // The fields start at zero, so an element absent from the file fails the reader's checks on
    // samples, size or depth instead of passing as a real value. An absent planar configuration
    // reads as interleaved.
    bool Explicit = true;
    quint16 SamplesPerPixel = 0, Rows = 0, Columns = 0, BitsAllocated = 0, BitsStored = 0;
    quint16 Planar = 0, PixelRepresentation = 0, Frames = 1;
    QByteArray Photometric;
    QByteArray TransferSyntax;
    qsizetype PixelData = -1; // where the pixel data starts
    quint32 PixelLength = 0;
};

QByteArray TrimmedText(const QByteArray& value)
{
    // Padding may be spaces or NULs, and trimmed() does not remove NULs, so these go first;
    // otherwise a padded UID would not equal the constants it is compared with.
    QByteArray text = value;
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\0'))
        text.chop(1);
    return text.trimmed();
}

// Walks the elements from at; false when the data ends inside one.
bool WalkElements(const QByteArray& b, qsizetype at, DicomElements& e)
{
    // Every step moves on by at least the 8 header bytes, so the walk ends. Running out of
    // elements without meeting the pixel data also gives false.
    const qsizetype size = b.size();
    while (at + 8 <= size) {
        const auto* p = reinterpret_cast<const uchar*>(b.constData() + at);
        const quint16 group = qFromLittleEndian<quint16>(p);
        const quint16 element = qFromLittleEndian<quint16>(p + 2);
        // The meta header is always explicit; the data set as its syntax says.
        const bool isExplicit = group == 0x0002 || e.Explicit;
        quint32 length = 0;
        qsizetype header = 8;
        if (isExplicit) {
            // In explicit form these types have two reserved bytes and then a 4-byte length, 12
            // bytes of header in all; the others have a 2-byte length within 8. Taking one for the
            // other would misplace every later element.
            const QByteArray vr = b.mid(at + 4, 2);
            if (vr == "OB" || vr == "OW" || vr == "OF" || vr == "SQ" || vr == "UT" || vr == "UN" ||
                vr == "OD" || vr == "OL" || vr == "UC" || vr == "UR") {
                if (at + 12 > size)
                    return false;
                length = qFromLittleEndian<quint32>(p + 8);
                header = 12;
            } else {
                length = qFromLittleEndian<quint16>(p + 6);
            }
        } else {
            length = qFromLittleEndian<quint32>(p + 4);
        }
        const qsizetype value = at + header;
        // The pixel data ends the walk before its length is checked; ReadDicomPicture compares it
        // with the size of a frame.
        if (group == 0x7FE0 && element == 0x0010) {
            e.PixelData = value;
            e.PixelLength = length;
            return true;
        }
        // Sequences and items of undefined length are not walked into.
        if (length == 0xFFFFFFFFu || qint64(value) + length > size)
            return false;
        const QByteArray data = b.mid(value, length);
        const auto us = [&] {
            // A value too short for a 16-bit number counts as 0 and is not read past its end.
            return length >= 2 ? qFromLittleEndian<quint16>(data.constData()) : quint16(0);
        };
        if (group == 0x0002 && element == 0x0010) {
            e.TransferSyntax = TrimmedText(data);
            // Takes effect once the walk leaves group 0002. Only this UID, implicit little-endian,
            // has elements without type letters; any other syntax is walked as explicit, and the
            // caller then refuses those it cannot decode.
            e.Explicit = e.TransferSyntax != "1.2.840.10008.1.2";
        } else if (group == 0x0028) {
            switch (element) {
            case 0x0002:
                e.SamplesPerPixel = us();
                break;
            case 0x0004:
                e.Photometric = TrimmedText(data);
                break;
            case 0x0006:
                e.Planar = us();
                break;
            case 0x0008:
                e.Frames = static_cast<quint16>(TrimmedText(data).toUShort());
                break;
            case 0x0010:
                e.Rows = us();
                break;
            case 0x0011:
                e.Columns = us();
                break;
            case 0x0100:
                e.BitsAllocated = us();
                break;
            case 0x0101:
                e.BitsStored = us();
                break;
            case 0x0103:
                e.PixelRepresentation = us();
                break;
            default:
                break;
            }
        }
        at = value + length;
    }
    return false;
}

} // namespace

RasterPicture ReadDicomPicture(const QByteArray& bytes)
{
    RasterPicture picture;
    if (!LooksLikeDicomPicture(bytes)) {
        picture.Error = ImagingError::InvalidFileFormat;
        return picture;
    }
    DicomElements e;
    if (!WalkElements(bytes, 132, e)) {
        picture.Error = ImagingError::ErrorReadingFile;
        return picture;
    }
    // Just the two uncompressed little-endian syntaxes pass, since the samples are read straight
    // from the file below.
    if (e.TransferSyntax != "1.2.840.10008.1.2" && e.TransferSyntax != "1.2.840.10008.1.2.1") {
        picture.Error = ImagingError::SubTypeNotSupported;
        return picture;
    }
    const bool grey = e.Photometric == "MONOCHROME2" || e.Photometric == "MONOCHROME1";
    if (!(grey && e.SamplesPerPixel == 1) && !(e.Photometric == "RGB" && e.SamplesPerPixel == 3)) {
        picture.Error = ImagingError::SubTypeNotSupported;
        return picture;
    }
    // Signed samples are refused. A stored depth of zero would make storedMax zero, and a depth
    // above the allocated one would claim bits that a sample does not have.
    if ((e.BitsAllocated != 8 && e.BitsAllocated != 16) || e.PixelRepresentation != 0 ||
        e.BitsStored == 0 || e.BitsStored > e.BitsAllocated) {
        picture.Error = ImagingError::SubTypeNotSupported;
        return picture;
    }
    const int width = e.Columns;
    const int height = e.Rows;
    if (width == 0 || height == 0) {
        picture.Error = ImagingError::InvalidFileFormat;
        return picture;
    }
    if (width > DecodeLimits::MaxSide || height > DecodeLimits::MaxSide) {
        picture.Error = ImagingError::NotEnoughMemory;
        return picture;
    }
    const qint64 sampleBytes = e.BitsAllocated / 8;
    const qint64 plane = qint64(width) * height;
    // The size of one frame. A file with several frames has more pixel data than this, and only
    // the first is decoded.
    const qint64 frameBytes = plane * e.SamplesPerPixel * sampleBytes;
    // The stated length and the bytes really there are both tested, since the length comes from
    // the file and may claim more than follows. After this the sample reads below stay within
    // bytes.
    if (e.PixelLength < frameBytes || e.PixelData + frameBytes > bytes.size()) {
        picture.Error = ImagingError::ErrorReadingFile;
        return picture;
    }
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData() + e.PixelData);
    // Depths above 8 bits keep their top 8: with 12 stored bits the shift is 4, so 4095 becomes
    // 255. Smaller depths are stretched instead: with 4 bits, 7 becomes 7 * 255 / 15 = 119.
    const int shift = e.BitsStored > 8 ? e.BitsStored - 8 : 0;
    const quint32 storedMax = (1u << e.BitsStored) - 1;
    // The index counts samples, not bytes, so 16-bit data doubles it.
    const auto sample = [&](qint64 index) -> int {
        quint32 v = sampleBytes == 1 ? data[index] : qFromLittleEndian<quint16>(data + 2 * index);
        // Anything above the stored range is cut to its maximum; otherwise the result could pass
        // 255 and spill into the neighbouring colour in qRgb.
        v = std::min(v, storedMax);
        return static_cast<int>(e.BitsStored < 8 ? v * 255 / storedMax : v >> shift);
    };
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        picture.Error = ImagingError::NotEnoughMemory;
        return picture;
    }
    // In MONOCHROME1 the lowest value is white, so its samples are turned over after scaling to 8
    // bits.
    const bool inverted = e.Photometric == "MONOCHROME1";
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const qint64 i = qint64(y) * width + x;
            if (grey) {
                const int v = inverted ? 255 - sample(i) : sample(i);
                row[x] = qRgb(v, v, v);
            } else if (e.Planar == 1) {
                // With planar configuration 1 the whole red plane comes first, then green, then
                // blue, so one pixel's samples lie plane samples apart. Otherwise they are
                // neighbours: pixel 2 uses samples 6, 7 and 8.
                row[x] = qRgb(sample(i), sample(plane + i), sample(2 * plane + i));
            } else {
                row[x] = qRgb(sample(3 * i), sample(3 * i + 1), sample(3 * i + 2));
            }
        }
    }
    // Grey pixels were stored with three equal parts, so the conversion to one byte per pixel
    // keeps their values.
    picture.Image = grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
    picture.BitsPerPixel = grey ? 8 : 24;
    return picture;
}
