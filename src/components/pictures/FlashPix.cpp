/*
 * Reads and writes FlashPix pictures: compound files that hold one picture at several resolutions,
 * each cut into tiles. Reading picks the largest resolution whose header is consistent, checks its
 * tiles against the data stream, then decodes them one by one into a QImage. Writing makes halved
 * copies, has WriteSubimage turn each into a header and a data stream, and describes them in a
 * property set. JPEG tables are shared through that set, so tile entries and properties must agree
 * in both directions.
 */
#include "components/pictures/FlashPix.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QUuid>
#include <QtEndian>
#include <algorithm>
#include <optional>

#include "components/pictures/CompoundFile.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/RasterWriterSupport.h"

using WriterSupport::PutLe32;

namespace {

const QString kStore = QStringLiteral("Data Object Store 000001");
const QString kContents = QStringLiteral("\005Image Contents");
const QString kHeader = QStringLiteral("Subimage 0000 Header");
const QString kData = QStringLiteral("Subimage 0000 Data");
// Tile offsets and the tile table's offset are counted from after these bytes, when reading and
// when writing.
constexpr int kStreamHeader = 28; // byte order, version, class id before a stream's fields
constexpr int kTile = 64;
// Bounds the headers looked at in a file. The writer stays well below it: halving the largest int
// down to 64 takes 25 steps.
constexpr int kMaxResolutions = 64;

// Property identifiers of the image contents: a resolution's or a JPEG
// table's number goes in the second 16 bits.
constexpr quint32 kResolutionCount = 0x01000000;
constexpr quint32 kHighestWidth = 0x01000002;
constexpr quint32 kHighestHeight = 0x01000003;
constexpr quint32 kSubimageWidth = 0x02000000;
constexpr quint32 kSubimageHeight = 0x02000001;
// With the number put in, resolution 2 has its colour under 0x02020002.
constexpr quint32 kSubimageColour = 0x02000002;
// Table 1 is stored under 0x03010001. Number 0 is not used, as a tile entry with 0 there has its
// tables in its own JPEG.
constexpr quint32 kJpegTable = 0x03000001;
constexpr quint32 kMaxJpegTable = 0x03000002;
constexpr quint32 kTypeUi4 = 0x13;
constexpr quint32 kTypeBlob = 0x41;

// Colour spaces and channel kinds of a subimage's colour.
constexpr quint32 kMonochrome = 1;
constexpr quint32 kPhotoYcc = 2;
constexpr quint32 kNifRgb = 3;
constexpr quint32 kOpacity = 0x7FFE;
// A flag in the low half of a channel's word, beside the channel kind; the colour space is in the
// high half.
constexpr quint32 kPremultiplied = 0x8000;

// The values are those stored in the third word of a tile's entry.
enum TileKind : quint32 { Plain = 0, OneColour = 1, Jpeg = 2 };

// Gives 0 for a place outside the bytes, so a caller that must tell a missing word from a stored 0
// checks the size itself.
quint32 U32(const QByteArray& b, qint64 at)
{
    return at >= 0 && at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

// A GUID as stored: its first three fields little endian.
QByteArray GuidBytes(const QUuid& id)
{
    // The RFC 4122 form is big endian. Reversing the first 4, 2 and 2 bytes turns
    // 56616000-C154-11CE into 00 60 61 56 54 C1 CE 11; the last eight bytes stay as they are.
    QByteArray b = id.toRfc4122();
    std::reverse(b.begin(), b.begin() + 4);
    std::reverse(b.begin() + 4, b.begin() + 6);
    std::reverse(b.begin() + 6, b.begin() + 8);
    return b;
}

const QUuid kContentsFormat(0x56616000, 0xC154, 0x11CE, 0x85, 0x53, 0x00, 0xAA, 0x00, 0xA1, 0xF9,
                            0x5B);
const QUuid kImageObject(0x56616700, 0xC154, 0x11CE, 0x85, 0x53, 0x00, 0xAA, 0x00, 0xA1, 0xF9,
                         0x5B);

// --- Property sets -------------------------------------------------------------

// The first section of a property set: each property's type and value.
class Properties
{
public:
    explicit Properties(const QByteArray& stream) : stream_(stream)
    {
        // The fixed part is 48 bytes, with the number of sections at 24 and the first section's
        // offset at 44. On an early return count_ stays 0, and every look-up then finds nothing.
        if (stream.size() < 48 || U32(stream, 24) == 0)
            return;
        section_ = U32(stream, 44);
        const quint32 count = U32(stream, section_ + 4);
        if (section_ + 8 > quint64(stream.size()) ||
            count > (quint64(stream.size()) - section_ - 8) / 8)
            return;
        count_ = count;
    }
    std::optional<quint32> Ui4(quint32 id) const
    {
        const qint64 at = ValueAt(id);
        if (at < 0 || U32(stream_, at) != kTypeUi4 || at + 8 > stream_.size())
            return std::nullopt;
        return U32(stream_, at + 4);
    }
    std::optional<QByteArray> Blob(quint32 id) const
    {
        // A blob is its type, its size in bytes and then the bytes. A size reaching past the
        // stream gives nothing instead of a shortened blob.
        const qint64 at = ValueAt(id);
        if (at < 0 || U32(stream_, at) != kTypeBlob || at + 8 > stream_.size())
            return std::nullopt;
        const quint32 size = U32(stream_, at + 4);
        if (size > stream_.size() - at - 8)
            return std::nullopt;
        return stream_.mid(at + 8, size);
    }

private:
    // Looks through the pairs of identifier and offset that follow the section's size and count.
    // Offsets count from the section's start; of two equal identifiers the first wins. Gives -1
    // when there is none.
    qint64 ValueAt(quint32 id) const
    {
        for (quint32 i = 0; i < count_; ++i) {
            const qint64 entry = section_ + 8 + 8 * qint64(i);
            if (U32(stream_, entry) == id)
                return section_ + qint64(U32(stream_, entry + 4));
        }
        return -1;
    }
    // Held by value, since the reader passes in a temporary.
    QByteArray stream_;
    quint32 section_ = 0;
    quint32 count_ = 0;
};

struct Property
{
    quint32 Id;
    quint32 Type;
    QByteArray Value; // what follows the type
};

// Lays out one section behind a 48-byte header, in the form Properties reads. Values are gathered
// first, because the table before them needs their offsets.
QByteArray PropertySet(const QUuid& format, const QList<Property>& properties)
{
    QByteArray values;
    QList<quint32> offsets;
    // Size and count, then 8 bytes a property. With two properties the values start at 24; if the
    // first is a plain number (type and value, 8 bytes), the second is at 32.
    const quint32 table = 8 + 8 * quint32(properties.size());
    for (const Property& property : properties) {
        offsets << table + quint32(values.size());
        PutLe32(values, property.Type);
        values += property.Value;
        // Values start on multiples of four. The padding is not counted in a blob's own size.
        values.append((4 - values.size() % 4) % 4, '\0');
    }
    QByteArray section;
    PutLe32(section, table + quint32(values.size()));
    PutLe32(section, quint32(properties.size()));
    for (qsizetype i = 0; i < properties.size(); ++i) {
        PutLe32(section, properties.at(i).Id);
        PutLe32(section, offsets.at(i));
    }
    section += values;
    QByteArray set;
    // The length is given because the literal holds zero bytes, which would otherwise end it.
    set.append("\xFE\xFF\0\0", 4);
    PutLe32(set, 0x00020005); // the system that wrote it
    set.append(16, '\0');
    PutLe32(set, 1);
    set += GuidBytes(format);
    // Where the section starts: the 44 bytes before this word and the word itself.
    PutLe32(set, 48);
    return set + section;
}

Property Ui4Property(quint32 id, quint32 value)
{
    QByteArray bytes;
    PutLe32(bytes, value);
    return {id, kTypeUi4, bytes};
}

Property BlobProperty(quint32 id, const QByteArray& blob)
{
    QByteArray bytes;
    PutLe32(bytes, quint32(blob.size()));
    return {id, kTypeBlob, bytes + blob};
}

// --- Reading -------------------------------------------------------------------

struct Subimage
{
    int Number = 0;
    QByteArray Header;
    int Width = 0, Height = 0, Tiles = 0, TileWidth = 0, TileHeight = 0, Channels = 0;
    // Counted from the start of Header, the stream header included.
    qint64 Table = 0;
    // The step from one entry to the next; it may be more than the 16 bytes that are read.
    quint32 EntryLength = 0;
};

// Reads and checks the header of one resolution. A value out of range, or a tile count that does
// not fit the size, gives nothing, so the caller can go on to another resolution.
std::optional<Subimage> SubimageOf(const CompoundFileReader& file, const QString& storage)
{
    bool numbered = false;
    Subimage s;
    // The last word of the name: "Resolution 0003" gives 3.
    s.Number = storage.section(QLatin1Char(' '), -1).toInt(&numbered);
    const std::optional<QByteArray> header = file.Stream({kStore, storage, kHeader});
    if (!numbered || !header || header->size() < kStreamHeader + 36)
        return std::nullopt;
    s.Header = *header;
    // Counts from the word after the fields' own length: 0 and 1 are the width and height, 2 the
    // tile count, 3 and 4 the tile's sides, 5 the channels, 6 the table's offset, 7 the length of
    // an entry.
    const auto field = [&](int n) { return U32(s.Header, kStreamHeader + 4 + 4 * n); };
    const auto small = [](quint32 v, quint32 max) { return v >= 1 && v <= max; };
    // Tested as unsigned values before they become int. The lower bound of 1 also keeps the
    // divisions below from dividing by zero; an entry needs 16 bytes for the four words ReadTile
    // takes.
    if (!small(field(0), DecodeLimits::MaxSide) || !small(field(1), DecodeLimits::MaxSide) ||
        !small(field(3), 1024) || !small(field(4), 1024) || !small(field(5), 4) || field(7) < 16)
        return std::nullopt;
    s.Width = int(field(0));
    s.Height = int(field(1));
    s.Tiles = int(std::min<quint32>(field(2), INT_MAX));
    s.TileWidth = int(field(3));
    s.TileHeight = int(field(4));
    s.Channels = int(field(5));
    s.Table = kStreamHeader + qint64(field(6));
    s.EntryLength = field(7);
    // Rounded up, so part tiles at the edges count: 130 by 70 pixels in tiles of 64 is 3 across
    // and 2 down, 6 tiles.
    const qint64 across = (s.Width + s.TileWidth - 1) / s.TileWidth;
    const qint64 down = (s.Height + s.TileHeight - 1) / s.TileHeight;
    if (s.Tiles != across * down ||
        s.Table + qint64(s.Tiles) * s.EntryLength > qint64(s.Header.size()))
        return std::nullopt;
    return s;
}

// PhotoYCC to RGB, the channels scaled as the format stores them.
void FromPhotoYcc(uchar* p)
{
    // All three values are worked out before p is overwritten. Chroma bytes of 156 and 137 mean no
    // colour: 100, 156, 137 becomes 136 in all three channels.
    const double y = 1.3584 * p[0];
    const double c1 = 2.2179 * (p[1] - 156);
    const double c2 = 1.8215 * (p[2] - 137);
    const auto clamp = [](double v) { return uchar(std::clamp(int(std::lround(v)), 0, 255)); };
    p[0] = clamp(y + c2);
    p[1] = clamp(y - 0.194 * c1 - 0.509 * c2);
    p[2] = clamp(y + c1);
}

// RGB back to the YCbCr a JPEG decoder took the stored channels for.
void ToStoredComponents(uchar* p)
{
    // Copied first, since p is overwritten in place. Rounding and the decoder's clipping mean the
    // stored values come back nearly, not always exactly.
    const double r = p[0], g = p[1], b = p[2];
    const auto clamp = [](double v) { return uchar(std::clamp(int(std::lround(v)), 0, 255)); };
    p[0] = clamp(0.299 * r + 0.587 * g + 0.114 * b);
    p[1] = clamp(-0.168736 * r - 0.331264 * g + 0.5 * b + 128);
    p[2] = clamp(0.5 * r - 0.418688 * g - 0.081312 * b + 128);
}

// One tile's channels, interleaved, tileWidth by tileHeight; an error code
// when the tile cannot be read.
int ReadTile(const Subimage& s, const QByteArray& data, const Properties& contents, int index,
             QByteArray& out)
{
    // An entry is four words: offset, size, kind and subtype. What the subtype means depends on
    // the kind.
    const qint64 entry = s.Table + qint64(index) * s.EntryLength;
    const qint64 offset = kStreamHeader + qint64(U32(s.Header, entry));
    const quint32 size = U32(s.Header, entry + 4);
    const quint32 kind = U32(s.Header, entry + 8);
    const quint32 subtype = U32(s.Header, entry + 12);
    const qint64 pixels = qint64(s.TileWidth) * s.TileHeight;
    out = QByteArray(pixels * s.Channels, '\0');
    // The colour is in the subtype, channel 0 in the lowest byte: 0xFF332211 gives 0x11, 0x22,
    // 0x33, 0xFF. Handled before the bounds check, as such a tile needs no data.
    if (kind == OneColour) {
        for (qint64 i = 0; i < pixels; ++i)
            for (int c = 0; c < s.Channels; ++c)
                out[i * s.Channels + c] = char((subtype >> (c == 3 ? 24 : 8 * c)) & 0xFF);
        return 0;
    }
    if (offset + size > data.size())
        return ImagingError::ErrorReadingFile;
    if (kind == Plain) {
        // A longer tile is accepted and its extra bytes are ignored.
        if (size < pixels * s.Channels)
            return ImagingError::ErrorReadingFile;
        out = data.mid(offset, pixels * s.Channels);
        return 0;
    }
    // A decoded JPEG is taken back to one or three channels here, so JPEG tiles with two or four
    // are turned down, as are unknown kinds.
    if (kind != Jpeg || (s.Channels != 1 && s.Channels != 3))
        return ImagingError::SubTypeNotSupported;
    QByteArray jpeg = data.mid(offset, size);
    // The top byte is the number of a shared table; 0 means the JPEG is complete in itself.
    if (const quint32 table = subtype >> 24) {
        const std::optional<QByteArray> tables = contents.Blob(kJpegTable | (table << 16));
        if (!tables || !tables->startsWith("\xFF\xD8") || !jpeg.startsWith("\xFF\xD8"))
            return ImagingError::ErrorReadingFile;
        // Makes one JPEG of two: the tables lose their end marker and the tile its start marker,
        // so that the tile's segments follow the tables directly.
        QByteArray merged = *tables;
        if (merged.endsWith("\xFF\xD9"))
            merged.chop(2);
        jpeg = merged + jpeg.mid(2);
    }
    QBuffer buffer(&jpeg);
    QImageReader reader(&buffer, "jpeg");
    const QImage decoded = reader.read();
    // A larger picture is accepted and its top left part used; a smaller one would leave the loops
    // below reading past its rows.
    if (decoded.isNull() || decoded.width() < s.TileWidth || decoded.height() < s.TileHeight)
        return ImagingError::ErrorReadingFile;
    const bool converted = ((subtype >> 16) & 0xFF) != 0;
    // Gives 32-bit pixels whatever the decoder returned, so that a row can be read as QRgb.
    const QImage rgb = decoded.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < s.TileHeight; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < s.TileWidth; ++x) {
            uchar* p =
                reinterpret_cast<uchar*>(out.data()) + (qint64(y) * s.TileWidth + x) * s.Channels;
            if (s.Channels == 1) {
                p[0] = uchar(qGray(row[x]));
                continue;
            }
            p[0] = uchar(qRed(row[x]));
            p[1] = uchar(qGreen(row[x]));
            p[2] = uchar(qBlue(row[x]));
            // Stored without the JPEG's colour conversion: the decoder's
            // conversion is undone.
            if (!converted)
                ToStoredComponents(p);
        }
    }
    return 0;
}

} // namespace

bool LooksLikeFlashPixPicture(const QByteArray& leading)
{
    // Shows only that the file is a compound file, a container other formats use as well. Whether
    // it holds a picture comes out when ReadFlashPixPicture looks for its store.
    return LooksLikeCompoundFile(leading);
}

RasterPicture ReadFlashPixPicture(const QByteArray& bytes)
{
    RasterPicture picture;
    const CompoundFileReader file(bytes);
    const QStringList storages = file.Children({kStore});
    if (!file.Ok() || storages.isEmpty()) {
        picture.Error = ImagingError::InvalidFileFormat;
        return picture;
    }
    // The largest resolution there is.
    std::optional<Subimage> best;
    int looked = 0;
    for (const QString& name : storages) {
        if (!name.startsWith(QLatin1StringView("Resolution "), Qt::CaseInsensitive))
            continue;
        // Counts storages by name, damaged ones too, which bounds the work on a file with a great
        // many.
        if (++looked > kMaxResolutions)
            break;
        const std::optional<Subimage> s = SubimageOf(file, name);
        // Compared by area, in 64 bits; the first of two equal ones stays. A resolution with a bad
        // header is passed over.
        if (s && (!best || qint64(s->Width) * s->Height > qint64(best->Width) * best->Height))
            best = s;
    }
    if (!best) {
        picture.Error = ImagingError::InvalidFileFormat;
        return picture;
    }
    const Subimage& s = *best;
    if (qint64(s.Width) * s.Height > DecodeLimits::MaxPixels) {
        picture.Error = ImagingError::NotEnoughMemory;
        return picture;
    }
    // A missing contents stream is not an error: the set is then empty, and the colour space below
    // follows from the number of channels.
    const Properties contents(file.Stream({kStore, kContents}).value_or(QByteArray()));
    quint32 space = s.Channels >= 3 ? kNifRgb : kMonochrome;
    bool premultiplied = false;
    // The blob has two words, then one for each channel, so the channels start at 8. A word of
    // 0x00038000 is space 3, channel 0, premultiplied.
    if (const std::optional<QByteArray> colour =
            contents.Blob(kSubimageColour | (quint32(s.Number) << 16))) {
        if (colour->size() >= 12)
            space = (U32(*colour, 8) >> 16) & 0x7FFF;
        for (int c = 0; c < s.Channels; ++c)
            premultiplied = premultiplied || (U32(*colour, 8 + 4 * c) & kPremultiplied);
    }
    const std::optional<QByteArray> data = file.Stream(
        {kStore, QStringLiteral("Resolution %1").arg(s.Number, 4, 10, QLatin1Char('0')), kData});
    if (!data) {
        picture.Error = ImagingError::ErrorReadingFile;
        return picture;
    }
    // Every tile inside the data before the picture is allocated.
    for (int i = 0; i < s.Tiles; ++i) {
        // One-colour tiles are left out, as their offset and size are not used.
        const qint64 entry = s.Table + qint64(i) * s.EntryLength;
        if (U32(s.Header, entry + 8) != OneColour &&
            kStreamHeader + qint64(U32(s.Header, entry)) + U32(s.Header, entry + 4) >
                data->size()) {
            picture.Error = ImagingError::ErrorReadingFile;
            return picture;
        }
    }
    // With two or four channels the last one is the opacity.
    const bool alpha = s.Channels == 2 || s.Channels == 4;
    QImage image(s.Width, s.Height,
                 alpha
                     ? (premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32)
                     : QImage::Format_RGB32);
    if (image.isNull()) {
        picture.Error = ImagingError::NotEnoughMemory;
        return picture;
    }
    const int across = (s.Width + s.TileWidth - 1) / s.TileWidth;
    QByteArray tile;
    for (int i = 0; i < s.Tiles; ++i) {
        if (const int error = ReadTile(s, *data, contents, i, tile)) {
            picture.Error = error;
            return picture;
        }
        // Tiles run along the rows: with 3 across, tile 4 is in column 1 of row 1.
        const int left = (i % across) * s.TileWidth;
        const int top = (i / across) * s.TileHeight;
        // Tiles are stored whole, so the part past the right or bottom edge is cut off here.
        for (int y = 0; y < s.TileHeight && top + y < s.Height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(top + y));
            for (int x = 0; x < s.TileWidth && left + x < s.Width; ++x) {
                auto* p = reinterpret_cast<uchar*>(tile.data()) +
                          (qint64(y) * s.TileWidth + x) * s.Channels;
                // Changes the tile in place, which works because each of its pixels is visited
                // once; the opacity byte is not touched.
                if (s.Channels >= 3 && space == kPhotoYcc)
                    FromPhotoYcc(p);
                const int a = alpha ? p[s.Channels - 1] : 255;
                const auto colour = [&](int c) {
                    // Qt's premultiplied format needs colours no greater than the opacity, which
                    // the stored bytes do not promise.
                    return premultiplied ? std::min<int>(p[c], a) : p[c];
                };
                // With one or two channels the first is grey and is used for red, green and blue.
                row[left + x] = s.Channels >= 3 ? qRgba(colour(0), colour(1), colour(2), a)
                                                : qRgba(colour(0), colour(0), colour(0), a);
            }
        }
    }
    // The depth in the file and not that of the QImage: 16 for grey with opacity.
    picture.BitsPerPixel = s.Channels == 1 ? 8 : s.Channels * 8;
    if (s.Channels == 1)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    picture.Image = std::move(image);
    return picture;
}

// --- Writing -------------------------------------------------------------------

namespace {

// The stream header every stream of a subimage starts with.
QByteArray StreamHeader()
{
    QByteArray header("\xFE\xFF\0\0", 4);
    header.append(kStreamHeader - 4, '\0');
    return header;
}

// A JPEG's table segments (quantisation and Huffman) and the rest of it.
struct SplitJpeg
{
    QByteArray Tables;
    QByteArray Rest;
};

// Sorts a JPEG's segments so that tiles can share one copy of their tables. Tables gets no start
// or end marker; these are added when it is stored as a property. Rest keeps the other segments in
// order and still starts with the start marker.
SplitJpeg SplitTables(const QByteArray& jpeg)
{
    SplitJpeg split;
    split.Rest = jpeg.left(2);
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && static_cast<uchar>(jpeg.at(at)) == 0xFF) {
        const uchar marker = static_cast<uchar>(jpeg.at(at + 1));
        // Big endian, and counting its own two bytes but not the marker: FF C4 00 1F is a segment
        // of 33 bytes.
        const int length =
            (static_cast<uchar>(jpeg.at(at + 2)) << 8) | static_cast<uchar>(jpeg.at(at + 3));
        // The scan's data is not made of segments with lengths, so the walk must stop here.
        if (marker == 0xDA) // the scan: the rest is data
            break;
        (marker == 0xDB || marker == 0xC4 ? split.Tables : split.Rest) += jpeg.mid(at, 2 + length);
        at += 2 + length;
    }
    split.Rest += jpeg.mid(at);
    return split;
}

QByteArray EncodeJpeg(const QImage& tile, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // Empty when encoding fails, which makes the whole writing fail.
    return writer.write(tile) ? bytes : QByteArray();
}

struct Written
{
    QByteArray Header;
    QByteArray Data;
};

// One resolution's two streams; sharedTables is set from its first JPEG
// tile and used by every tile with the same tables.
std::optional<Written> WriteSubimage(const QImage& image, int channels, bool plain, int quality,
                                     QByteArray& sharedTables)
{
    const int across = (image.width() + kTile - 1) / kTile;
    const int down = (image.height() + kTile - 1) / kTile;
    Written out;
    out.Data = StreamHeader();
    QByteArray entries;
    for (int ty = 0; ty < down; ++ty) {
        for (int tx = 0; tx < across; ++tx) {
            // Tiles past the edge repeat the picture's last column and row.
            QImage tile(kTile, kTile, image.format());
            for (int y = 0; y < kTile; ++y) {
                const int sy = std::min(ty * kTile + y, image.height() - 1);
                const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(sy));
                auto* to = reinterpret_cast<QRgb*>(tile.scanLine(y));
                for (int x = 0; x < kTile; ++x)
                    to[x] = from[std::min(tx * kTile + x, image.width() - 1)];
            }
            const QRgb first = tile.pixel(0, 0);
            bool oneColour = true;
            for (int y = 0; y < kTile && oneColour; ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
                oneColour = std::all_of(row, row + kTile, [first](QRgb p) { return p == first; });
            }
            // Taken before the tile adds anything, so that the size is the growth since then: 0
            // for a one-colour tile.
            const qint64 offset = out.Data.size() - kStreamHeader;
            quint32 kind = Plain;
            quint32 subtype = 0;
            if (oneColour) {
                kind = OneColour;
                // The byte order ReadTile expects: opaque red in three channels is 0xFF0000FF.
                subtype = channels == 1
                              ? quint32(qRed(first))
                              : quint32(qRed(first)) | quint32(qGreen(first)) << 8 |
                                    quint32(qBlue(first)) << 16 | quint32(qAlpha(first)) << 24;
            } else if (plain) {
                for (int y = 0; y < kTile; ++y) {
                    const auto* row = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
                    for (int x = 0; x < kTile; ++x) {
                        const char p[4] = {char(qRed(row[x])), char(qGreen(row[x])),
                                           char(qBlue(row[x])), char(qAlpha(row[x]))};
                        out.Data.append(p, channels == 3 ? 3 : channels == 1 ? 1 : 4);
                    }
                }
            } else {
                kind = Jpeg;
                // A grey tile is converted so that its JPEG has one component, matching the one
                // channel in the header.
                const QByteArray jpeg = EncodeJpeg(
                    channels == 1 ? tile.convertToFormat(QImage::Format_Grayscale8) : tile,
                    quality);
                if (jpeg.isEmpty())
                    return std::nullopt;
                const SplitJpeg split = SplitTables(jpeg);
                // Set once for the whole file, as the caller passes the same array for each
                // resolution. A tile with other tables is stored as a complete JPEG with table
                // number 0.
                if (sharedTables.isEmpty())
                    sharedTables = split.Tables;
                // Must decide both the bytes and the table number: Rest without the number could
                // not be decoded. Shared tables give 0x01012200 for colour and 0x01001100 for
                // grey.
                const bool shared = split.Tables == sharedTables;
                out.Data += shared ? split.Rest : jpeg;
                // Interleaved, chroma halved both ways, colour converted by
                // the JPEG itself where it has colour, the table's number.
                subtype =
                    (channels == 3 ? 0x22u << 8 | 1u << 16 : 0x11u << 8) | (shared ? 1u << 24 : 0u);
            }
            PutLe32(entries, quint32(offset));
            PutLe32(entries, quint32(out.Data.size() - kStreamHeader - offset));
            PutLe32(entries, kind);
            PutLe32(entries, subtype);
        }
    }
    out.Header = StreamHeader();
    // Nine words, 36 bytes, in the order SubimageOf reads them. The last is the length of an
    // entry, the four words written for each tile above.
    const quint32 fields[] = {
        36,    quint32(image.width()), quint32(image.height()), quint32(across * down), kTile,
        kTile, quint32(channels),
        36, // the tile table follows these fields
        16};
    for (const quint32 field : fields)
        PutLe32(out.Header, field);
    out.Header += entries;
    return out;
}

} // namespace

// Builds the whole file as a tree of nodes and writes it out at the end. Empty for a null picture
// or when a tile cannot be encoded.
QByteArray WriteFlashPixPicture(const QImage& picture, int jpegQuality)
{
    if (picture.isNull())
        return {};
    // Not premultiplied, so that a row can be tested against plain black and white.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    bool alpha = false;
    bool twoTone = true;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Looks at the pixels and not the format: an alpha channel that is opaque throughout
            // is not stored.
            alpha = alpha || qAlpha(row[x]) != 255;
            twoTone = twoTone && (row[x] == 0xFF000000u || row[x] == 0xFFFFFFFFu);
        }
    }
    const QImage full = alpha ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              : picture.convertToFormat(QImage::Format_RGB32);
    // Transparency takes four channels even for a grey picture, and such tiles must be plain, as
    // ReadTile takes JPEG with one or three channels.
    const int channels = alpha ? 4 : full.allGray() ? 1 : 3;
    // JPEG would blur a drawing's edges: it is stored plainly.
    const bool plain = alpha || twoTone;
    // Every resolution, halving down to one that fits a tile, smallest first.
    QList<QImage> resolutions{full};
    // 300 by 200 gives 150 by 100, 75 by 50 and 38 by 25: four resolutions, the smallest being
    // number 0. Halves are rounded up, so no side reaches 0.
    while (resolutions.first().width() > kTile || resolutions.first().height() > kTile) {
        const QSize half((resolutions.first().width() + 1) / 2,
                         (resolutions.first().height() + 1) / 2);
        // Scaled from the full picture each time, so that blur does not build up from step to
        // step.
        resolutions.prepend(full.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    if (resolutions.size() > kMaxResolutions)
        return {};
    QList<Property> properties{Ui4Property(kResolutionCount, quint32(resolutions.size())),
                               Ui4Property(kHighestWidth, quint32(full.width())),
                               Ui4Property(kHighestHeight, quint32(full.height()))};
    // A node is given as its name, whether it is a storage, its class id, its data and its
    // children.
    CompoundNode store{kStore, true, {}, {}, {}};
    QByteArray sharedTables;
    for (qsizetype n = 0; n < resolutions.size(); ++n) {
        const std::optional<Written> written =
            WriteSubimage(resolutions.at(n), channels, plain, jpegQuality, sharedTables);
        if (!written)
            return {};
        // The number in the name must be the one in the property identifiers below, since the
        // reader finds a resolution's colour by it.
        CompoundNode resolution{
            QStringLiteral("Resolution %1").arg(n, 4, 10, QLatin1Char('0')), true, {}, {}, {}};
        resolution.Children << CompoundNode{kHeader, false, {}, written->Header, {}}
                            << CompoundNode{kData, false, {}, written->Data, {}};
        store.Children << resolution;
        const quint32 index = quint32(n) << 16;
        QByteArray colour;
        PutLe32(colour, 1);
        PutLe32(colour, quint32(channels));
        const quint32 space = channels == 1 ? kMonochrome : kNifRgb;
        // For four channels the words end in 0x8000, 0x8001, 0x8002 and, for the opacity, 0xFFFE.
        for (int c = 0; c < channels; ++c)
            PutLe32(colour,
                    space << 16 | (c == 3 ? kOpacity : quint32(c)) | (alpha ? kPremultiplied : 0u));
        properties << Ui4Property(kSubimageWidth | index, quint32(resolutions.at(n).width()))
                   << Ui4Property(kSubimageHeight | index, quint32(resolutions.at(n).height()))
                   << BlobProperty(kSubimageColour | index, colour);
    }
    // Empty when no tile became a JPEG, as in a plain or one-colour picture; no entry then names a
    // table.
    if (!sharedTables.isEmpty()) {
        // Wrapped in start and end markers: ReadTile asks for the first and drops the second.
        properties << BlobProperty(kJpegTable | 1u << 16,
                                   QByteArray("\xFF\xD8") + sharedTables + "\xFF\xD9")
                   << Ui4Property(kMaxJpegTable, 1);
    }
    // Added after the loop, because the properties are complete only once all resolutions and the
    // shared tables are known.
    store.Children << CompoundNode{
        kContents, false, {}, PropertySet(kContentsFormat, properties), {}};
    CompoundNode root{{}, true, GuidBytes(kImageObject), {}, {store}};
    return WriteCompoundFile(root);
}
