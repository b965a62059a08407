/*
 * Changes pictures in memory: blurring, sharpening, turning, recolouring and reducing them to
 * fewer colours. The public functions take the picture by reference and return 0 or an error code.
 * Work that treats pixels one by one goes through a channel table or MapPixels, while work that
 * reads neighbours goes through MakePixels or the image library, which leave the source untouched
 * and swap the result in at the end. Pixels are handled as 32-bit QRgb values, so the helpers that
 * read rows need ToWorking to have succeeded first. ForRows shares the rows between threads, so
 * the code passed to it writes only to its own rows.
 */
#include "components/pictures/PictureEffects.h"

#include <QHash>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

#include "components/pictures/ImageLibrary.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/PixelWork.h"

namespace {

// Returned for a null picture. The number lies between the ImagingError codes 20001 and 20005 and
// equals none of them, so a caller can tell the cases apart.
constexpr int kInvalidBitmapHandle = 20002;

qint64 Area(const QImage& image)
{
    // One side is widened before the multiplication: 50000 by 50000 is 2.5 thousand million, more
    // than an int holds.
    return qint64(image.width()) * image.height();
}

uchar Clamped(int value)
{
    // A bare cast would wrap instead of saturating: 260 would become 4.
    return static_cast<uchar>(std::clamp(value, 0, 255));
}

uchar Clamped(double value)
{
    // Rounds to the nearest level, halves away from zero, so 127.5 gives 128. The limits are long
    // because lround returns long and std::clamp needs one type.
    return static_cast<uchar>(std::clamp(std::lround(value), 0L, 255L));
}

int Luminance(QRgb pixel)
{
    // The weights add up to 1000 and the 500 rounds, so a grey pixel gives back exactly its own
    // level and the result stays within 0 to 255 without clamping. Pure red gives (76245 + 500) /
    // 1000 = 76.
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114 + 500) / 1000;
}

// The 32-bit layout the effects work on: unpremultiplied, alpha only when
// the picture has one.
QImage::Format WorkingFormat(const QImage& image)
{
    // Both formats hold a pixel as one QRgb, which is what allows Line() to cast a row.
    // Premultiplied colours would not do, since the channel arithmetic here ignores alpha.
    return image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

// Brings the picture to its working layout; false (picture unchanged) when
// memory runs out.
bool ToWorking(QImage& image)
{
    const QImage::Format format = WorkingFormat(image);
    if (image.format() == format)
        return true;
    // Converted into a second image, so the caller's picture survives when the allocation fails.
    QImage work = image.convertToFormat(format);
    if (work.isNull())
        return false;
    image = std::move(work);
    return true;
}

// A picture of the working layout and the same size as `like`, for results
// made from a source; null when memory runs out.
QImage Blank(const QImage& like)
{
    // The constructor leaves the pixels uninitialised, so whoever uses the result must write every
    // one of them.
    QImage out(like.size(), like.format());
    if (!out.isNull()) {
        // The constructor sets size and format only; without these two lines the result would lose
        // the picture's resolution.
        out.setDotsPerMeterX(like.dotsPerMeterX());
        out.setDotsPerMeterY(like.dotsPerMeterY());
    }
    return out;
}

const QRgb* Line(const QImage& image, int y)
{
    // constScanLine never detaches the shared pixel data, so several threads may read rows of one
    // image at once.
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

QRgb* Line(uchar* bits, qsizetype stride, int y)
{
    // Works from a pointer fetched beforehand, because calling the non-const scanLine() inside the
    // threads could detach the image while others write to it.
    return reinterpret_cast<QRgb*>(bits + y * stride);
}

// Every pixel of a working picture through pixel(QRgb) -> QRgb, on all cores.
template <typename Pixel> int MapPixels(QImage& image, const Pixel& pixel)
{
    // Works in place, which is right only because a new pixel depends on nothing but its own old
    // value. The function passed in runs on several threads at once, so it must not change shared
    // state.
    if (image.isNull())
        return kInvalidBitmapHandle;
    if (!ToWorking(image))
        return ImagingError::NotEnoughMemory;
    uchar* const bits = image.bits(); // detached once, before the threads
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    ForRows(image.height(), Area(image), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            QRgb* line = Line(bits, stride, y);
            for (int x = 0; x < width; ++x)
                line[x] = pixel(line[x]);
        }
    });
    return 0;
}

// Makes out(x, y) for every pixel from a source that stays as it was, on
// all cores; the result replaces the picture.
template <typename Make> int MakePixels(QImage& image, const Make& make)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // Shares the pixel data with the picture until one of them changes, so this costs no copy when
    // the layout already fits.
    QImage source = image;
    if (!ToWorking(source))
        return ImagingError::NotEnoughMemory;
    QImage out = Blank(source);
    if (out.isNull())
        return ImagingError::NotEnoughMemory;
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    // make receives the whole source, the start of its output row and the row number. It has to
    // fill the entire row, since Blank leaves the pixels undefined.
    ForRows(out.height(), Area(out), [&](int first, int last) {
        for (int y = first; y < last; ++y)
            make(source, Line(bits, stride, y), y);
    });
    // Replaced only once every row is done; the error returns above leave the caller's picture as
    // it was.
    image = std::move(out);
    return 0;
}

// Histogram of the colour channels' values, all three together.
std::array<qint64, 256> ChannelHistogram(const QImage& work)
{
    // The counts add up to three times the number of pixels; alpha is not counted. Expects the
    // working layout.
    std::array<qint64, 256> counts{};
    for (int y = 0; y < work.height(); ++y) {
        const QRgb* line = Line(work, y);
        for (int x = 0; x < work.width(); ++x) {
            ++counts[qRed(line[x])];
            ++counts[qGreen(line[x])];
            ++counts[qBlue(line[x])];
        }
    }
    return counts;
}

// --- The image library ------------------------------------------------------

// Runs a neighbourhood filter of the image library on the picture, which it
// reaches no further than `reach` pixels. The library is held to one thread
// (decodes run on threads of our own), so the picture goes through it in
// bands, one a core, each with `reach` rows of its neighbours above and
// below; the result comes back in the working layout.
int WithLibraryFilter(QImage& image, int reach, const ImageLibraryFilter& filter)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    QImage work = image;
    if (!ToWorking(work))
        return ImagingError::NotEnoughMemory;
    QImage out = Blank(work);
    if (out.isNull())
        return ImagingError::NotEnoughMemory;
    ImageLibrary* library = NeededImagingLibrary();
    if (!library)
        return ImagingError::FormatNotAvailable;
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    const int height = work.height();
    // Bands may fail at the same time on different threads, hence the atomic; the code of
    // whichever failure is stored last is returned.
    std::atomic<int> error = 0;
    ForRows(height, Area(work), [&](int first, int last) {
        // The extra rows stop at the picture's edges. With a reach of 32 in a picture 210 rows
        // high, the band 100 to 200 is cut out as rows 68 to 210.
        const int top = std::max(0, first - reach);
        const int bottom = std::min(height, last + reach);
        // first - top tells where the band's own rows begin inside the cut-out (32 in that
        // example) and last - first how many there are. They go straight to their place in the
        // result, so bands never write to each other's rows.
        const int failed = library->Filter(work.copy(0, top, work.width(), bottom - top), filter,
                                           first - top, last - first, bits + first * stride);
        if (failed != 0)
            error = failed;
    });
    // Some bands may already be written by now, so the whole result is dropped and the picture
    // stays unchanged.
    if (error != 0)
        return error;
    image = std::move(out);
    return 0;
}

// --- Median ----------------------------------------------------------------

// One row of the median: a histogram per channel slides along the row,
// losing a column on the left and gaining one on the right, and the median
// follows it from where it was.
void MedianRow(const QImage& source, QRgb* out, int size, int y)
{
    // Costs two window columns a pixel instead of the whole window. Between steps below[c] is the
    // number of window values smaller than median[c]; both must be updated together or the median
    // drifts.
    const int width = source.width();
    const int height = source.height();
    // An even size reaches one pixel further right and down: size 4 takes one before and two
    // after, size 3 one on each side.
    const int before = (size - 1) / 2;
    const int after = size / 2;
    // For 3 by 3 this is 4, so the fifth of nine values is taken; for 4 by 4 it is 8, the upper of
    // the two middle values.
    const int rank = size * size / 2; // values below the median
    // Rows outside the picture repeat the edge row, so the window always holds size * size values
    // and the rank stays valid at the borders.
    std::vector<const QRgb*> rows(size);
    for (int i = 0; i < size; ++i)
        rows[i] = Line(source, std::clamp(y - before + i, 0, height - 1));
    int counts[3][256] = {};
    auto column = [&](int x, int step) {
        for (const QRgb* row : rows) {
            const QRgb pixel = row[x];
            counts[0][qRed(pixel)] += step;
            counts[1][qGreen(pixel)] += step;
            counts[2][qBlue(pixel)] += step;
        }
    };
    // Fills the histograms for the window at x = 0. Columns left of the picture count as column 0
    // again, once for each position.
    for (int dx = -before; dx <= after; ++dx)
        column(std::clamp(dx, 0, width - 1), 1);
    int median[3];
    int below[3];
    for (int c = 0; c < 3; ++c) {
        int m = 0;
        int sum = 0;
        // Finds the first level at which the running count passes the rank. It must end, because
        // the histogram holds size * size values, more than the rank.
        while (sum + counts[c][m] <= rank)
            sum += counts[c][m++];
        median[c] = m;
        below[c] = sum;
    }
    for (int x = 0;; ++x) {
        for (int c = 0; c < 3; ++c) {
            int m = median[c];
            int sum = below[c];
            const int* h = counts[c];
            // Moves the median to where below <= rank < below + h[m] holds again: down while too
            // many values lie beneath it, then up while too few do. Neighbouring windows differ
            // little, so this usually takes few steps.
            while (sum > rank)
                sum -= h[--m];
            while (sum + h[m] <= rank)
                sum += h[m++];
            median[c] = m;
            below[c] = sum;
        }
        // rows[before] is row y itself, so the pixel keeps its own alpha and only the colours are
        // filtered.
        out[x] = qRgba(median[0], median[1], median[2], qAlpha(rows[before][x]));
        // Left here, before the slide, because no window follows the last pixel.
        if (x + 1 == width)
            break;
        // Clamped exactly as in the first fill, so the column taken out is one that was counted
        // earlier and no count can go negative.
        const int leaving = std::clamp(x - before, 0, width - 1);
        const int entering = std::clamp(x + 1 + after, 0, width - 1);
        for (const QRgb* row : rows) {
            const QRgb gone = row[leaving];
            const QRgb come = row[entering];
            const int values[2][3] = {{qRed(gone), qGreen(gone), qBlue(gone)},
                                      {qRed(come), qGreen(come), qBlue(come)}};
            for (int c = 0; c < 3; ++c) {
                --counts[c][values[0][c]];
                // The comparison adds or removes 1 when the value lies under the old median. The
                // median itself moves only at the top of the next round.
                below[c] -= values[0][c] < median[c];
                ++counts[c][values[1][c]];
                below[c] += values[1][c] < median[c];
            }
        }
    }
}

// The finishing step of the splitmix generator: a 64-bit value scrambled
// so that near values give unrelated results.
quint64 Scrambled(quint64 z)
{
    // Unsigned arithmetic wraps modulo 2^64, as the method needs. Each step can be undone, so
    // different inputs never give the same output.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// --- Colour reduction --------------------------------------------------------

QList<QRgb> FixedPalette(int bits)
{
    // Palettes of 2, 4, 16 or 256 entries for 1, 2, 4 or 8 bits; other values fall into the
    // 256-colour case.
    QList<QRgb> colors;
    switch (bits) {
    case 1:
        colors = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
        break;
    case 2:
        // 85 is 255 / 3, so the four greys are 0, 85, 170 and 255.
        for (int level = 0; level < 4; ++level)
            colors.append(qRgb(level * 85, level * 85, level * 85));
        break;
    case 4:
        // The sixteen colours of the classic display palette.
        for (int bright = 0; bright < 2; ++bright)
            for (int i = 0; i < 8; ++i) {
                // Bit 0 of i switches red on, bit 1 green and bit 2 blue. So i = 3 gives (128,
                // 128, 0) in the dark half and (255, 255, 0) in the bright one; bright black
                // becomes the dark grey (128, 128, 128).
                const int on = bright ? 255 : 128;
                const int grey = (bright && i == 0) ? 128 : 0;
                colors.append(qRgb((i & 1) ? on : grey, (i & 2) ? on : grey, (i & 4) ? on : grey));
            }
        // The loop made entry 7 (128, 128, 128), the same as entry 8. Light grey takes its place,
        // so the sixteen entries stay distinct.
        colors[7] = qRgb(192, 192, 192);
        break;
    default:
        // Three bits of red and green, two of blue.
        for (int r = 0; r < 8; ++r)
            for (int g = 0; g < 8; ++g)
                for (int b = 0; b < 4; ++b)
                    colors.append(qRgb(r * 255 / 7, g * 255 / 7, b * 255 / 3));
        break;
    }
    return colors;
}

// A picture of at most 256 colours as an 8-bit palette picture.
QImage Indexed(const QImage& work)
{
    // Null means either that memory ran out or that a 257th colour turned up; the caller reports
    // both as NotEnoughMemory.
    QImage out(work.size(), QImage::Format_Indexed8);
    if (out.isNull())
        return out;
    out.setDotsPerMeterX(work.dotsPerMeterX());
    out.setDotsPerMeterY(work.dotsPerMeterY());
    // Maps a colour to its palette position. Positions are given out in order of first appearance,
    // from the top left.
    QHash<QRgb, int> index;
    QList<QRgb> colors;
    for (int y = 0; y < work.height(); ++y) {
        const QRgb* line = Line(work, y);
        uchar* target = out.scanLine(y);
        QRgb last = 0;
        int lastIndex = -1;
        for (int x = 0; x < work.width(); ++x) {
            // The top byte is forced to opaque, so pixels that differ only there share one palette
            // entry.
            const QRgb pixel = line[x] | 0xff000000u;
            // Runs of one colour skip the hash lookup. The -1 makes the first pixel of each row
            // look its colour up, as nothing is remembered yet.
            if (lastIndex < 0 || pixel != last) {
                auto found = index.constFind(pixel);
                if (found == index.constEnd()) {
                    if (colors.size() == 256)
                        return QImage(); // more colours than a palette holds
                    found = index.insert(pixel, int(colors.size()));
                    colors.append(pixel);
                }
                last = pixel;
                lastIndex = found.value();
            }
            target[x] = static_cast<uchar>(lastIndex);
        }
    }
    out.setColorTable(colors);
    return out;
}

int ReduceToPalette(QImage& image, int bits, const QList<QRgb>& fixed, double diffusion, int colors)
{
    QImage work = image;
    if (!ToWorking(work))
        return ImagingError::NotEnoughMemory;
    const bool alpha = work.hasAlphaChannel();
    // The largest palette for the depth: 2 colours for 1 bit, 256 for 8. A positive colors can
    // only lower it, so 4 bits with 10 gives 10, and with 40 gives 16; zero or less asks for the
    // full number.
    const int most = 1 << bits;
    const int count = colors > 0 ? std::min(colors, most) : most;
    ImageLibrary* library = NeededImagingLibrary();
    if (!library)
        return ImagingError::FormatNotAvailable;
    // Has no alpha, so the palette entries are spent on colours alone.
    QImage reduced(work.size(), QImage::Format_RGB32);
    if (reduced.isNull())
        return ImagingError::NotEnoughMemory;
    const int failed = library->Quantize(work, fixed, count, diffusion, reduced);
    if (failed != 0)
        return failed;
    QImage out = Indexed(reduced);
    if (out.isNull())
        return ImagingError::NotEnoughMemory;
    // Such a picture ends as 32-bit pixels that use only the palette's colours, not as a palette
    // picture. Each pixel takes its colour from the reduced picture and its alpha byte from the
    // source.
    if (alpha) {
        // The palette is for the colours; the transparency stays as it was.
        QImage withAlpha = out.convertToFormat(QImage::Format_ARGB32);
        if (withAlpha.isNull())
            return ImagingError::NotEnoughMemory;
        for (int y = 0; y < work.height(); ++y) {
            const QRgb* source = Line(work, y);
            auto* target = reinterpret_cast<QRgb*>(withAlpha.scanLine(y));
            for (int x = 0; x < work.width(); ++x)
                target[x] = (target[x] & 0x00ffffffu) | (source[x] & 0xff000000u);
        }
        out = std::move(withAlpha);
    }
    image = std::move(out);
    return 0;
}

// --- Small helpers of the colour operations ---------------------------------

// Turns a colour's hue by `sixths` of a full turn (one sixth is 60 degrees),
// keeping its largest and smallest channel, so lightness and saturation stay.
QRgb HueTurned(QRgb pixel, double sixths)
{
    const int r = qRed(pixel);
    const int g = qGreen(pixel);
    const int b = qBlue(pixel);
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    const int chroma = high - low;
    // A grey has no hue to turn, and the divisions below would divide by zero.
    if (chroma == 0)
        return pixel;
    // Hue is counted in sixths: red at 0, green at 2, blue at 4. The red case may come out
    // negative, for colours leaning towards blue; the wrap below corrects that.
    double hue = 0;
    if (high == r)
        hue = double(g - b) / chroma;
    else if (high == g)
        hue = 2.0 + double(b - r) / chroma;
    else
        hue = 4.0 + double(r - g) / chroma;
    // fmod keeps the sign of its argument, so a negative turn needs the extra 6 to land in the
    // range the switch expects.
    hue = std::fmod(hue + sixths, 6.0);
    if (hue < 0)
        hue += 6.0;
    // The channel between largest and smallest: 0 at even hues, full chroma at odd ones. (200,
    // 100, 50) turned by 2 sixths has chroma 150 and hue 0.33 + 2 = 2.33, so middle is 50 and the
    // result is (50, 200, 100).
    const double middle = chroma * (1.0 - std::abs(std::fmod(hue, 2.0) - 1.0));
    double red = 0;
    double green = 0;
    double blue = 0;
    // Adding 6 to a tiny negative hue can round to exactly 6.0; the limit of 5 sends that to the
    // last case, where middle is 0 and the colour is pure red, as at hue 0.
    switch (std::min(5, static_cast<int>(hue))) {
    case 0:
        red = chroma, green = middle;
        break;
    case 1:
        red = middle, green = chroma;
        break;
    case 2:
        green = chroma, blue = middle;
        break;
    case 3:
        green = middle, blue = chroma;
        break;
    case 4:
        red = middle, blue = chroma;
        break;
    default:
        red = chroma, blue = middle;
        break;
    }
    return qRgba(Clamped(low + red), Clamped(low + green), Clamped(low + blue), qAlpha(pixel));
}

} // namespace

// --- Effects -----------------------------------------------------------------

int PosterizePicture(QImage& image, int levels)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // At least 2, because the table divides by levels - 1.
    levels = std::clamp(levels, 2, 64);
    ChannelTable table{};
    for (int c = 0; c < 256; ++c) {
        // Splits the 256 values into equal bands and spreads the bands over the full range. With 4
        // levels, 100 falls in band 1 and becomes (255 + 1) / 3 = 85; the top band always gives
        // 255.
        const int band = c * levels / 256;
        table[c] = static_cast<uchar>((band * 255 + (levels - 1) / 2) / (levels - 1));
    }
    return ApplyChannelTable(image, table);
}

int MosaicPicture(QImage& image, int tileSize)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    tileSize = std::clamp(tileSize, 2, 64);
    if (!ToWorking(image))
        return ImagingError::NotEnoughMemory;
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    const int height = image.height();
    // Rounded up to include a partial last row: height 100 with tiles of 16 gives 7. The threads
    // share out rows of tiles, not of pixels, so no tile is split between two of them and the work
    // can be done in place.
    const int tileRows = (height + tileSize - 1) / tileSize;
    ForRows(tileRows, Area(image), [&](int first, int last) {
        for (int tileRow = first; tileRow < last; ++tileRow) {
            const int top = tileRow * tileSize;
            const int bottom = std::min(height, top + tileSize);
            for (int left = 0; left < width; left += tileSize) {
                const int right = std::min(width, left + tileSize);
                qint64 sum[4] = {};
                for (int y = top; y < bottom; ++y) {
                    const QRgb* line = Line(bits, stride, y);
                    for (int x = left; x < right; ++x) {
                        sum[0] += qRed(line[x]);
                        sum[1] += qGreen(line[x]);
                        sum[2] += qBlue(line[x]);
                        sum[3] += qAlpha(line[x]);
                    }
                }
                // The real number of pixels, as tiles at the right and bottom edges may be cut
                // short.
                const qint64 n = qint64(bottom - top) * (right - left);
                // Adding n / 2 rounds to nearest. Alpha is averaged on its own and does not weight
                // the colours.
                const QRgb average = qRgba(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n),
                                           int((sum[2] + n / 2) / n), int((sum[3] + n / 2) / n));
                for (int y = top; y < bottom; ++y)
                    std::fill(Line(bits, stride, y) + left, Line(bits, stride, y) + right, average);
            }
        }
    });
    return 0;
}

int MedianFilter(QImage& image, int size)
{
    // Built through MakePixels because each window must see the original neighbours, not ones
    // already filtered.
    size = std::clamp(size, 3, 11);
    return MakePixels(
        image, [size](const QImage& source, QRgb* out, int y) { MedianRow(source, out, size, y); });
}

int SharpenPicture(QImage& image, int amount)
{
    // Positive values sharpen and negative ones blur; the size sets the strength in thousandths.
    amount = std::clamp(amount, -1000, 1000);
    // Nothing to do, yet a null picture is still reported as an error.
    if (amount == 0)
        return image.isNull() ? kInvalidBitmapHandle : 0;
    ImageLibraryFilter filter;
    if (amount > 0) {
        filter.Operation = ImageLibraryFilter::Kind::UnsharpMask;
        filter.Radius = 3;
        filter.Sigma = 1.0;
        filter.Amount = 3.0 * amount / 1000.0;
    } else {
        // Three sigmas of reach: the library's own choice reaches much
        // further for almost nothing.
        filter.Sigma = 2.5 * -amount / 1000.0;
        filter.Radius = std::ceil(3 * filter.Sigma);
    }
    // The reach of 32 rows must stay at or above the largest radius set here. The strongest blur,
    // -1000, has sigma 2.5 and radius 8; a smaller reach than the radius would show seams between
    // the bands.
    return WithLibraryFilter(image, 32, filter);
}

int AddPictureNoise(QImage& image, int range, NoiseChannel channel, quint32 seed)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    if (channel < NoiseChannel::All || channel > NoiseChannel::Blue)
        return ImagingError::InvalidParameter;
    range = std::clamp(range, 0, 1000);
    // The largest offset in channel levels, rounded: 1000 gives 255 and 100 gives 26. A range of 1
    // rounds to 0 and leaves the picture as it is.
    const int spread = (range * 255 + 500) / 1000;
    if (spread == 0)
        return 0;
    // This value asks for different noise on each call; another seed gives the same noise again
    // for the same picture and settings. The drawn seed is made odd, so it is never 0.
    if (seed == RandomNoiseSeed)
        seed = QRandomGenerator::global()->generate() | 1u;
    if (!ToWorking(image))
        return ImagingError::NotEnoughMemory;
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    ForRows(image.height(), Area(image), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            // Each row has its own generator, so the noise does not depend
            // on how the rows are shared between the cores. It starts at a
            // scrambled place: rows started at neighbouring places of the
            // sequence would repeat each other, shifted, as diagonal stripes.
            quint64 state = Scrambled((quint64(seed) << 32) | quint32(y));
            // Walks a counter by a fixed odd step and scrambles it, so the row's whole state is
            // one number.
            auto next = [&state] {
                state += 0x9E3779B97F4A7C15ull;
                return Scrambled(state);
            };
            QRgb* line = Line(bits, stride, y);
            for (int x = 0; x < width; ++x) {
                // The remainder runs from 0 to 2 * spread, so the offset runs from -spread to
                // spread: 53 values from -26 to 26 for a spread of 26. It is drawn once a pixel,
                // so with All the three channels move together and the noise changes brightness
                // rather than tint.
                const int offset = int(next() % quint64(2 * spread + 1)) - spread;
                const QRgb p = line[x];
                int r = qRed(p);
                int g = qGreen(p);
                int b = qBlue(p);
                if (channel == NoiseChannel::All || channel == NoiseChannel::Red)
                    r += offset;
                if (channel == NoiseChannel::All || channel == NoiseChannel::Green)
                    g += offset;
                if (channel == NoiseChannel::All || channel == NoiseChannel::Blue)
                    b += offset;
                line[x] = qRgba(Clamped(r), Clamped(g), Clamped(b), qAlpha(p));
            }
        }
    });
    return 0;
}

int EmbossPicture(QImage& image, EmbossDirection direction, int depth)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // Checked before use, because the direction serves as an index into the table below, whose
    // rows must follow the order of the enum.
    if (direction < EmbossDirection::North || direction > EmbossDirection::NorthWest)
        return ImagingError::InvalidParameter;
    depth = std::clamp(depth, 0, 1000);
    // The neighbour on the side the light comes from.
    static constexpr int kTowardLight[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                               {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    const int dx = kTowardLight[static_cast<int>(direction)][0];
    const int dy = kTowardLight[static_cast<int>(direction)][1];
    // Depth 250 gives a gain of 1 and 1000 a gain of 4; at 0 the whole picture turns to the middle
    // grey 128.
    const double gain = 4.0 * depth / 1000.0;
    return MakePixels(image, [=](const QImage& source, QRgb* out, int y) {
        const int width = source.width();
        const QRgb* here = Line(source, y);
        // Beyond the edge the nearest row or column inside is used, so for a light from straight
        // above the top row compares with itself and comes out as 128.
        const QRgb* lit = Line(source, std::clamp(y + dy, 0, source.height() - 1));
        for (int x = 0; x < width; ++x) {
            const int difference =
                Luminance(here[x]) - Luminance(lit[std::clamp(x + dx, 0, width - 1)]);
            // Flat areas give 128, and a pixel brighter than its neighbour towards the light gives
            // more. At gain 2 a difference of 20 gives 168, and one of -80 is clamped to 0.
            const uchar grey = Clamped(128 + gain * difference);
            out[x] = qRgba(grey, grey, grey, qAlpha(here[x]));
        }
    });
}

int RotatePicture(QImage& image, int hundredths, RotateFlags flags, const QColor& fill)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // Brings any angle into 0 to 35999, since % keeps the sign in C++: -9000 becomes 27000.
    const int turn = ((hundredths % 36000) + 36000) % 36000;
    if (turn == 0)
        return 0;
    QImage work = image;
    // These turns need no resampling and no fill, so flags and fill play no part. The half turn is
    // a mirroring in both directions.
    if (turn % 9000 == 0) {
        // Quarter turns move the pixels exactly.
        QImage out = turn == 18000 ? work.mirrored(true, true)
                                   : work.transformed(QTransform().rotate(turn / 100));
        if (out.isNull())
            return ImagingError::NotEnoughMemory;
        image = std::move(out);
        return 0;
    }
    if (!ToWorking(work))
        return ImagingError::NotEnoughMemory;
    const double degrees = turn / 100.0;
    const QRectF bounds = QTransform().rotate(degrees).mapRect(QRectF(work.rect()));
    // The small subtraction absorbs rounding noise: a width computed as 100.0000000001 would
    // otherwise become 101 and leave an empty edge.
    const int width = std::max(1, static_cast<int>(std::ceil(bounds.width() - 1e-6)));
    const int height = std::max(1, static_cast<int>(std::ceil(bounds.height() - 1e-6)));
    // Turning enlarges the frame, so a picture within the limits can outgrow them: 10000 by 10000
    // at 45 degrees needs about 14143 each way, some 200 million pixels against the 150 million
    // allowed. Tested before anything is allocated.
    if (width > DecodeLimits::MaxSide || height > DecodeLimits::MaxSide ||
        qint64(width) * height > DecodeLimits::MaxPixels)
        return ImagingError::NotEnoughMemory;
    QImage out(width, height, work.format());
    if (out.isNull())
        return ImagingError::NotEnoughMemory;
    out.setDotsPerMeterX(work.dotsPerMeterX());
    out.setDotsPerMeterY(work.dotsPerMeterY());
    QColor background = fill;
    // The corners are filled opaque, whatever alpha the given colour has.
    background.setAlpha(255);
    out.fill(background);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          (static_cast<int>(flags) & static_cast<int>(RotateFlags::Resample)) != 0);
    // The picture's own transparency is kept, not laid over the fill.
    if (work.hasAlphaChannel())
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The order matters: the origin goes to the centre of the new picture, the axes turn there,
    // and the old picture is drawn with its own centre on the origin. Any other order would swing
    // it out of the frame.
    painter.translate(width / 2.0, height / 2.0);
    painter.rotate(degrees);
    painter.drawImage(QPointF(-work.width() / 2.0, -work.height() / 2.0), work);
    // Painting has to be finished before the image it works on is moved away.
    painter.end();
    image = std::move(out);
    return 0;
}

int FlipPicture(QImage& image)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // Swaps top and bottom. The pixels only change place, so no working layout is needed.
    QImage out = image.mirrored(false, true);
    if (out.isNull())
        return ImagingError::NotEnoughMemory;
    image = std::move(out);
    return 0;
}

int ReversePicture(QImage& image)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // Swaps left and right, as seen in a mirror.
    QImage out = image.mirrored(true, false);
    if (out.isNull())
        return ImagingError::NotEnoughMemory;
    image = std::move(out);
    return 0;
}

// --- Colours -------------------------------------------------------------------

int HalftonePicture(QImage& image, HalftoneKind kind, int angle, int dimension)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    if (kind != HalftoneKind::Print || dimension < 0)
        return ImagingError::InvalidParameter;
    // The remainder turns -360 and 360 into 0; negative angles stay negative, which sine and
    // cosine accept.
    angle = std::clamp(angle, -360, 360) % 360;
    // Zero lets the picture decide: a hundredth of its longer side, but at least 4 pixels. A side
    // of 3000 gives cells of 30, one of 300 gives 4.
    const int cell =
        dimension > 0 ? dimension : std::max(4, std::max(image.width(), image.height()) / 100);
    const double radians = angle * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return MakePixels(image, [=](const QImage& source, QRgb* out, int y) {
        const QRgb* line = Line(source, y);
        for (int x = 0; x < source.width(); ++x) {
            // The pixel's place in the turned screen and its cell's centre.
            const double u = (x + 0.5) * c + (y + 0.5) * s;
            const double v = -(x + 0.5) * s + (y + 0.5) * c;
            // The distance to the centre of the cell holding the pixel. With cells of 10, u = 23
            // lies in the cell from 20 to 30, so du is 23 - 25 = -2.
            const double du = u - (std::floor(u / cell) + 0.5) * cell;
            const double dv = v - (std::floor(v / cell) + 0.5) * cell;
            // A dot's area follows the darkness; black covers the whole cell.
            const double darkness = 1.0 - Luminance(line[x]) / 255.0;
            // The squared radius is darkness times half the squared cell side, and that half is
            // the squared distance from centre to corner. Cells of 10 at darkness 0.5 give a
            // radius of 5, just touching the cell's sides; white has darkness 0 and never gets a
            // dot.
            const bool dot = du * du + dv * dv < darkness * cell * cell / 2.0;
            // The dot colours have an empty alpha byte, so the pixel's own can be put in.
            out[x] = (dot ? qRgba(0, 0, 0, 0) : qRgba(255, 255, 255, 0)) | (line[x] & 0xff000000u);
        }
    });
}

int HistogramContrast(QImage& image, int value)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // Positive values move the levels towards an equalised histogram, negative ones towards the
    // mean level; the size says how far, in thousandths.
    value = std::clamp(value, -1000, 1000);
    if (value == 0)
        return 0;
    QImage work = image;
    if (!ToWorking(work))
        return ImagingError::NotEnoughMemory;
    const std::array<qint64, 256> counts = ChannelHistogram(work);
    const double share = std::abs(value) / 1000.0;
    ChannelTable table{};
    if (value > 0) {
        qint64 total = 0;
        for (qint64 n : counts)
            total += n;
        int lowest = 0;
        // Ends within the array, because a picture that is not null has at least one pixel.
        while (counts[lowest] == 0)
            ++lowest;
        // The lowest level in use is left out of the scale, so it maps to 0 while the highest maps
        // to 255.
        const qint64 start = counts[lowest];
        qint64 below = 0;
        for (int level = 0; level < 256; ++level) {
            below += counts[level];
            // With a single level in use the divisor would be 0, so the levels stay as they are.
            const double equalised =
                total > start ? 255.0 * (below - start) / double(total - start) : level;
            // Levels below the lowest used one come out negative, hence the maximum with 0. At a
            // share of 0.5, level 100 with an equalised value of 180 becomes 140.
            table[level] = Clamped(level + share * (std::max(0.0, equalised) - level));
        }
    } else {
        qint64 total = 0;
        double sum = 0;
        for (int level = 0; level < 256; ++level) {
            total += counts[level];
            sum += double(counts[level]) * level;
        }
        // One mean for the three channels together, so strong settings also draw colours towards a
        // common grey. At -500 with a mean of 120, level 200 becomes 160; at -1000 every level
        // becomes the mean.
        const double mean = sum / double(total);
        for (int level = 0; level < 256; ++level)
            table[level] = Clamped(level + share * (mean - level));
    }
    const int result = ApplyChannelTable(work, table);
    if (result == 0)
        image = std::move(work);
    return result;
}

int ChangeHue(QImage& image, int degrees)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // A full turn in either direction becomes 0 and changes nothing.
    degrees = std::clamp(degrees, -360, 360) % 360;
    if (degrees == 0)
        return 0;
    const double sixths = degrees / 60.0;
    return MapPixels(image, [sixths](QRgb pixel) { return HueTurned(pixel, sixths); });
}

int ChangeSaturation(QImage& image, int value)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    value = std::clamp(value, -1000, 1000);
    if (value == 0)
        return 0;
    // From 0, which leaves only grey, to 2000, which doubles the distance from grey.
    const int factor = 1000 + value; // thousandths of the distance from grey
    return MapPixels(image, [factor](QRgb pixel) {
        const int grey = Luminance(pixel);
        auto moved = [&](int c) {
            // Integer division cuts towards zero, so the 500 takes the sign of the distance to
            // round both sides alike. With factor 1500 and grey 100, 150 becomes 175 and 50
            // becomes 25.
            return Clamped(grey + ((c - grey) * factor + (c >= grey ? 500 : -500)) / 1000);
        };
        return qRgba(moved(qRed(pixel)), moved(qGreen(pixel)), moved(qBlue(pixel)), qAlpha(pixel));
    });
}

int ApplyGamma(QImage& image, int gammaTimes100)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // The lower limit keeps the division below valid.
    gammaTimes100 = std::clamp(gammaTimes100, 1, 499);
    if (gammaTimes100 == 100)
        return 0;
    // A gamma above 100 brightens and one below darkens; 0 and 255 stay fixed. At 200 the exponent
    // is 0.5 and level 64 becomes 128.
    const double exponent = 100.0 / gammaTimes100;
    ChannelTable table{};
    for (int c = 0; c < 256; ++c)
        table[c] = Clamped(255.0 * std::pow(c / 255.0, exponent));
    return ApplyChannelTable(image, table);
}

int StretchPictureIntensity(QImage& image)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    QImage work = image;
    if (!ToWorking(work))
        return ImagingError::NotEnoughMemory;
    const std::array<qint64, 256> counts = ChannelHistogram(work);
    qint64 total = 0;
    for (qint64 n : counts)
        total += n;
    // The total counts three values a pixel, so a million pixels give a cut of 15000. In small
    // pictures the cut is 0 and only empty levels are passed over.
    const qint64 cut = total / 200; // 0.5 % at each end
    int low = 0;
    // Stops at the first level where the running count exceeds the cut; the loop below does the
    // same downwards from 255.
    for (qint64 seen = counts[0]; seen <= cut && low < 255;)
        seen += counts[++low];
    int high = 255;
    for (qint64 seen = counts[255]; seen <= cut && high > 0;)
        seen += counts[--high];
    // A picture of one level would divide by zero below, and one that already spans the full range
    // would not change.
    if (high <= low || (low == 0 && high == 255))
        return 0;
    ChannelTable table{};
    // With low 50 and high 200, level 125 becomes 128; levels outside those two are clamped to 0
    // or 255.
    for (int c = 0; c < 256; ++c)
        table[c] = Clamped(255.0 * (c - low) / double(high - low));
    const int result = ApplyChannelTable(work, table);
    if (result == 0)
        image = std::move(work);
    return result;
}

int InvertPictureColors(QImage& image)
{
    ChannelTable table{};
    // The table is its own inverse: 255 - (255 - c) is c again.
    for (int c = 0; c < 256; ++c)
        table[c] = static_cast<uchar>(255 - c);
    return ApplyChannelTable(image, table);
}

int GrayscalePicture(QImage& image, int bits)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // Eight bits is the only grey depth offered.
    if (bits != 8)
        return ImagingError::InvalidBitsPerPixel;
    QImage work = image;
    if (!ToWorking(work))
        return ImagingError::NotEnoughMemory;
    // An 8-bit grey picture has no room for alpha, so such pictures stay 32-bit with equal
    // channels; the others shrink to one byte a pixel.
    if (work.hasAlphaChannel()) {
        const int result = MapPixels(work, [](QRgb pixel) {
            const int grey = Luminance(pixel);
            return qRgba(grey, grey, grey, qAlpha(pixel));
        });
        if (result == 0)
            image = std::move(work);
        return result;
    }
    QImage out(work.size(), QImage::Format_Grayscale8);
    if (out.isNull())
        return ImagingError::NotEnoughMemory;
    out.setDotsPerMeterX(work.dotsPerMeterX());
    out.setDotsPerMeterY(work.dotsPerMeterY());
    uchar* const bits8 = out.bits();
    const qsizetype stride = out.bytesPerLine();
    ForRows(out.height(), Area(out), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const QRgb* line = Line(work, y);
            uchar* target = bits8 + y * stride;
            for (int x = 0; x < work.width(); ++x)
                target[x] = static_cast<uchar>(Luminance(line[x]));
        }
    });
    image = std::move(out);
    return 0;
}

int ApplyEdgeFilter(QImage& image, EdgeFilter code)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    int side = 0; // weight of the middle row or column: 2 Sobel, 1 Prewitt
    bool shift = false;
    bool vertical = false;
    switch (code) {
    case EdgeFilter::SobelHorizontal:
        side = 2;
        break;
    case EdgeFilter::SobelVertical:
        side = 2, vertical = true;
        break;
    case EdgeFilter::PrewittHorizontal:
        side = 1;
        break;
    case EdgeFilter::PrewittVertical:
        side = 1, vertical = true;
        break;
    case EdgeFilter::ShiftHorizontal:
        shift = true;
        break;
    case EdgeFilter::ShiftVertical:
        shift = true, vertical = true;
        break;
    default:
        return ImagingError::InvalidParameter;
    }
    // The red, green and blue channels are filtered separately, so edges keep a colour. MakePixels
    // is needed because the neighbours must still hold their original values.
    return MakePixels(image, [=](const QImage& source, QRgb* out, int y) {
        const int width = source.width();
        const int height = source.height();
        // Neighbours outside the picture are replaced by the nearest pixel inside, so the borders
        // need no special case.
        const QRgb* rows[3] = {Line(source, std::max(0, y - 1)), Line(source, y),
                               Line(source, std::min(height - 1, y + 1))};
        for (int x = 0; x < width; ++x) {
            const int columns[3] = {std::max(0, x - 1), x, std::min(width - 1, x + 1)};
            int result[3];
            for (int c = 0; c < 3; ++c) {
                const int shiftBits = 16 - 8 * c; // red, green, blue
                auto at = [&](int row, int column) {
                    return int((rows[row][columns[column]] >> shiftBits) & 0xff);
                };
                // Equal neighbours give 128, and a pixel 40 levels brighter than its neighbour
                // gives 168. The sign survives here, while the other filters take the absolute
                // value.
                if (shift) {
                    // The pixel less its neighbour to the left (vertical
                    // edges) or above (horizontal edges), on middle grey.
                    result[c] = 128 + at(1, 1) - (vertical ? at(1, 0) : at(0, 1));
                } else if (vertical) {
                    // Right column less left column. With 10 on the left and 60 on the right,
                    // Sobel gives 50 + 2 * 50 + 50 = 200 and Prewitt 150; larger sums are clamped
                    // to 255 when the pixel is written.
                    result[c] = std::abs(at(0, 2) - at(0, 0) + side * (at(1, 2) - at(1, 0)) +
                                         at(2, 2) - at(2, 0));
                } else {
                    result[c] = std::abs(at(2, 0) - at(0, 0) + side * (at(2, 1) - at(0, 1)) +
                                         at(2, 2) - at(0, 2));
                }
            }
            out[x] = qRgba(Clamped(result[0]), Clamped(result[1]), Clamped(result[2]),
                           qAlpha(rows[1][x]));
        }
    });
}

int ReduceColorResolution(QImage& image, int bits, ColorPalette palette, ColorDither dither,
                          int colors)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // Palette and dither are checked for every depth, though only the depths up to 8 use them.
    if (palette != ColorPalette::Optimized && palette != ColorPalette::Fixed)
        return ImagingError::InvalidParameter;
    if (dither != ColorDither::None && dither != ColorDither::Diffusion)
        return ImagingError::InvalidParameter;
    switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8:
        // The optimised choice is passed on as an empty list. A negative colors becomes 0, which
        // means as many as the depth allows.
        return ReduceToPalette(image, bits,
                               palette == ColorPalette::Fixed ? FixedPalette(bits) : QList<QRgb>{},
                               dither == ColorDither::Diffusion ? 1.0 : 0.0, std::max(0, colors));
    case 16:
        // The picture stays 32-bit but its channels keep only 5, 6 and 5 bits. The top bits are
        // copied into the freed low ones, so 255 stays 255; a red of 200 becomes 25, then 200 | 6
        // = 206.
        return MapPixels(image, [](QRgb pixel) {
            const int r = qRed(pixel) >> 3;
            const int g = qGreen(pixel) >> 2;
            const int b = qBlue(pixel) >> 3;
            return qRgba((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2),
                         qAlpha(pixel));
        });
    case 24: {
        // This format has no alpha, so transparency is dropped here, while 32 bits keeps it.
        QImage out = image.convertToFormat(QImage::Format_RGB32);
        if (out.isNull())
            return ImagingError::NotEnoughMemory;
        image = std::move(out);
        return 0;
    }
    case 32:
        return ToWorking(image) ? 0 : ImagingError::NotEnoughMemory;
    default:
        return ImagingError::InvalidBitsPerPixel;
    }
}

int ReduceToBestPalette(QImage& image, int colors, double diffusion)
{
    if (image.isNull())
        return kInvalidBitmapHandle;
    // Here 0 colours is raised to 1; it does not mean the full palette as it does in
    // ReduceColorResolution.
    return ReduceToPalette(image, 8, {}, diffusion, std::clamp(colors, 1, 256));
}
