/*
 * Draws an enhanced metafile, a list of GDI drawing records, into a QImage. ReadEmfPicture takes
 * the canvas size and the device transform from the header, checks the size of every record up to
 * the end record, and then hands them in file order to a Player. The Player keeps a device
 * context's state, which some records change and later ones draw with, so the order of the records
 * matters. Fields are read through Record, and bitmaps through ShapeOfDib, which serves both the
 * memory estimate and the decoding. Record types without a case in Play are passed over.
 */
#include "components/pictures/MetafileReader.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

#include "components/pictures/DecodeBudget.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/RasterReaderSupport.h"

namespace {

using RasterSupport::Failure;
using RasterSupport::Fits;

constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
// The shortest header accepted. Its last fields used here are the device's size in millimetres, at
// bytes 80 to 87.
constexpr qint64 kHeaderBytes = 88;
// The resolution of the finished picture, 96 dots per inch or about 3.78 pixels a millimetre.
constexpr double kScreenPixelsPerMm = 96 / 25.4;

// Record types.
enum : quint32 {
    EmrHeader = 1,
    EmrPolyBezier = 2,
    EmrPolygon = 3,
    EmrPolyline = 4,
    EmrPolyBezierTo = 5,
    EmrPolylineTo = 6,
    EmrPolyPolyline = 7,
    EmrPolyPolygon = 8,
    EmrSetWindowExtEx = 9,
    EmrSetWindowOrgEx = 10,
    EmrSetViewportExtEx = 11,
    EmrSetViewportOrgEx = 12,
    EmrEof = 14,
    EmrSetPixelV = 15,
    EmrSetMapMode = 17,
    EmrSetBkMode = 18,
    EmrSetPolyFillMode = 19,
    EmrSetStretchBltMode = 21,
    EmrSetTextAlign = 22,
    EmrSetTextColor = 24,
    EmrSetBkColor = 25,
    EmrOffsetClipRgn = 26,
    EmrMoveToEx = 27,
    EmrExcludeClipRect = 29,
    EmrIntersectClipRect = 30,
    EmrScaleViewportExtEx = 31,
    EmrScaleWindowExtEx = 32,
    EmrSaveDc = 33,
    EmrRestoreDc = 34,
    EmrSetWorldTransform = 35,
    EmrModifyWorldTransform = 36,
    EmrSelectObject = 37,
    EmrCreatePen = 38,
    EmrCreateBrushIndirect = 39,
    EmrDeleteObject = 40,
    EmrAngleArc = 41,
    EmrEllipse = 42,
    EmrRectangle = 43,
    EmrRoundRect = 44,
    EmrArc = 45,
    EmrChord = 46,
    EmrPie = 47,
    EmrLineTo = 54,
    EmrArcTo = 55,
    EmrPolyDraw = 56,
    EmrSetArcDirection = 57,
    EmrBeginPath = 59,
    EmrEndPath = 60,
    EmrCloseFigure = 61,
    EmrFillPath = 62,
    EmrStrokeAndFillPath = 63,
    EmrStrokePath = 64,
    EmrSelectClipPath = 67,
    EmrAbortPath = 68,
    EmrFillRgn = 71,
    EmrPaintRgn = 74,
    EmrExtSelectClipRgn = 75,
    EmrBitBlt = 76,
    EmrStretchBlt = 77,
    EmrSetDiBitsToDevice = 80,
    EmrStretchDiBits = 81,
    EmrExtCreateFontIndirectW = 82,
    EmrExtTextOutA = 83,
    EmrExtTextOutW = 84,
    // Types 85 to 91 are the 16-bit forms of types 2 to 8, in the same order; Polys counts on that
    // to turn one into the other.
    EmrPolyBezier16 = 85,
    EmrPolygon16 = 86,
    EmrPolyline16 = 87,
    EmrPolyBezierTo16 = 88,
    EmrPolylineTo16 = 89,
    EmrPolyPolyline16 = 90,
    EmrPolyPolygon16 = 91,
    EmrPolyDraw16 = 92,
    EmrCreateMonoBrush = 93,
    EmrCreateDibPatternBrushPt = 94,
    EmrExtCreatePen = 95,
    EmrAlphaBlend = 114,
};

// Reads without a bounds check, from an address of any alignment. Callers must know that four
// bytes are there; Record::U makes that check for them.
quint32 U32(const char* at)
{
    return qFromLittleEndian<quint32>(at);
}

// Red is the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColorOf(quint32 ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// One record's bytes; every read outside them gives 0.
struct Record
{
    const char* data = nullptr;
    qint64 size = 0;

    // The length is compared with what is left after the offset, so no sum can overflow. A length
    // of 0 at the very end of the record passes.
    bool Has(qint64 at, qint64 length) const
    {
        return at >= 0 && length >= 0 && at <= size && length <= size - at;
    }
    quint32 U(qint64 at) const { return Has(at, 4) ? U32(data + at) : 0; }
    qint32 I(qint64 at) const { return static_cast<qint32>(U(at)); }
    qint16 I16(qint64 at) const
    {
        return Has(at, 2) ? qFromLittleEndian<qint16>(data + at) : qint16(0);
    }
    quint16 U16(qint64 at) const
    {
        return Has(at, 2) ? qFromLittleEndian<quint16>(data + at) : quint16(0);
    }
    quint8 U8(qint64 at) const { return Has(at, 1) ? static_cast<quint8>(data[at]) : 0; }
    // The bits are taken as they stand, so the result can be infinite or not a number; TransformAt
    // and Arc test for that before they use it.
    float F(qint64 at) const
    {
        const quint32 bits = U(at);
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QPointF Point(qint64 at) const { return QPointF(I(at), I(at + 4)); }
    // A rectangle stored as left, top, right, bottom.
    QRectF Rect(qint64 at) const
    {
        return QRectF(QPointF(I(at), I(at + 4)), QPointF(I(at + 8), I(at + 12)));
    }
};

// The shape of a device-independent bitmap from its header, checked
// against the bytes that hold its header and pixels.
struct DibShape
{
    // 12 marks the oldest header form, whose colour table has entries of three bytes instead of
    // four.
    qint64 HeaderSize = 0;
    qint64 Width = 0;
    qint64 Height = 0; // negative: rows stored top first
    // 0 means that no usable shape was found, which is what Ok tests.
    int Bits = 0;
    quint32 Compression = 0;
    qint64 Colours = 0;             // entries of its colour table
    qint64 TableAt = 0;             // where its colour table starts in the header bytes
    std::array<quint32, 4> Masks{}; // red, green, blue, alpha for bit fields

    // Rows are padded to a multiple of four bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) /
    // 32 = 8 words, so 32 bytes.
    qint64 RowBytes() const { return (Width * Bits + 31) / 32 * 4; }
    bool Ok() const { return Bits != 0; }
};

constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiBitFields = 3;

// Offsets count from the start of the record. An empty shape is returned for a bitmap that cannot
// be drawn, and nothing is allocated here, so BitmapPixels can call it for a record before any
// drawing starts.
DibShape ShapeOfDib(const Record& r, quint32 offBmi, quint32 cbBmi, quint32 offBits, quint32 cbBits)
{
    DibShape shape;
    // Both spans are checked first, since the header's address below is formed from these offsets.
    if (cbBmi < 12 || !r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits))
        return {};
    // This view ends with the stated header size, so a field beyond it reads as 0 even where the
    // record itself goes on.
    const Record header{r.data + offBmi, cbBmi};
    shape.HeaderSize = header.U(0);
    // This form holds unsigned 16-bit sides and no compression field, so its rows are taken as
    // bottom first and Compression stays plain.
    if (shape.HeaderSize == 12) {
        shape.Width = header.U16(4);
        shape.Height = header.U16(6);
        shape.Bits = header.U16(10);
    } else if (shape.HeaderSize >= 40 && shape.HeaderSize <= 124 && header.Has(0, 40)) {
        shape.Width = header.I(4);
        shape.Height = header.I(8);
        shape.Bits = header.U16(14);
        shape.Compression = header.U(16);
        shape.Colours = header.U(32);
    } else {
        return {};
    }
    // The height is held in 64 bits, so even the smallest 32-bit value has an absolute value here.
    // Both sides and their product must pass the limits before the shape is accepted.
    const qint64 rows = std::abs(shape.Height);
    if (shape.Width <= 0 || rows == 0 || shape.Width > DecodeLimits::MaxSide ||
        rows > DecodeLimits::MaxSide || shape.Width * rows > DecodeLimits::MaxPixels)
        return {};
    const int bits = shape.Bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return {};
    if (shape.Compression != kBiRgb && shape.Compression != kBiBitFields)
        return {}; // run-length, JPEG and PNG bitmaps are not drawn
    // The masks are applied to pixels of 16 or 32 bits; DecodeDib reads the other depths without
    // them.
    if (shape.Compression == kBiBitFields && bits != 16 && bits != 32)
        return {};
    qint64 tableAt = shape.HeaderSize;
    if (shape.Compression == kBiBitFields) {
        // A 40-byte header is followed by its three masks; larger ones hold
        // them, and from 56 bytes on the alpha mask too.
        const qint64 masksAt = 40;
        // With a 40-byte header the masks lie behind it, so the header span must reach byte 52.
        if (!header.Has(masksAt, 12))
            return {};
        for (int i = 0; i < 3; ++i)
            shape.Masks[i] = header.U(masksAt + 4 * i);
        if (shape.HeaderSize >= 56)
            shape.Masks[3] = header.U(52);
        if (shape.HeaderSize == 40)
            tableAt += 12;
    } else if (bits == 16) {
        // Without masks of their own, 16-bit pixels hold five bits a colour, red highest, and the
        // top bit is unused.
        shape.Masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (bits >= 24) {
        // Blue is the lowest byte. These masks serve 32-bit pixels; 24-bit ones are read byte by
        // byte in DecodeDib.
        shape.Masks = {0xFF0000, 0xFF00, 0xFF, 0};
    }
    // A count of 0 means a full table, and a larger one is cut to it: at 4 bits both 0 and 300
    // become 16 entries.
    if (bits <= 8) {
        const qint64 most = qint64(1) << bits;
        shape.Colours = shape.Colours == 0 || shape.Colours > most ? most : shape.Colours;
        const qint64 entry = shape.HeaderSize == 12 ? 3 : 4;
        if (!header.Has(tableAt, shape.Colours * entry))
            return {};
    } else {
        shape.Colours = 0;
    }
    shape.TableAt = tableAt;
    // Every row in the record: a bitmap that breaks off is not drawn.
    if (shape.RowBytes() > cbBits / rows)
        return {};
    // At this point all rows fit in cbBits: ten rows of 32 bytes need 320, and with 319 the
    // division gives 31 and the shape is refused. DecodeDib reads its rows without further checks
    // on the strength of this.
    return shape;
}

// The value of a bit field, scaled to 0..255.
int FieldValue(quint32 pixel, quint32 mask)
{
    // An empty mask must leave here: its count of trailing zeros is 32, and shifting a 32-bit
    // number that far is undefined.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const quint32 width = std::popcount(mask);
    const quint32 value = (pixel & mask) >> shift;
    // A mask of all 32 bits gets its largest value directly, for the same reason that a shift by
    // 32 is undefined.
    const quint32 most = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
    // Half the divisor is added to round to the nearest: a five-bit 16 gives (16 * 255 + 15) / 31
    // = 132, and 31 gives 255. The product is made in 64 bits because a wide field would overflow
    // 32.
    return int((quint64(value) * 255 + most / 2) / most);
}

// The bitmap's pixels, top row first. premultipliedAlpha: the fourth byte of
// 32-bit pixels is their (premultiplied) alpha, as an alpha blend states.
QImage DecodeDib(const Record& r, quint32 offBmi, quint32 cbBmi, quint32 offBits, quint32 cbBits,
                 bool premultipliedAlpha = false)
{
    // A null image is returned for a bitmap that cannot be decoded; Bitmap and CreateObject test
    // for it.
    const DibShape shape = ShapeOfDib(r, offBmi, cbBmi, offBits, cbBits);
    if (!shape.Ok())
        return {};
    const Record header{r.data + offBmi, cbBmi};
    QList<QRgb> table;
    const qint64 entry = shape.HeaderSize == 12 ? 3 : 4;
    // Table entries are stored blue, green, red. Each lies inside the header span, as ShapeOfDib
    // has checked.
    for (qint64 i = 0; i < shape.Colours; ++i) {
        const qint64 at = shape.TableAt + i * entry;
        table.append(qRgb(header.U8(at + 2), header.U8(at + 1), header.U8(at)));
    }
    // Without an alpha mask or the caller's word, the fourth byte of a 32-bit pixel is ignored and
    // the image is opaque.
    const bool alpha = shape.Masks[3] != 0 || (premultipliedAlpha && shape.Bits == 32);
    const QImage::Format format = premultipliedAlpha && shape.Bits == 32
                                      ? QImage::Format_ARGB32_Premultiplied
                                  : alpha ? QImage::Format_ARGB32
                                          : QImage::Format_RGB32;
    const int width = int(shape.Width);
    const int rows = int(std::abs(shape.Height));
    QImage image(width, rows, format);
    if (image.isNull())
        return {};
    const char* bits = r.data + offBits;
    for (int row = 0; row < rows; ++row) {
        // A positive height means that the bottom row is stored first: of three rows, stored row 0
        // goes to y 2.
        const int y = shape.Height > 0 ? rows - 1 - row : row;
        const auto* in = reinterpret_cast<const quint8*>(bits + row * shape.RowBytes());
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (shape.Bits) {
            case 1:
            case 4:
            case 8: {
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 reads byte 1 with
                // shift 4 and x = 3 reads the same byte with shift 0.
                const int perByte = 8 / shape.Bits;
                const int shift = 8 - shape.Bits * (x % perByte + 1);
                const int index = (in[x / perByte] >> shift) & ((1 << shape.Bits) - 1);
                // The table may be shorter than the depth allows, so an index beyond its end is
                // drawn black.
                out[x] = index < table.size() ? table.at(index) : qRgb(0, 0, 0);
                break;
            }
            case 24:
                out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]);
                break;
            default: {
                const quint32 pixel = shape.Bits == 16 ? qFromLittleEndian<quint16>(in + 2 * x)
                                                       : qFromLittleEndian<quint32>(in + 4 * x);
                // The caller's flag takes the top byte as alpha when there is no alpha mask;
                // otherwise the mask decides, and without one the pixel is opaque.
                const int a = premultipliedAlpha && shape.Masks[3] == 0 && shape.Bits == 32
                                  ? int(pixel >> 24)
                              : shape.Masks[3] ? FieldValue(pixel, shape.Masks[3])
                                               : 255;
                out[x] = qRgba(FieldValue(pixel, shape.Masks[0]), FieldValue(pixel, shape.Masks[1]),
                               FieldValue(pixel, shape.Masks[2]), a);
                break;
            }
            }
        }
    }
    return image;
}

// The parts of a logical font that Text uses, in the units of the record; they become a QFont when
// text is drawn, since the pixel size depends on the transform of that moment.
struct LogFont
{
    // In logical units. The sign matters: Text treats negative, positive and zero heights
    // differently.
    double Height = 0;
    // Tenths of a degree, counterclockwise: 900 makes the line run upwards.
    int Escapement = 0;
    // 400 is normal and 700 bold; a stored 0 leaves the choice open and is drawn as 400.
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    QString Face;
};

// One entry of the object table. What tells which of the pen, brush and font was filled in; the
// others keep their defaults and are not to be used.
struct GdiObject
{
    enum class Kind { Pen, Brush, Font };
    Kind What = Kind::Pen;
    QPen Pen;
    QBrush Brush;
    LogFont Font;
};

// What SaveDC keeps.
struct DrawingState
{
    QTransform World;
    int MapMode = 1; // MM_TEXT
    QPointF WindowOrg;
    QPointF ViewportOrg;
    // PageTransform divides by the window's extent, so Play ignores records that would set an
    // extent of 0.
    QSizeF WindowExt{1, 1};
    QSizeF ViewportExt{1, 1};
    // Width 0 is a cosmetic pen in Qt, one pixel wide at any scale.
    QPen Pen{QBrush(Qt::black), 0};
    QBrush Brush{Qt::white};
    LogFont Font;
    QColor TextColor{Qt::black};
    QColor BkColor{Qt::white};
    int BkMode = 2; // OPAQUE
    quint32 TextAlign = 0;
    Qt::FillRule FillRule = Qt::OddEvenFill;
    // In logical units, so a later change of transform also changes where this point falls on the
    // canvas.
    QPointF Current;
    bool Clockwise = false;
    bool Halftone = false;            // stretched bitmaps smoothed
    std::optional<QPainterPath> Clip; // canvas pixels; none: the whole picture
};

// Plays records onto one canvas. What RestoreDC must bring back belongs in s_; the object table,
// the path and the flags on what was drawn stay outside it and survive a restore. The painter is
// open on the canvas for the Player's whole life, so the Player must be gone before the canvas is
// used elsewhere.
class Player
{
public:
    Player(QImage& canvas, const QTransform& device, QSizeF pixelsPerMm, quint32 handles)
        : canvas_(canvas), device_(device), pixelsPerMm_(pixelsPerMm), handles_(handles),
          painter_(&canvas),
          textAllowed_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::TextAntialiasing);
        painter_.setPen(Qt::NoPen);
    }

    void Play(quint32 type, const Record& r);
    // The depth of the deepest bitmap drawn, when the records drew nothing
    // but bitmaps; 0 otherwise.
    int BitmapOnlyDepth() const { return drewOther_ ? 0 : bitmapDepth_; }

private:
    QTransform PageTransform() const;
    // Qt applies the left factor first: a point goes through the world transform, then the page's
    // mapping, then the device's.
    QTransform ToCanvas() const { return s_.World * PageTransform() * device_; }
    // Sets the painter to the state's transform and clip.
    void Prepare();
    // continues: the shape goes on from the current position, so inside a
    // path it extends the figure drawn so far.
    void Shape(const QPainterPath& logical, bool fill, bool stroke, bool continues = false);
    // The path must already be in canvas pixels, as the clip is.
    void Combine(const QPainterPath& canvasPath, quint32 mode);
    void Polys(const Record& r, quint32 type);
    void Arc(const Record& r, quint32 type);
    void Text(const Record& r, bool wide);
    void Bitmap(const QImage& image, QRectF source, QRectF target, quint32 rop);
    void Blit(const Record& r, quint32 type);
    void CreateObject(const Record& r, quint32 type);
    void SelectObject(quint32 index);
    QPainterPath RegionPath(const Record& r, qint64 at, qint64 bytes) const;
    static std::optional<QTransform> TransformAt(const Record& r, qint64 at);

    QImage& canvas_;
    QTransform device_; // the reference device's pixels to the picture's
    QSizeF pixelsPerMm_;
    // The header's count of handles; CreateObject takes an index from 1 to one below it.
    quint32 handles_;
    QPainter painter_;
    // Qt needs a QGuiApplication for fonts. Without one Text returns at once and the rest of the
    // picture is still drawn.
    bool textAllowed_;
    DrawingState s_;
    QList<DrawingState> saved_;
    // Selecting an object copies it into s_, so entries can be replaced or removed while they are
    // in use.
    QHash<quint32, GdiObject> objects_;
    std::optional<QPainterPath> path_; // canvas pixels, while a path is open
    // While this is true path_ holds a value, and Shape relies on it. After EndPath it is false
    // with path_ still set, which is the state the fill, stroke and clip records wait for.
    bool pathOpen_ = false;
    // Set by drawing that is not a bitmap; it makes BitmapOnlyDepth give 0.
    bool drewOther_ = false;
    int bitmapDepth_ = 0;
};

// Logical units to device pixels: the window's origin is taken off, the rest scaled, and the
// viewport's origin added. The metric and English modes have y growing upwards, hence their
// negative sy.
QTransform Player::PageTransform() const
{
    double sx = 1;
    double sy = 1;
    const double mmX = pixelsPerMm_.width();
    const double mmY = pixelsPerMm_.height();
    switch (s_.MapMode) {
    case 2: // MM_LOMETRIC
        // A unit is a tenth of a millimetre: at 3.78 pixels a millimetre, 100 units are 37.8
        // pixels.
        sx = mmX * 0.1, sy = -mmY * 0.1;
        break;
    case 3: // MM_HIMETRIC
        sx = mmX * 0.01, sy = -mmY * 0.01;
        break;
    case 4: // MM_LOENGLISH
        // A hundredth of an inch is 0.254 mm; the next mode is a tenth of that.
        sx = mmX * 0.254, sy = -mmY * 0.254;
        break;
    case 5: // MM_HIENGLISH
        sx = mmX * 0.0254, sy = -mmY * 0.0254;
        break;
    case 6: // MM_TWIPS
        // A twip is 1/1440 inch, and the factor 25.4 turns pixels a millimetre into pixels an
        // inch.
        sx = mmX * 25.4 / 1440, sy = -mmY * 25.4 / 1440;
        break;
    case 7: // MM_ISOTROPIC
    case 8: // MM_ANISOTROPIC
        // A window 1000 wide on a viewport 500 wide gives 0.5. Extents of opposite signs mirror
        // the axis.
        sx = s_.ViewportExt.width() / s_.WindowExt.width();
        sy = s_.ViewportExt.height() / s_.WindowExt.height();
        if (s_.MapMode == 7) {
            // Both axes take the smaller scale and keep their own signs, so shapes are not
            // distorted: 0.5 and -0.25 become 0.25 and -0.25.
            const double scale = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(scale, sx);
            sy = std::copysign(scale, sy);
        }
        break;
    default:
        // In text mode a unit is one device pixel and the extents play no part; the origins still
        // do.
        break;
    }
    return QTransform::fromTranslate(-s_.WindowOrg.x(), -s_.WindowOrg.y()) *
           QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(s_.ViewportOrg.x(), s_.ViewportOrg.y());
}

void Player::Prepare()
{
    // The clip is in canvas pixels, and the painter reads a clip path through its current
    // transform, so the transform must be cleared before the clip is set and put in place after
    // it.
    painter_.resetTransform();
    if (s_.Clip)
        painter_.setClipPath(*s_.Clip);
    else
        painter_.setClipping(false);
    painter_.setTransform(ToCanvas());
    // Bitmap may have left a raster operation set, which would otherwise apply to the next shape.
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The way to the canvas for shapes given in logical units. Between BeginPath and EndPath they are
// collected and nothing is painted, so fill and stroke have no effect then.
void Player::Shape(const QPainterPath& logical, bool fill, bool stroke, bool continues)
{
    if (pathOpen_) {
        // Points are mapped when they are added, so that a later change of transform leaves the
        // earlier part of the path where it was.
        const QPainterPath mapped = ToCanvas().map(logical);
        // Joining drops the new piece's own starting move, which keeps one figure that can be
        // closed and filled as a whole. An empty path has nothing to join, so the piece goes in
        // with its start.
        if (continues && path_->elementCount() > 0)
            path_->connectPath(mapped);
        else
            path_->addPath(mapped);
        return;
    }
    drewOther_ = true;
    Prepare();
    // The caller's path is constant, and the fill rule is that of the moment of drawing, so it is
    // set on a copy.
    QPainterPath shape = logical;
    shape.setFillRule(s_.FillRule);
    painter_.setPen(stroke ? s_.Pen : QPen(Qt::NoPen));
    painter_.setBrush(fill ? s_.Brush : QBrush(Qt::NoBrush));
    painter_.drawPath(shape);
}

void Player::Combine(const QPainterPath& canvasPath, quint32 mode)
{
    QPainterPath whole;
    whole.addRect(QRectF(canvas_.rect()));
    // With no clip the whole canvas stands in for it, so that intersecting with or cutting from it
    // has something to work on.
    const QPainterPath current = s_.Clip.value_or(whole);
    switch (mode) {
    case 1: // RGN_AND
        s_.Clip = current.intersected(canvasPath);
        break;
    case 2: // RGN_OR
        s_.Clip = current.united(canvasPath);
        break;
    case 3: // RGN_XOR
        // The parts that lie in one of the two areas but not in both.
        s_.Clip = current.subtracted(canvasPath).united(canvasPath.subtracted(current));
        break;
    case 4: // RGN_DIFF
        s_.Clip = current.subtracted(canvasPath);
        break;
    case 5: // RGN_COPY
        s_.Clip = canvasPath;
        break;
    // An unknown mode leaves the clip as it was.
    default:
        break;
    }
}

std::optional<QTransform> Player::TransformAt(const Record& r, qint64 at)
{
    // Six floats in the order of QTransform's own arguments. Without a value the caller keeps its
    // world transform.
    if (!r.Has(at, 24))
        return std::nullopt;
    const QTransform t(r.F(at), r.F(at + 4), r.F(at + 8), r.F(at + 12), r.F(at + 16), r.F(at + 20));
    // Values that are not finite or are beyond 1e9 are refused, since they would spread through
    // every later mapping.
    for (const double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > 1e9)
            return std::nullopt;
    return t;
}

QPainterPath Player::RegionPath(const Record& r, qint64 at, qint64 bytes) const
{
    // A region's header (32 bytes, its rectangles counted at 8), then its
    // rectangles.
    QPainterPath path;
    // A region that does not fit its record, or counts more rectangles than it has room for, gives
    // an empty path.
    if (bytes < 32 || !r.Has(at, bytes))
        return path;
    const qint64 count = r.U(at + 8);
    // 16 bytes a rectangle: 64 bytes leave room for two after the header.
    if (count > (bytes - 32) / 16)
        return path;
    // Rectangles that may overlap: their union.
    path.setFillRule(Qt::WindingFill);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 rect = at + 32 + 16 * i;
        path.addRect(r.Rect(rect).normalized());
    }
    return path;
}

// Handles lines, polygons and curves with 32-bit or 16-bit points. The points are checked against
// the record first, then made into one path and handed to Shape, with the current position moved
// by the forms that go on from it.
void Player::Polys(const Record& r, quint32 type)
{
    const bool small = type >= EmrPolyBezier16 && type <= EmrPolyDraw16;
    const qint64 pointBytes = small ? 4 : 8;
    const auto pointAt = [&](qint64 at) {
        return small ? QPointF(r.I16(at), r.I16(at + 2)) : r.Point(at);
    };
    // Maps a 16-bit type to its 32-bit twin: 86 - 85 + 2 = 3, a polygon.
    const quint32 kind = small ? type - EmrPolyBezier16 + EmrPolyBezier : type;
    if (type == EmrPolyPolyline || type == EmrPolyPolygon || type == EmrPolyPolyline16 ||
        type == EmrPolyPolygon16) {
        // The number of figures is at 24 and the sum of their points at 28; from 32 on come the
        // points of each figure, then all points in one run.
        const qint64 polys = r.U(24);
        const qint64 total = r.U(28);
        if (polys > r.size / 4 || total > r.size / pointBytes || !r.Has(32, polys * 4) ||
            !r.Has(32 + polys * 4, total * pointBytes))
            return;
        QPainterPath path;
        qint64 at = 32 + polys * 4;
        qint64 used = 0;
        const bool polygon = kind == EmrPolyPolygon;
        for (qint64 p = 0; p < polys; ++p) {
            const qint64 count = r.U(32 + p * 4);
            // The figures' counts must stay within the stated sum: with 10 points and 8 used, a
            // count of 3 drops the whole record, as nothing has been drawn yet.
            if (count > total - used)
                return;
            for (qint64 i = 0; i < count; ++i, at += pointBytes)
                i == 0 ? path.moveTo(pointAt(at)) : path.lineTo(pointAt(at));
            if (polygon && count > 0)
                path.closeSubpath();
            used += count;
        }
        // One path for all figures lets the fill rule work between them, so a polygon inside
        // another can be a hole.
        Shape(path, polygon, true);
        return;
    }
    const qint64 count = r.U(24);
    if (count > r.size / pointBytes || !r.Has(28, count * pointBytes))
        return;
    QList<QPointF> points;
    for (qint64 i = 0; i < count; ++i)
        points.append(pointAt(28 + i * pointBytes));
    QPainterPath path;
    switch (kind) {
    case EmrPolygon:
    case EmrPolyline:
        if (points.isEmpty())
            return;
        path.moveTo(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points.at(i));
        if (kind == EmrPolygon)
            path.closeSubpath();
        Shape(path, kind == EmrPolygon, true);
        return;
    case EmrPolyBezier:
        if (points.size() < 4)
            return;
        path.moveTo(points.first());
        // A start and then three points a curve. Points left over are ignored: six points give one
        // curve.
        for (qsizetype i = 1; i + 2 < points.size(); i += 3)
            path.cubicTo(points.at(i), points.at(i + 1), points.at(i + 2));
        Shape(path, false, true);
        return;
    case EmrPolylineTo:
    case EmrPolyBezierTo:
        // These forms go on from the current position, which the record does not repeat.
        path.moveTo(s_.Current);
        for (qsizetype i = 0; i < points.size(); ++i) {
            if (kind == EmrPolylineTo) {
                path.lineTo(points.at(i));
            } else if (i + 2 < points.size()) {
                path.cubicTo(points.at(i), points.at(i + 1), points.at(i + 2));
                // A curve uses three points, two here and one by the loop. One or two points left
                // at the end are passed over.
                i += 2;
            }
        }
        // Moved even while a path is open, because the next record starts from here.
        s_.Current = path.currentPosition();
        Shape(path, false, true, true);
        return;
    case EmrPolyDraw: {
        // The points, then one type byte for each.
        const qint64 typesAt = 28 + count * pointBytes;
        if (!r.Has(typesAt, count))
            return;
        path.moveTo(s_.Current);
        for (qint64 i = 0; i < count; ++i) {
            const quint8 t = r.U8(typesAt + i);
            // The lowest bit closes the figure and is masked off to find the kind: 3 is a line, 2,
            // that also closes.
            switch (t & ~1) {
            case 6: // PT_MOVETO
                path.moveTo(points.at(i));
                break;
            case 2: // PT_LINETO
                path.lineTo(points.at(i));
                break;
            case 4: // PT_BEZIERTO
                if (i + 2 < count) {
                    path.cubicTo(points.at(i), points.at(i + 1), points.at(i + 2));
                    i += 2;
                }
                break;
            default:
                // An unknown kind drops the whole record; neither the path nor the current
                // position has been touched.
                return;
            }
            // The type is read again because a curve has moved i to its last point, and the
            // closing bit is taken from there.
            if (r.U8(typesAt + i) & 1)
                path.closeSubpath();
        }
        s_.Current = path.currentPosition();
        Shape(path, false, true, true);
        return;
    }
    default:
        return;
    }
}

// Turns GDI's arcs into Qt's. An angle arc gives its angles; the others give a box and two points,
// whose directions from the centre mark the start and end.
void Player::Arc(const Record& r, quint32 type)
{
    if (type == EmrAngleArc) {
        if (!r.Has(0, 28))
            return;
        const QPointF centre = r.Point(8);
        const double radius = r.U(16);
        const double start = r.F(20);
        const double sweep = r.F(24);
        if (!std::isfinite(start) || !std::isfinite(sweep))
            return;
        const QRectF box(centre - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
        QPainterPath path;
        path.moveTo(s_.Current);
        // Qt draws a line from the path's position to the start of the arc, as this record asks.
        // Angles are in degrees, counterclockwise.
        path.arcTo(box, start, sweep);
        s_.Current = path.currentPosition();
        Shape(path, false, true, true);
        return;
    }
    if (!r.Has(0, 40))
        return;
    const QRectF box = r.Rect(8).normalized();
    // An empty box would make the divisions in angleOf divide by 0.
    if (box.isEmpty())
        return;
    const QPointF centre = box.center();
    const auto angleOf = [&](QPointF p) {
        // Qt wants the angle on the ellipse as if it were squeezed to a circle, hence the division
        // by the sides; y is negated because it grows downwards. In a box 200 by 100, a point 100
        // right of and 50 below the centre gives -45 degrees.
        return std::atan2(-(p.y() - centre.y()) / box.height(),
                          (p.x() - centre.x()) / box.width()) *
               180.0 / std::numbers::pi;
    };
    const double start = angleOf(r.Point(24));
    const double end = angleOf(r.Point(32));
    // From 90 to 0 degrees this is -90: kept as it is for clockwise, turned into 270 for
    // counterclockwise.
    double sweep = end - start;
    // Drawn counterclockwise unless the arc direction says otherwise; the
    // same start and end make a whole ellipse.
    if (s_.Clockwise)
        sweep = sweep >= 0 ? sweep - 360 : sweep;
    else
        sweep = sweep <= 0 ? sweep + 360 : sweep;
    QPainterPath path;
    if (type == EmrPie) {
        // The path goes from the centre to the arc's start, along the arc, and back to the centre
        // on closing.
        path.moveTo(centre);
        path.arcTo(box, start, sweep);
        path.closeSubpath();
    } else if (type == EmrArcTo) {
        // The line from the current position to the arc's start belongs to this record, unlike the
        // plain arc below.
        path.moveTo(s_.Current);
        path.arcTo(box, start, sweep);
        s_.Current = path.currentPosition();
    } else {
        // Moves to the arc's start first, so that no line leads up to it.
        path.arcMoveTo(box, start);
        path.arcTo(box, start, sweep);
        if (type == EmrChord)
            path.closeSubpath();
    }
    Shape(path, type == EmrChord || type == EmrPie, true, type == EmrArcTo);
}

// The font is made at its size in canvas pixels, and frame divides that scale out again before it
// applies the transform. Widths and alignment offsets are therefore in canvas pixels, while the
// anchor, the box and the stored advances are in logical units.
void Player::Text(const Record& r, bool wide)
{
    // Bounds, graphics mode and scales, then the text's reference point,
    // length, offset, options, rectangle and the offset of its advances.
    if (!r.Has(0, 76) || !textAllowed_)
        return;
    const QPointF reference = r.Point(36);
    const qint64 count = r.U(44);
    const qint64 textAt = r.U(48);
    const quint32 options = r.U(52);
    const QRectF box = r.Rect(56).normalized();
    const qint64 advancesAt = r.U(72);
    const qint64 charBytes = wide ? 2 : 1;
    if (count > r.size || !r.Has(textAt, count * charBytes))
        return;
    QString text;
    text.reserve(count);
    // Wide text is taken as UTF-16 units. Narrow text has each byte taken as the character of that
    // number, without regard to a code page.
    for (qint64 i = 0; i < count; ++i)
        text += QChar(wide ? r.U16(textAt + 2 * i) : char16_t(r.U8(textAt + i)));
    QList<double> advances;
    // With ETO_PDY the advances come in pairs, across and down.
    const qint64 step = (options & 0x2000) ? 8 : 4;
    // Advances that do not fit in the record are left out, and the text is then spaced by the
    // font's own widths.
    if (advancesAt != 0 && count <= r.size / step && r.Has(advancesAt, count * step))
        for (qint64 i = 0; i < count; ++i)
            advances.append(r.I(advancesAt + i * step));

    const QTransform toCanvas = ToCanvas();
    // The transform without its shift, so that it can be placed at the anchor instead of the
    // origin.
    const QTransform linear(toCanvas.m11(), toCanvas.m12(), toCanvas.m21(), toCanvas.m22(), 0, 0);
    const double determinant = linear.determinant();
    // The square root of the area's growth is a mean of the two scales: 2 across and 8 down give
    // 4.
    const double scale = std::sqrt(std::abs(determinant));
    // Written as a negated test so that a scale that is not a number fails too. Both em and frame
    // divide by this value.
    if (!(scale > 1e-6) || !std::isfinite(scale))
        return;
    // With a scale of 2, a height of -10 makes 20 pixels, a height of 10 makes 16, and 0 makes 12
    // at any scale.
    const LogFont& logFont = s_.Font;
    // A negative height is the characters' own; a positive one includes
    // the internal leading. Height 0 is the usual 12 pixels.
    const double em = logFont.Height < 0   ? -logFont.Height
                      : logFont.Height > 0 ? logFont.Height * 0.8
                                           : 12 / scale;
    QFont font;
    if (!logFont.Face.isEmpty())
        font.setFamily(logFont.Face);
    // Qt takes pixel sizes above 0, so text too small to see still gets a font of one pixel.
    font.setPixelSize(std::clamp(qRound(em * scale), 1, 16384));
    font.setWeight(QFont::Weight(std::clamp(logFont.Weight == 0 ? 400 : logFont.Weight, 1, 1000)));
    font.setItalic(logFont.Italic);
    font.setUnderline(logFont.Underline);
    font.setStrikeOut(logFont.StrikeOut);
    const QFontMetricsF metrics(font);

    // The text's own frame, in canvas pixels: upright whatever the map
    // mode's direction of y, turned by the escapement.
    const QPointF anchor = (s_.TextAlign & 1) ? s_.Current : reference; // TA_UPDATECP
    // A negative determinant means that the transform mirrors, as the modes with y upwards do. One
    // more flip cancels that, so the letters are not reversed.
    const QTransform upright = determinant < 0 ? QTransform::fromScale(1, -1) : QTransform();
    // In the order applied: canvas pixels shrunk to logical size, turned by the escapement,
    // flipped if needed, taken through the transform, and moved to the anchor.
    const QTransform frame =
        QTransform::fromScale(1 / scale, 1 / scale) *
        QTransform().rotate(-logFont.Escapement / 10.0) * upright * linear *
        QTransform::fromTranslate(toCanvas.map(anchor).x(), toCanvas.map(anchor).y());
    double width = 0;
    QList<double> xs;
    // xs holds where each character starts, measured from the start of the text: advances 5 and 7
    // at a scale of 2 give 0 and 10, and a width of 24.
    if (advances.size() == count) {
        for (const double advance : advances) {
            xs.append(width);
            width += advance * scale;
        }
    } else {
        width = metrics.horizontalAdvance(text);
    }
    double x = 0;
    // Centre is 6 and contains the bit for right, 2, so it must be tested first.
    if ((s_.TextAlign & 6) == 6)
        x = -width / 2;
    else if (s_.TextAlign & 2)
        x = -width;
    // Top alignment is the default: the anchor is the top of the letters, and the baseline lies
    // one ascent below it.
    double y = metrics.ascent();
    // Baseline is 24 and contains the bit for bottom, 8, so it too is tested first.
    if ((s_.TextAlign & 24) == 24)
        y = 0;
    else if (s_.TextAlign & 8)
        y = -metrics.descent();

    drewOther_ = true;
    // The box to fill and to clip by is in logical units, so both steps must come before the
    // painter is switched to frame. The added clip lasts until the next Prepare.
    Prepare();
    if (options & 0x2) { // ETO_OPAQUE
        painter_.fillRect(box, s_.BkColor);
    }
    if (options & 0x4) // ETO_CLIPPED
        painter_.setClipRect(box, s_.Clip ? Qt::IntersectClip : Qt::ReplaceClip);
    painter_.setTransform(frame);
    // The background behind the letters themselves, apart from the box above; it turns with the
    // text because it is filled in the frame.
    if (s_.BkMode == 2)
        painter_.fillRect(QRectF(x, y - metrics.ascent(), width, metrics.height()), s_.BkColor);
    painter_.setFont(font);
    painter_.setPen(s_.TextColor);
    if (xs.isEmpty()) {
        painter_.drawText(QPointF(x, y), text);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i)
            painter_.drawText(QPointF(x + xs.at(i), y), QString(text.at(i)));
    }
    // The width is in canvas pixels and is divided by the scale to suit the current position,
    // which is in logical units.
    if (s_.TextAlign & 1)
        s_.Current = anchor + QPointF(width / scale, 0);
}

// Draws part of an image into a target in logical units. It leaves drewOther_ alone, which is how
// a metafile of bitmaps alone is told apart.
void Player::Bitmap(const QImage& image, QRectF source, QRectF target, quint32 rop)
{
    // An empty source would make the scale below divide by 0.
    if (image.isNull() || source.width() == 0 || source.height() == 0)
        return;
    Prepare();
    // Maps the bitmap's pixels to the target. With a source at (10, 0) of 100 by 50 and a target
    // at (0, 0) of 200 by 100, pixel (60, 25) goes to (100, 50). A negative target side mirrors
    // the bitmap.
    const QTransform place =
        QTransform::fromTranslate(-source.x(), -source.y()) *
        QTransform::fromScale(target.width() / source.width(), target.height() / source.height()) *
        QTransform::fromTranslate(target.x(), target.y()) * ToCanvas();
    painter_.setTransform(place);
    // A bitmap that is merely moved needs no smoothing, which would soften it at fractions of a
    // pixel.
    painter_.setRenderHint(QPainter::SmoothPixmapTransform,
                           s_.Halftone && place.type() > QTransform::TxTranslate);
    switch (rop) {
    case 0xEE0086: // SRCPAINT
        painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        break;
    case 0x8800C6: // SRCAND
        painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        break;
    case 0x660046: // SRCINVERT
        painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case 0x330008: // NOTSRCCOPY
        painter_.setCompositionMode(QPainter::RasterOp_NotSource);
        break;
    // The plain copy and operations not listed are drawn with the mode that Prepare has set.
    default:
        break;
    }
    // The part is drawn at its own place in the bitmap, since the transform already does the
    // moving and scaling.
    painter_.drawImage(source.topLeft(), image, source);
}

void Player::Blit(const Record& r, quint32 type)
{
    QImage image;
    QRectF source;
    QRectF target;
    quint32 rop = 0xCC0020; // SRCCOPY
    if (type == EmrStretchDiBits || type == EmrSetDiBitsToDevice) {
        // The stretching form also has its target size, at 72 and 76, and so must be 80 bytes
        // long.
        const qint64 least = type == EmrStretchDiBits ? 80 : 76;
        if (!r.Has(0, least))
            return;
        const quint32 offBmi = r.U(48), cbBmi = r.U(52), offBits = r.U(56), cbBits = r.U(60);
        if (r.U(64) != 0) // colours by palette index are not drawn
            return;
        image = DecodeDib(r, offBmi, cbBmi, offBits, cbBits);
        const DibShape shape = ShapeOfDib(r, offBmi, cbBmi, offBits, cbBits);
        // 32-bit pixels without an alpha mask count as 24, since their fourth byte is ignored
        // here.
        if (shape.Ok())
            bitmapDepth_ =
                std::max(bitmapDepth_, shape.Bits == 32 && shape.Masks[3] == 0 ? 24 : shape.Bits);
        // A bitmap stored bottom row first counts its source rows from the
        // bottom.
        const double cySrc = r.I(44);
        // Turned into rows from the top, as the decoded image has them: with a height of 100, a
        // start of 10 and 20 rows, the part begins at row 70.
        const double ySrc = shape.Height > 0 ? std::abs(shape.Height) - r.I(36) - cySrc : r.I(36);
        source = QRectF(r.I(32), ySrc, r.I(40), cySrc);
        if (type == EmrStretchDiBits) {
            rop = r.U(68);
            target = QRectF(r.I(24), r.I(28), r.I(72), r.I(76));
        } else {
            // This record has no target size; the part keeps its own.
            target = QRectF(r.I(24), r.I(28), source.width(), source.height());
        }
    } else {
        // BitBlt and StretchBlt: the target, the operation, the source's
        // corner, transform and background, and its bitmap; StretchBlt and
        // AlphaBlend then the source's size.
        const qint64 least = type == EmrBitBlt ? 100 : 108;
        if (!r.Has(0, least))
            return;
        target = QRectF(r.I(24), r.I(28), r.I(32), r.I(36));
        // For an alpha blend these four bytes are no operation: byte 42 is the constant alpha and
        // byte 43 says whether the pixels have their own.
        rop = type == EmrAlphaBlend ? 0xCC0020 : r.U(40);
        const quint32 offBmi = r.U(84), cbBmi = r.U(88), offBits = r.U(92), cbBits = r.U(96);
        // BitBlt does not scale, so its source is as large as its target.
        const QSizeF sourceSize = type == EmrBitBlt ? target.size() : QSizeF(r.I(100), r.I(104));
        if (cbBmi == 0) {
            // No source: the operation paints the target by itself.
            drewOther_ = true;
            Prepare();
            // The three operations that need no source: BLACKNESS, WHITENESS and PATCOPY. Others
            // paint nothing.
            if (rop == 0x000042)
                painter_.fillRect(target, Qt::black);
            else if (rop == 0xFF0062)
                painter_.fillRect(target, Qt::white);
            else if (rop == 0xF00021)
                painter_.fillRect(target, s_.Brush);
            return;
        }
        const bool alpha = type == EmrAlphaBlend && (r.U8(43) & 1); // AC_SRC_ALPHA
        image = DecodeDib(r, offBmi, cbBmi, offBits, cbBits, alpha);
        bitmapDepth_ = std::max(bitmapDepth_, image.hasAlphaChannel() ? 32 : 24);
        source = QRectF(QPointF(r.I(44), r.I(48)), sourceSize);
        if (type == EmrAlphaBlend && !image.isNull() && r.U8(42) != 255) {
            // The blend's constant alpha over the whole bitmap.
            QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage has undefined pixels, and the bitmap is blended onto these, so they
            // must be cleared first.
            faded.fill(Qt::transparent);
            QPainter fade(&faded);
            // 255 is full strength; a stored 128 draws at about half.
            fade.setOpacity(r.U8(42) / 255.0);
            fade.drawImage(0, 0, image);
            fade.end();
            image = faded;
        }
    }
    Bitmap(image, source, target, rop);
}

// Reads a pen, brush or font and stores it under its index. A record too short for its kind stores
// nothing, and an index used again replaces the earlier object.
void Player::CreateObject(const Record& r, quint32 type)
{
    // Index 0 is refused along with those beyond the header's count; SelectObject reads an index
    // with the top bit set as a stock object.
    const quint32 index = r.U(8);
    if (index == 0 || index >= handles_)
        return;
    GdiObject object;
    switch (type) {
    case EmrCreatePen:
    case EmrExtCreatePen: {
        // The extended pen has four fields for a pattern bitmap in front, so its style starts at
        // 28 instead of 12.
        const bool ext = type == EmrExtCreatePen;
        if (!r.Has(0, ext ? 52 : 28))
            return;
        const quint32 style = r.U(ext ? 28 : 12);
        const qint32 width = r.I(ext ? 32 : 16);
        const QColor colour = ColorOf(r.U(ext ? 40 : 24));
        object.What = GdiObject::Kind::Pen;
        // A cosmetic pen, or width 0, is one pixel whatever the transform.
        const bool geometric = !ext || (style & 0x10000);
        // The width is in logical units and grows with the transform; a negative one is treated as
        // 0.
        object.Pen = QPen(colour, geometric ? std::max(width, 0) : 0);
        if (ext && r.U(36) == 1) // BS_NULL brush
            object.Pen = QPen(Qt::NoPen);
        // Style 0, solid, and values above 5 leave the pen as made above.
        switch (style & 0xF) {
        case 1:
            object.Pen.setStyle(Qt::DashLine);
            break;
        case 2:
            object.Pen.setStyle(Qt::DotLine);
            break;
        case 3:
            object.Pen.setStyle(Qt::DashDotLine);
            break;
        case 4:
            object.Pen.setStyle(Qt::DashDotDotLine);
            break;
        case 5:
            object.Pen.setStyle(Qt::NoPen);
            break;
        default:
            break;
        }
        const quint32 cap = style & 0xF00;
        object.Pen.setCapStyle(cap == 0x100   ? Qt::SquareCap
                               : cap == 0x200 ? Qt::FlatCap
                                              : Qt::RoundCap);
        const quint32 join = style & 0xF000;
        object.Pen.setJoinStyle(join == 0x1000   ? Qt::BevelJoin
                                : join == 0x2000 ? Qt::MiterJoin
                                                 : Qt::RoundJoin);
        break;
    }
    case EmrCreateBrushIndirect: {
        if (!r.Has(0, 24))
            return;
        object.What = GdiObject::Kind::Brush;
        const quint32 style = r.U(12);
        const QColor colour = ColorOf(r.U(16));
        if (style == 1) { // BS_NULL
            object.Brush = QBrush(Qt::NoBrush);
        } else if (style == 2) { // BS_HATCHED
            static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                          Qt::FDiagPattern, Qt::BDiagPattern,
                                                          Qt::CrossPattern, Qt::DiagCrossPattern};
            // A number beyond the six hatches is drawn solid instead of reading past the array.
            const quint32 hatch = r.U(20);
            object.Brush = QBrush(colour, hatch < 6 ? kHatches[hatch] : Qt::SolidPattern);
        } else {
            // The remaining styles are filled with the plain colour.
            object.Brush = QBrush(colour);
        }
        break;
    }
    case EmrCreateMonoBrush:
    case EmrCreateDibPatternBrushPt: {
        if (!r.Has(0, 32))
            return;
        object.What = GdiObject::Kind::Brush;
        const QImage pattern = DecodeDib(r, r.U(16), r.U(20), r.U(24), r.U(28));
        // Shapes are still filled, in grey, when the pattern cannot be decoded.
        object.Brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
        break;
    }
    case EmrExtCreateFontIndirectW: {
        // The logical font: height, width, escapement, orientation,
        // weight, four flag bytes, four more, then 32 characters of name.
        if (!r.Has(0, 104))
            return;
        object.What = GdiObject::Kind::Font;
        object.Font.Height = r.I(12);
        object.Font.Escapement = r.I(20);
        object.Font.Weight = r.I(28);
        object.Font.Italic = r.U8(32) != 0;
        object.Font.Underline = r.U8(33) != 0;
        object.Font.StrikeOut = r.U8(34) != 0;
        // The name ends at the first zero, or after 32 characters when there is none.
        for (qint64 i = 0; i < 32; ++i) {
            const quint16 c = r.U16(40 + 2 * i);
            if (c == 0)
                break;
            object.Font.Face += QChar(c);
        }
        break;
    }
    default:
        return;
    }
    objects_.insert(index, object);
}

// Copies the object into the state. An index that is not in the table leaves the selection as it
// was.
void Player::SelectObject(quint32 index)
{
    if (index & 0x80000000) {
        // The stock objects.
        switch (index & 0x7FFFFFFF) {
        case 0:
            s_.Brush = QBrush(Qt::white);
            break;
        case 1:
            s_.Brush = QBrush(QColor(192, 192, 192));
            break;
        case 2:
            s_.Brush = QBrush(QColor(128, 128, 128));
            break;
        case 3:
            s_.Brush = QBrush(QColor(64, 64, 64));
            break;
        case 4:
            s_.Brush = QBrush(Qt::black);
            break;
        case 5:
            s_.Brush = QBrush(Qt::NoBrush);
            break;
        case 6:
            s_.Pen = QPen(QBrush(Qt::white), 0);
            break;
        case 7:
            s_.Pen = QPen(QBrush(Qt::black), 0);
            break;
        case 8:
            s_.Pen = QPen(Qt::NoPen);
            break;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17:
            // The stock fonts all become the default: no face name, normal weight, height 0.
            s_.Font = LogFont();
            break;
        default:
            break;
        }
        return;
    }
    const auto found = objects_.constFind(index);
    if (found == objects_.constEnd())
        return;
    switch (found->What) {
    case GdiObject::Kind::Pen:
        s_.Pen = found->Pen;
        break;
    case GdiObject::Kind::Brush:
        s_.Brush = found->Brush;
        break;
    case GdiObject::Kind::Font:
        s_.Font = found->Font;
        break;
    }
}

// Carries out one record. A record's own fields start at byte 8, after its type and size, which is
// why the offsets here begin there.
void Player::Play(quint32 type, const Record& r)
{
    switch (type) {
    case EmrPolyBezier:
    case EmrPolygon:
    case EmrPolyline:
    case EmrPolyBezierTo:
    case EmrPolylineTo:
    case EmrPolyPolyline:
    case EmrPolyPolygon:
    case EmrPolyDraw:
    case EmrPolyBezier16:
    case EmrPolygon16:
    case EmrPolyline16:
    case EmrPolyBezierTo16:
    case EmrPolylineTo16:
    case EmrPolyPolyline16:
    case EmrPolyPolygon16:
    case EmrPolyDraw16:
        Polys(r, type);
        break;
    case EmrSetWindowExtEx:
    case EmrSetViewportExtEx:
        if (r.Has(0, 16) && r.I(8) != 0 && r.I(12) != 0)
            (type == EmrSetWindowExtEx ? s_.WindowExt : s_.ViewportExt) = QSizeF(r.I(8), r.I(12));
        break;
    case EmrSetWindowOrgEx:
    case EmrSetViewportOrgEx:
        if (r.Has(0, 16))
            (type == EmrSetWindowOrgEx ? s_.WindowOrg : s_.ViewportOrg) = r.Point(8);
        break;
    case EmrScaleViewportExtEx:
    case EmrScaleWindowExtEx:
        if (r.Has(0, 24) && r.I(8) != 0 && r.I(12) != 0 && r.I(16) != 0 && r.I(20) != 0) {
            QSizeF& ext = type == EmrScaleWindowExtEx ? s_.WindowExt : s_.ViewportExt;
            // A numerator and a denominator for each axis: a width of 100 with 3 and 2 becomes
            // 150. The test above keeps all four from being 0.
            ext = QSizeF(ext.width() * r.I(8) / r.I(12), ext.height() * r.I(16) / r.I(20));
        }
        break;
    case EmrSetPixelV:
        if (r.Has(0, 20)) {
            drewOther_ = true;
            Prepare();
            // The point is mapped by hand and the transform then cleared, so that exactly one
            // canvas pixel is filled whatever the scale.
            const QPointF at = ToCanvas().map(r.Point(8));
            painter_.resetTransform();
            painter_.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1),
                              ColorOf(r.U(16)));
        }
        break;
    case EmrSetMapMode:
        if (r.U(8) >= 1 && r.U(8) <= 8)
            s_.MapMode = int(r.U(8));
        break;
    case EmrSetBkMode:
        s_.BkMode = int(r.U(8));
        break;
    case EmrSetPolyFillMode:
        s_.FillRule = r.U(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case EmrSetTextAlign:
        s_.TextAlign = r.U(8);
        break;
    case EmrSetStretchBltMode:
        s_.Halftone = r.U(8) == 4; // HALFTONE
        break;
    case EmrSetTextColor:
        s_.TextColor = ColorOf(r.U(8));
        break;
    case EmrSetBkColor:
        s_.BkColor = ColorOf(r.U(8));
        break;
    case EmrSetArcDirection:
        s_.Clockwise = r.U(8) == 2;
        break;
    case EmrOffsetClipRgn:
        if (s_.Clip && r.Has(0, 16)) {
            const QTransform t = ToCanvas();
            // Subtracting the mapped origin leaves the distance alone, without the transform's own
            // shift.
            const QPointF offset = t.map(r.Point(8)) - t.map(QPointF(0, 0));
            s_.Clip = s_.Clip->translated(offset);
        }
        break;
    case EmrMoveToEx:
        if (r.Has(0, 16)) {
            s_.Current = r.Point(8);
            // Starts a new figure in the open path, mapped like the points that Shape adds.
            if (pathOpen_)
                path_->moveTo(ToCanvas().map(s_.Current));
        }
        break;
    case EmrLineTo:
        if (r.Has(0, 16)) {
            QPainterPath line(s_.Current);
            line.lineTo(r.Point(8));
            s_.Current = r.Point(8);
            Shape(line, false, true, true);
        }
        break;
    case EmrExcludeClipRect:
    case EmrIntersectClipRect:
        if (r.Has(0, 24)) {
            QPainterPath box;
            box.addRect(r.Rect(8).normalized());
            // 1 keeps what lies in both areas and 4 cuts the box out, as Combine numbers them.
            Combine(ToCanvas().map(box), type == EmrIntersectClipRect ? 1 : 4);
        }
        break;
    case EmrSaveDc:
        // The depth is limited so that a long run of saves cannot fill the memory; further saves
        // are ignored.
        if (saved_.size() < 4096)
            saved_.append(s_);
        break;
    case EmrRestoreDc: {
        // Negative: that many states back; positive: that state counted
        // from the first saved.
        const qint32 which = r.I(8);
        // With three states saved, -1 gives index 2, the latest, and 1 gives index 0, the first. A
        // stored 0 gives -1 and is ignored.
        const qsizetype index = which < 0 ? saved_.size() + which : qsizetype(which) - 1;
        if (index >= 0 && index < saved_.size()) {
            s_ = saved_.at(index);
            // The restored state and those saved after it are gone, so a later restore goes
            // further back.
            saved_.resize(index);
        }
        break;
    }
    case EmrSetWorldTransform:
        if (const auto t = TransformAt(r, 8))
            s_.World = *t;
        break;
    case EmrModifyWorldTransform: {
        const auto t = TransformAt(r, 8);
        // The mode follows the six floats. Identity needs no valid matrix, so t is tested in the
        // other cases.
        switch (r.U(32)) {
        case 1: // MWT_IDENTITY
            s_.World = QTransform();
            break;
        case 2: // MWT_LEFTMULTIPLY
            if (t)
                s_.World = *t * s_.World;
            break;
        case 3: // MWT_RIGHTMULTIPLY
            if (t)
                s_.World = s_.World * *t;
            break;
        case 4: // MWT_SET
            if (t)
                s_.World = *t;
            break;
        default:
            break;
        }
        break;
    }
    case EmrSelectObject:
        SelectObject(r.U(8));
        break;
    case EmrCreatePen:
    case EmrExtCreatePen:
    case EmrCreateBrushIndirect:
    case EmrCreateMonoBrush:
    case EmrCreateDibPatternBrushPt:
    case EmrExtCreateFontIndirectW:
        CreateObject(r, type);
        break;
    case EmrDeleteObject:
        // A pen, brush or font that is still selected goes on working, since the state has its own
        // copy.
        objects_.remove(r.U(8));
        break;
    case EmrEllipse:
    case EmrRectangle:
    case EmrRoundRect:
        if (r.Has(0, type == EmrRoundRect ? 32 : 24)) {
            const QRectF box = r.Rect(8).normalized();
            QPainterPath path;
            // The corners are stored as the width and height of a whole ellipse, while Qt wants
            // radii: 20 by 10 becomes 10 and 5.
            if (type == EmrEllipse)
                path.addEllipse(box);
            else if (type == EmrRectangle)
                path.addRect(box);
            else
                path.addRoundedRect(box, r.I(24) / 2.0, r.I(28) / 2.0);
            Shape(path, true, true);
        }
        break;
    case EmrAngleArc:
    case EmrArc:
    case EmrChord:
    case EmrPie:
    case EmrArcTo:
        Arc(r, type);
        break;
    case EmrBeginPath:
        // An earlier path that was not used is thrown away.
        path_ = QPainterPath();
        pathOpen_ = true;
        break;
    case EmrEndPath:
        // The path itself is kept for the record that fills, strokes or clips with it.
        pathOpen_ = false;
        break;
    case EmrCloseFigure:
        if (path_)
            path_->closeSubpath();
        break;
    case EmrAbortPath:
        path_.reset();
        pathOpen_ = false;
        break;
    case EmrFillPath:
    case EmrStrokePath:
    case EmrStrokeAndFillPath:
        if (path_ && !pathOpen_) {
            // The path is in canvas pixels but Shape takes logical units, so it is mapped back.
            // Drawing it through the transform then gives the pen its scaled width. A transform
            // that cannot be inverted draws nothing.
            const QTransform toCanvas = ToCanvas();
            bool invertible = false;
            const QTransform back = toCanvas.inverted(&invertible);
            if (invertible)
                Shape(back.map(*path_), type != EmrStrokePath, type != EmrFillPath);
            // A path serves once, whether or not it could be drawn.
            path_.reset();
        }
        break;
    case EmrSelectClipPath:
        if (path_ && !pathOpen_) {
            // The path is already in canvas pixels, as Combine wants it, so it needs no mapping;
            // the fill rule settles what counts as inside.
            QPainterPath clip = *path_;
            clip.setFillRule(s_.FillRule);
            Combine(clip, r.U(8));
            path_.reset();
        }
        break;
    case EmrExtSelectClipRgn: {
        const quint32 bytes = r.U(8);
        const quint32 mode = r.U(12);
        // Copying an empty region means no clip at all, which differs from a clip that lets
        // nothing through.
        if (mode == 5 && bytes == 0) {
            s_.Clip.reset();
        } else if (r.Has(16, bytes)) {
            // The region is in device units.
            Combine(device_.map(RegionPath(r, 16, bytes)), mode);
        }
        break;
    }
    case EmrFillRgn:
    case EmrPaintRgn: {
        // FillRgn names its brush; PaintRgn takes the one selected.
        const qint64 at = type == EmrFillRgn ? 32 : 28;
        // The region's length is at 24 in both records; FillRgn has its brush index at 28, which
        // moves its region to 32.
        const QPainterPath region = RegionPath(r, at, r.U(24));
        const DrawingState before = s_;
        if (type == EmrFillRgn)
            SelectObject(r.U(28));
        Shape(region, true, false);
        // SelectObject can change any of these three, so all are put back and the record leaves
        // the selection as it found it.
        s_.Pen = before.Pen;
        s_.Brush = before.Brush;
        s_.Font = before.Font;
        break;
    }
    case EmrBitBlt:
    case EmrStretchBlt:
    case EmrStretchDiBits:
    case EmrSetDiBitsToDevice:
    case EmrAlphaBlend:
        Blit(r, type);
        break;
    case EmrExtTextOutA:
    case EmrExtTextOutW:
        Text(r, type == EmrExtTextOutW);
        break;
    default:
        break;
    }
}

// The most pixels a bitmap of the record decodes to, 0 for records with
// none.
qint64 BitmapPixels(const Record& r, quint32 type)
{
    // Where the record keeps four fields in a row: offset and size of the bitmap's header, then
    // offset and size of its pixels.
    qint64 at = -1;
    switch (type) {
    case EmrStretchDiBits:
    case EmrSetDiBitsToDevice:
        at = 48;
        break;
    case EmrBitBlt:
    case EmrStretchBlt:
    case EmrAlphaBlend:
        at = 84;
        break;
    case EmrCreateMonoBrush:
    case EmrCreateDibPatternBrushPt:
        at = 16;
        break;
    default:
        return 0;
    }
    const DibShape shape = ShapeOfDib(r, r.U(at), r.U(at + 4), r.U(at + 8), r.U(at + 12));
    // A bitmap that ShapeOfDib refuses counts nothing, as DecodeDib will not allocate an image for
    // it either.
    return shape.Ok() ? shape.Width * std::abs(shape.Height) : 0;
}

} // namespace

bool LooksLikeEmfPicture(const QByteArray& leading)
{
    // The length is tested first because U32 reads unchecked. The first record must be a header of
    // at least 88 bytes with the signature at byte 40.
    return leading.size() >= kHeaderBytes && U32(leading.constData()) == EmrHeader &&
           U32(leading.constData() + 40) == kEmfSignature && U32(leading.constData() + 4) >= 88;
}

// A failure is returned for a broken structure or a size beyond the limits; a single record that
// makes no sense to the Player is merely not drawn.
RasterPicture ReadEmfPicture(const QByteArray& bytes)
{
    if (!LooksLikeEmfPicture(bytes))
        return Failure(ImagingError::InvalidFileFormat);
    // The size is at least 88 by the test above, so once it fits the data all header fields used
    // below are real.
    const Record header{bytes.constData(), U32(bytes.constData() + 4)};
    if (!Fits(bytes, 0, header.size))
        return Failure(ImagingError::ErrorReadingFile);
    // Data longer than the header states is accepted; shorter data is taken as cut off.
    const qint64 stated = header.U(48);
    if (stated > bytes.size())
        return Failure(ImagingError::ErrorReadingFile);
    // The reference device: its size in pixels and in millimetres.
    const qint64 devicePixelsX = header.I(72), devicePixelsY = header.I(76);
    const qint64 deviceMmX = header.I(80), deviceMmY = header.I(84);
    QSizeF pixelsPerMm(kScreenPixelsPerMm, kScreenPixelsPerMm);
    // 1920 pixels over 508 mm are about 3.78 pixels a millimetre, the same as the 96 dots per inch
    // used when a value is missing.
    if (devicePixelsX > 0 && devicePixelsY > 0 && deviceMmX > 0 && deviceMmY > 0)
        pixelsPerMm = QSizeF(double(devicePixelsX) / deviceMmX, double(devicePixelsY) / deviceMmY);
    // The picture is the header's frame (hundredths of a millimetre, both
    // edges inside) at 96 dots per inch, whatever the reference device's
    // resolution; without a frame, the bounds in the device's pixels.
    const QRectF frame(QPointF(header.I(24), header.I(28)),
                       QPointF(qint64(header.I(32)) + 1, qint64(header.I(36)) + 1));
    // The last pixel belongs to the bounds: 0 to 99 is 100 wide. The sum is made in 64 bits so
    // that the largest 32-bit value does not overflow.
    const QRectF bounds(QPointF(header.I(8), header.I(12)),
                        QPointF(qint64(header.I(16)) + 1, qint64(header.I(20)) + 1));
    QTransform device;
    double width = 0;
    double height = 0;
    if (frame.width() > 0 && frame.height() > 0) {
        // A frame from 0 to 9999 is 100 mm, which makes 378 pixels.
        width = std::round(frame.width() / 100 * kScreenPixelsPerMm);
        height = std::round(frame.height() / 100 * kScreenPixelsPerMm);
        const auto ratio = [](double devicePerMm) {
            const double k = kScreenPixelsPerMm / devicePerMm;
            return std::abs(k - 1) < 1e-6 ? 1.0 : k; // a screen's device draws 1:1
        };
        const double kx = ratio(pixelsPerMm.width());
        const double ky = ratio(pixelsPerMm.height());
        // The frame's corner is rounded to a whole device pixel, so that a drawing at 1:1 is not
        // shifted by part of a pixel.
        device = QTransform::fromTranslate(-std::round(frame.left() / 100 * pixelsPerMm.width()),
                                           -std::round(frame.top() / 100 * pixelsPerMm.height())) *
                 QTransform::fromScale(kx, ky);
    } else if (bounds.width() > 0 && bounds.height() > 0) {
        width = bounds.width();
        height = bounds.height();
        device = QTransform::fromTranslate(-bounds.left(), -bounds.top());
    } else {
        return Failure(ImagingError::InvalidFileFormat);
    }
    // Rounding can bring a very small frame down to 0 pixels.
    if (width < 1 || height < 1)
        return Failure(ImagingError::InvalidFileFormat);
    // Tested while still floating-point numbers, before they are turned into int.
    if (width > DecodeLimits::MaxSide || height > DecodeLimits::MaxSide ||
        width * height > DecodeLimits::MaxPixels)
        return Failure(ImagingError::NotEnoughMemory);

    // Every record inside the data, up to the end record, before anything
    // is drawn; the largest bitmap counts toward the memory asked for.
    struct Span
    {
        quint32 Type;
        qint64 At;
        qint64 Size;
    };
    QList<Span> records;
    qint64 largestBitmap = 0;
    bool ended = false;
    for (qint64 at = 0; at < bytes.size();) {
        if (!Fits(bytes, at, 8))
            return Failure(ImagingError::ErrorReadingFile);
        const quint32 type = U32(bytes.constData() + at);
        const qint64 size = U32(bytes.constData() + at + 4);
        // A record holds at least its type and size. A size of 0 would keep this loop in place for
        // good.
        if (size < 8 || size % 4 != 0 || !Fits(bytes, at, size))
            return Failure(ImagingError::ErrorReadingFile);
        const Record record{bytes.constData() + at, size};
        largestBitmap = std::max(largestBitmap, BitmapPixels(record, type));
        records.append({type, at, size});
        at += size;
        // Bytes after the end record are not looked at.
        if (type == EmrEof) {
            ended = true;
            break;
        }
    }
    if (!ended)
        return Failure(ImagingError::ErrorReadingFile);

    const QSize size{int(width), int(height)};
    // Four bytes a pixel for the canvas, and eight for the largest bitmap, enough for its decoded
    // image and the faded copy that Blit may hold beside it, plus one MiB. The share is kept in a
    // variable so that it lasts until the function returns.
    const DecodeBudget::Share share =
        DecodingMemory().Acquire(qint64(width * height) * 4 + largestBitmap * 8 + (1 << 20));
    RasterPicture picture;
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return Failure(ImagingError::NotEnoughMemory);
    // A new QImage has undefined pixels, and what no record paints must come out transparent.
    canvas.fill(Qt::transparent);
    int bitmapDepth = 0;
    {
        // The inner block ends the Player, and with it the painter, before the canvas is read
        // below.
        Player player(canvas, device, pixelsPerMm, header.U16(56));
        for (const Span& span : std::as_const(records))
            if (span.Type != EmrHeader)
                player.Play(span.Type, Record{bytes.constData() + span.At, span.Size});
        bitmapDepth = player.BitmapOnlyDepth();
    }
    // Stops at the first pixel that is not fully opaque; a single one is enough to keep the alpha
    // channel.
    bool opaque = true;
    for (int y = 0; y < canvas.height() && opaque; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(line[x]) != 255) {
                opaque = false;
                break;
            }
    }
    picture.Image = opaque ? canvas.convertToFormat(QImage::Format_RGB32) : canvas;
    // A metafile of bitmaps alone has their depth; a drawing is true colour.
    picture.BitsPerPixel = !opaque ? 32 : bitmapDepth != 0 ? bitmapDepth : 24;
    // The frame was turned into pixels at this resolution, so the picture keeps its size on paper.
    picture.DotsPerInch = QSize(96, 96);
    return picture;
}
