/*
 * Turns a black-and-white picture into a chain of 0x5A fields carrying an image segment, and turns
 * such a chain, or a bare segment, back into a picture. Reading goes through SegmentOf, which
 * joins the picture data, then ParseSegment, which picks out size, coding and pixel bytes; rows
 * stored plainly are copied, and fax-coded rows are wrapped by FaxAsTiff for Qt's TIFF reader.
 * Writing reduces the image to one bit per pixel, tries G4, builds the segment and cuts it into
 * fields. Both directions share the convention that a set bit is black. LooksLikeIocaPicture tests
 * only the leading bytes, so a picture it accepts can still fail to parse.
 */
#include "components/pictures/Ioca.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include "components/pictures/ImageLibrary.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/RasterWriterSupport.h"

namespace {

// Fields of the document structure: 0x5A, a length counting from itself,
// a 3-byte identifier, a flag byte and 2 reserved bytes, then the data.
constexpr char kBeginImage[] = "\xD3\xA8\xFB";
constexpr char kEndImage[] = "\xD3\xA9\xFB";
constexpr char kImageDescriptor[] = "\xD3\xA6\xFB";
constexpr char kPictureData[] = "\xD3\xEE\xFB";
// Counts the 0x5A byte, which the stored length leaves out; that is why lengths are compared with
// and built from kFieldHeader - 1.
constexpr qsizetype kFieldHeader = 9;

// Image segment parameters.
constexpr uchar kBeginSegment = 0x70;
constexpr uchar kEndSegment = 0x71;
constexpr uchar kBeginContent = 0x91;
constexpr uchar kEndContent = 0x93;
constexpr uchar kImageSize = 0x94;
constexpr uchar kEncoding = 0x95;
constexpr uchar kIdeSize = 0x96;
constexpr uchar kLongCode = 0xFE;
constexpr uchar kImageData = 0x92;

// Compression identifiers.
constexpr uchar kG3OneDimension = 0x80;
constexpr uchar kG3TwoDimensions = 0x81;
constexpr uchar kG4 = 0x82;
constexpr uchar kNone = 0x03;

// Gives 0 when the two bytes run past the end, so a caller that must tell a real zero from a
// cut-off value has to check the size first.
quint16 Be16(const QByteArray& b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}

// The length is 16 bits and includes the 8 header bytes after 0x5A, so the caller must keep data
// small enough. Eight bytes of data give a stored length of 16 and a field of 17 bytes.
QByteArray Field(const char id[4], const QByteArray& data)
{
    QByteArray field(1, '\x5A');
    WriterSupport::PutBe16(field, quint16(kFieldHeader - 1 + data.size()));
    field.append(id, 3);
    field.append(3, '\0');
    return field + data;
}

// The image segment: the picture data fields' contents in order, or the
// bytes themselves when they are a bare segment.
std::optional<QByteArray> SegmentOf(const QByteArray& bytes)
{
    if (!bytes.isEmpty() && static_cast<uchar>(bytes.at(0)) == kBeginSegment)
        return bytes;
    QByteArray segment;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // Some files put a line end or padding between fields.
        if (bytes.at(at) != '\x5A') {
            ++at;
            continue;
        }
        // A field cut off inside its length reads as 0 here and is then refused by the minimum
        // below.
        const quint16 length = Be16(bytes, at + 1);
        if (length < kFieldHeader - 1 || at + 1 + length > bytes.size())
            return std::nullopt;
        // The data is what the length leaves after its own 8 header bytes: a length of 16 means 8
        // bytes from at + 9. Other kinds of field are stepped over.
        if (bytes.mid(at + 3, 3) == QByteArrayView(kPictureData, 3))
            segment += bytes.mid(at + kFieldHeader, length - (kFieldHeader - 1));
        at += 1 + length;
    }
    if (segment.isEmpty())
        return std::nullopt;
    return segment;
}

// What ParseSegment gathered. Compression stays -1 when the segment names no coding, which
// ReadIocaPicture treats as plain rows; Bits defaults to 1 in the same way.
struct Segment
{
    int Width = 0, Height = 0;
    int DotsPerInch = 0;
    int Compression = -1;
    int Bits = 1;
    QByteArray Data;
};

// Walks the parameters in order and skips codes it does not use. A parameter running past the end
// fails the whole segment, as does a missing size, but a missing end-of-segment code does not.
std::optional<Segment> ParseSegment(const QByteArray& s)
{
    Segment out;
    qsizetype at = 0;
    bool sized = false;
    while (at < s.size()) {
        const uchar code = static_cast<uchar>(s.at(at));
        // The long form has a second code byte and a 2-byte length, 4 bytes in all before the
        // value. It must be tested first, because the short form would take the second code for a
        // length.
        if (code == kLongCode) {
            if (at + 4 > s.size())
                return std::nullopt;
            const uchar second = static_cast<uchar>(s.at(at + 1));
            const quint16 length = Be16(s, at + 2);
            if (at + 4 + length > s.size())
                return std::nullopt;
            // Image data may come in several pieces; they are joined in the order found.
            if (second == kImageData)
                out.Data += s.mid(at + 4, length);
            at += 4 + length;
            continue;
        }
        if (at + 2 > s.size())
            return std::nullopt;
        const uchar length = static_cast<uchar>(s.at(at + 1));
        if (at + 2 + length > s.size())
            return std::nullopt;
        const QByteArray value = s.mid(at + 2, length);
        if (code == kImageSize && length >= 9) {
            // The value holds a unit byte, two resolutions, then width and height, each 2 bytes,
            // hence offsets 5 and 7 and the minimum of 9. Only the first resolution is used.
            out.Width = Be16(value, 5);
            out.Height = Be16(value, 7);
            // With unit 0, 3000 becomes 300 dots per inch; otherwise 1181 per 10 centimetres gives
            // 1181 * 0.254, rounded to 300.
            const int perBase = Be16(value, 1);
            // Resolution in units per 10 inches or per 10 centimetres.
            out.DotsPerInch = value.at(0) == 0 ? perBase / 10 : qRound(perBase * 0.254);
            sized = true;
        } else if (code == kEncoding && length >= 1) {
            out.Compression = static_cast<uchar>(value.at(0));
        } else if (code == kIdeSize && length >= 1) {
            out.Bits = static_cast<uchar>(value.at(0));
        } else if (code == kEndSegment) {
            // Anything after the end of the segment is ignored.
            break;
        }
        at += 2 + length;
    }
    if (!sized)
        return std::nullopt;
    return out;
}

// Fax-coded rows as a one-strip TIFF for libtiff to decode.
QByteArray FaxAsTiff(const Segment& s)
{
    // One directory entry; each is written with a count of 1. The list below is in ascending order
    // of Id, as TIFF requires, and tag 292 can be appended last without breaking it.
    struct Tag
    {
        quint16 Id;
        quint16 Type; // 3 short, 4 long
        quint32 Value;
    };
    // TIFF compression 4 is Group 4 and 3 is Group 3, whose one- or two-dimensional kind goes into
    // tag 292.
    const quint32 compression = s.Compression == kG4 ? 4 : 3;
    QList<Tag> tags{{256, 4, quint32(s.Width)},
                    {257, 4, quint32(s.Height)},
                    {258, 3, 1},
                    {259, 3, compression},
                    {262, 3, 0}, // white is zero
                    {273, 4, 0}, // the strip's offset, set below
                    {277, 3, 1},
                    {278, 4, quint32(s.Height)},
                    {279, 4, quint32(s.Data.size())}};
    if (compression == 3)
        tags << Tag{292, 4, s.Compression == kG3TwoDimensions ? 1u : 0u};
    const quint32 ifd = 8;
    // Header, entry count, 12 bytes per entry and the 4-byte link to the next directory. Nine tags
    // for G4 put the strip at 8 + 2 + 108 + 4 = 122; the tenth tag of G3 moves it to 134.
    const quint32 strip = ifd + 2 + 12 * quint32(tags.size()) + 4;
    QByteArray tiff("II*\0", 4);
    WriterSupport::PutLe32(tiff, ifd);
    WriterSupport::PutLe16(tiff, quint16(tags.size()));
    for (const Tag& tag : tags) {
        WriterSupport::PutLe16(tiff, tag.Id);
        WriterSupport::PutLe16(tiff, tag.Type);
        WriterSupport::PutLe32(tiff, 1);
        const quint32 value = tag.Id == 273 ? strip : tag.Value;
        // A short fills the first two bytes of the 4-byte value field, so two zero bytes must
        // follow to keep the entry 12 bytes long.
        if (tag.Type == 3) {
            WriterSupport::PutLe16(tiff, quint16(value));
            WriterSupport::PutLe16(tiff, 0);
        } else {
            WriterSupport::PutLe32(tiff, value);
        }
    }
    // No further directory follows; the fax data starts right after this link.
    WriterSupport::PutLe32(tiff, 0);
    return tiff + s.Data;
}

} // namespace

// Accepts a field with one of three identifiers, or a bare segment whose begin-content code
// appears at offsets 1 to 15. The caller must pass at least 9 or 4 leading bytes respectively.
bool LooksLikeIocaPicture(const QByteArray& leading)
{
    if (leading.size() >= kFieldHeader && leading.at(0) == '\x5A') {
        const QByteArray id = leading.mid(3, 3);
        return id == QByteArrayView(kBeginImage, 3) || id == "\xD3\xA8\xA8" || id == "\xD3\xA8\xAF";
    }
    return leading.size() >= 4 && static_cast<uchar>(leading.at(0)) == kBeginSegment &&
           leading.indexOf(char(kBeginContent)) > 0 && leading.indexOf(char(kBeginContent)) < 16;
}

RasterPicture ReadIocaPicture(const QByteArray& bytes)
{
    RasterPicture picture;
    const std::optional<QByteArray> segment = SegmentOf(bytes);
    const std::optional<Segment> s = segment ? ParseSegment(*segment) : std::nullopt;
    if (!s || s->Width <= 0 || s->Height <= 0) {
        picture.Error = ImagingError::InvalidFileFormat;
        return picture;
    }
    // Checked before any image is allocated, with the product taken in 64 bits so that large sides
    // cannot overflow it.
    if (s->Width > DecodeLimits::MaxSide || s->Height > DecodeLimits::MaxSide ||
        qint64(s->Width) * s->Height > DecodeLimits::MaxPixels) {
        picture.Error = ImagingError::NotEnoughMemory;
        return picture;
    }
    if (s->Bits != 1) {
        picture.Error = ImagingError::SubTypeNotSupported;
        return picture;
    }
    // Rows are padded to whole bytes: a width of 10 takes 2 bytes.
    const qint64 stride = (s->Width + 7) / 8;
    QImage image;
    if (s->Compression == kNone || s->Compression == -1) {
        // Too few bytes fail the read; surplus bytes are ignored.
        if (stride * s->Height > s->Data.size()) {
            picture.Error = ImagingError::ErrorReadingFile;
            return picture;
        }
        image = QImage(s->Width, s->Height, QImage::Format_Mono);
        if (image.isNull()) {
            picture.Error = ImagingError::NotEnoughMemory;
            return picture;
        }
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // Copied row by row because QImage pads its scan lines to 4 bytes, while the stored rows
        // are only padded to one.
        for (int y = 0; y < s->Height; ++y)
            std::memcpy(image.scanLine(y), s->Data.constData() + y * stride, size_t(stride));
    } else if (s->Compression == kG4 || s->Compression == kG3OneDimension ||
               s->Compression == kG3TwoDimensions) {
        QByteArray tiff = FaxAsTiff(*s);
        // The buffer reads from tiff without copying it, so tiff must outlive the reader.
        QBuffer buffer(&tiff);
        QImageReader reader(&buffer, "tiff");
        image = reader.read();
        if (image.isNull() || image.size() != QSize(s->Width, s->Height)) {
            picture.Error = ImagingError::ErrorReadingFile;
            return picture;
        }
        image = image.convertToFormat(QImage::Format_Mono);
    } else {
        picture.Error = ImagingError::SubTypeNotSupported;
        return picture;
    }
    picture.Image = image;
    picture.BitsPerPixel = 1;
    // A resolution of 0 means unknown and leaves the picture's own field unset.
    if (s->DotsPerInch > 0)
        picture.DotsPerInch = QSize(s->DotsPerInch, s->DotsPerInch);
    return picture;
}

// Returns an empty array for a null image or a side above 32767. Colours and greys are reduced by
// a plain threshold, without dithering.
QByteArray WriteIocaPicture(const QImage& image, int dotsPerInch)
{
    if (image.isNull() || image.width() > 0x7FFF || image.height() > 0x7FFF)
        return {};
    // Black where the picture is darker than mid grey.
    const QImage flat = WriterSupport::OverWhite(image);
    const int stride = (flat.width() + 7) / 8;
    // Starts all white, so only the dark pixels need setting below. Pixel 10 of a row is bit 0x80
    // >> 2 = 0x20 of its second byte.
    QByteArray data(qsizetype(stride) * flat.height(), '\0');
    for (int y = 0; y < flat.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x)
            if (qGray(row[x]) < 128)
                data[qsizetype(y) * stride + x / 8] |= char(0x80 >> (x % 8));
    }
    // G4 as a fax keeps a drawing small, but a dithered photo grows under
    // it: the rows are stored plainly where that is smaller, or where the
    // coder cannot be had.
    uchar compression = kNone;
    if (ImageLibrary* library = NeededImagingLibrary()) {
        int error = 0;
        const QByteArray g4 = library->FaxG4(data, flat.width(), flat.height(), error);
        // On an error, or when G4 saves nothing, data and compression both keep their plain
        // values; the two must change together or the reader would decode the rows wrongly.
        if (error == 0 && !g4.isEmpty() && g4.size() < data.size()) {
            data = g4;
            compression = kG4;
        }
    }
    // Stored per 10 inches, so 300 becomes 3000. An unknown resolution is written as 0, which
    // ReadIocaPicture takes as unknown again.
    const quint16 resolution =
        quint16(std::clamp(dotsPerInch > 0 ? dotsPerInch * 10 : 0, 0, 0x7FFF));

    QByteArray segment;
    // Each short parameter is a code, a length and that many bytes; the begin and end codes with
    // length 0 carry no value. A length that disagrees with its bytes would throw ParseSegment off
    // for everything after it.
    segment += char(kBeginSegment);
    segment += char(0);
    segment += char(kBeginContent);
    segment += char(1);
    segment += char(0xFF);
    segment += char(kImageSize);
    segment += char(9);
    segment += char(0); // units per 10 inches
    WriterSupport::PutBe16(segment, resolution);
    WriterSupport::PutBe16(segment, resolution);
    WriterSupport::PutBe16(segment, quint16(flat.width()));
    WriterSupport::PutBe16(segment, quint16(flat.height()));
    segment += char(kEncoding);
    segment += char(2);
    segment += char(compression);
    segment += char(0x01); // rows in order from the top
    segment += char(kIdeSize);
    segment += char(1);
    segment += char(1);
    // Pieces of 32752 bytes keep each length within its 2-byte field: 40000 bytes become 32752 and
    // 7248.
    for (qsizetype at = 0; at < data.size(); at += 0x7FF0) {
        const QByteArray part = data.mid(at, 0x7FF0);
        segment += char(kLongCode);
        segment += char(kImageData);
        WriterSupport::PutBe16(segment, quint16(part.size()));
        segment += part;
    }
    segment += char(kEndContent);
    segment += char(0);
    segment += char(kEndSegment);
    segment += char(0);

    // Repeats the unit, resolution and size of the segment, so the two must be changed together;
    // the reader here takes them from the segment only.
    QByteArray descriptor;
    descriptor += char(0);
    WriterSupport::PutBe16(descriptor, resolution);
    WriterSupport::PutBe16(descriptor, resolution);
    WriterSupport::PutBe16(descriptor, quint16(flat.width()));
    WriterSupport::PutBe16(descriptor, quint16(flat.height()));

    // The segment is cut every 32000 bytes regardless of where its parameters begin, which works
    // because SegmentOf joins the pieces before they are parsed. The fields must therefore stay in
    // order.
    QByteArray object = Field(kBeginImage, QByteArray(8, '\x40'));
    object += Field(kImageDescriptor, descriptor);
    // A field holds at most 32759 bytes of data.
    for (qsizetype at = 0; at < segment.size(); at += 32000)
        object += Field(kPictureData, segment.mid(at, 32000));
    object += Field(kEndImage, QByteArray(8, '\x40'));
    return object;
}
