/*
 * Draws any moment of a slide's appearance from an EffectPlan. The constructor brings the images
 * to the screen size and one pixel format, which the row-copying helpers depend on. RenderAt finds
 * the step that a time falls in, PreparePass supplies the start and end images of a paint pass,
 * and Reveal draws that step. Every frame is built from whole images and not from the frame before
 * it, so times may be asked for in any order; only the prepared pass images are kept between
 * calls.
 */
#include "slideshow/EffectRenderer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

namespace {

// Four bytes a pixel without row padding: the helpers cast rows to QRgb and copy or blend whole
// images as one run of bytes.
constexpr QImage::Format kFormat = QImage::Format_RGB32;

// Reuses the buffer when size and format already match. The pixels are then old or uninitialised,
// so the caller has to write all of them.
void EnsureShape(QImage& out, QSize size)
{
    if (out.size() != size || out.format() != kFormat)
        out = QImage(size, kFormat);
}

void CopyInto(const QImage& source, QImage& out)
{
    EnsureShape(out, source.size());
    // The source must be in kFormat, since its byte count is used for both images. Calling bits()
    // detaches out first, so an image that shares its data, such as the start image the preview
    // also keeps as its first frame, is not overwritten.
    std::memcpy(out.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
}

QImage AsScreenImage(const QImage& image, QSize screen, const QColor& background)
{
    if (image.isNull()) {
        QImage blank(screen, kFormat);
        blank.fill(background);
        return blank;
    }
    // Scaling ignores the aspect ratio; a slide from ComposeSlide already has the screen size and
    // passes through undistorted.
    QImage converted = image.size() == screen
                           ? image
                           : image.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return converted.convertToFormat(kFormat);
}

// Pixels [x0, x1) of row y from source into out.
inline void CopySpan(const QImage& source, QImage& out, int y, int x0, int x1)
{
    // Clipping here lets callers pass spans that run over the edge: on a width of 100, a block at
    // 96 to 112 copies 96 to 100. The row y is not checked and must lie inside both images.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, source.width());
    if (x1 <= x0)
        return;
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + x0;
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y)) + x0;
    std::memcpy(to, from, static_cast<size_t>(x1 - x0) * sizeof(QRgb));
}

inline void CopyRows(const QImage& source, QImage& out, int y0, int y1)
{
    // Rows are clipped here because CopySpan clips columns only.
    y0 = std::max(y0, 0);
    y1 = std::min(y1, source.height());
    for (int y = y0; y < y1; ++y)
        CopySpan(source, out, y, 0, source.width());
}

// Row y of source shifted by dx into out (pixels that leave are dropped).
inline void CopyShiftedRow(const QImage& source, int sourceY, QImage& out, int y, int dx)
{
    const int width = source.width();
    // With a width of 100, dx = 30 puts source pixels 0 to 70 at 30 to 100, and dx = -70 puts
    // source pixels 70 to 100 at 0 to 30. A shift of a full width or more leaves nothing to copy.
    const int x0 = std::max(0, dx);
    const int x1 = std::min(width, width + dx);
    if (x1 <= x0)
        return;
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(sourceY)) + (x0 - dx);
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y)) + x0;
    std::memcpy(to, from, static_cast<size_t>(x1 - x0) * sizeof(QRgb));
}

// out := from + (to - from) * amount / 256, channel by channel.
void BlendInto(const QImage& from, const QImage& to, int amount, QImage& out)
{
    // Both images must have the same size and format, as the loop runs over the bytes of from and
    // reads to at the same offsets.
    EnsureShape(out, from.size());
    const qsizetype count = from.sizeInBytes();
    const uchar* a = from.constBits();
    const uchar* b = to.constBits();
    uchar* o = out.bits();
    // The amount runs from 0 to 256, not 255, so that the shift by 8 gives exactly b at the top
    // end. Halfway from 200 to 100, -100 * 128 >> 8 is -50, giving 150. The fourth byte of a pixel
    // is blended too, which does no harm as it is 0xff in both images.
    for (qsizetype i = 0; i < count; ++i)
        o[i] = static_cast<uchar>(a[i] + (((b[i] - a[i]) * amount) >> 8));
}

QImage Blend(const QImage& from, const QImage& to, double strength)
{
    QImage out;
    BlendInto(from, to, static_cast<int>(std::lround(strength * 256)), out);
    return out;
}

// Block ranks of a dissolve, kept for the last block count asked for.
const std::vector<int>& DissolveRanks(int count)
{
    // The order lists blocks by position, while drawing needs the position of each block, so the
    // list is inverted: order 2, 0, 1 becomes ranks 1, 2, 0. Each thread has its own cache, and
    // the returned reference holds these ranks until the same thread asks for another count.
    thread_local std::vector<int> ranks;
    thread_local int rankedCount = -1;
    if (rankedCount != count) {
        const QList<int> order = DissolveOrder(count);
        ranks.assign(static_cast<size_t>(count), 0);
        for (int position = 0; position < count; ++position)
            ranks[static_cast<size_t>(order[position])] = position;
        rankedCount = count;
    }
    return ranks;
}

// Expects out to hold the old picture already and overwrites only the part the edge has passed.
void RevealWipe(RevealDirection direction, double p, const QImage& to, QImage& out)
{
    const int w = to.width();
    const int h = to.height();
    const int dx = static_cast<int>(std::lround(p * w));
    const int dy = static_cast<int>(std::lround(p * h));
    switch (direction) {
    case RevealDirection::LeftToRight:
        for (int y = 0; y < h; ++y)
            CopySpan(to, out, y, 0, dx);
        return;
    case RevealDirection::RightToLeft:
        for (int y = 0; y < h; ++y)
            CopySpan(to, out, y, w - dx, w);
        return;
    case RevealDirection::TopToBottom:
        CopyRows(to, out, 0, dy);
        return;
    case RevealDirection::BottomToTop:
        CopyRows(to, out, h - dy, h);
        return;
    default:
        break;
    }
    // Diagonals: the edge x/w + y/h = 2p moves from one corner to the other.
    const bool fromRight = direction == RevealDirection::TopRightToBottomLeft ||
                           direction == RevealDirection::BottomRightToTopLeft;
    const bool fromBottom = direction == RevealDirection::BottomLeftToTopRight ||
                            direction == RevealDirection::BottomRightToTopLeft;
    for (int y = 0; y < h; ++y) {
        const double rowShare = double(fromBottom ? h - 1 - y : y) / h;
        // Solves the edge equation for x in this row. The sum x/w + y/h reaches 2 in the far
        // corner, hence the 2p. At p = 0.5 and a quarter of the way down, a width of 100 shows 75
        // pixels; a negative span means the edge has not reached the row, and one above w is
        // clipped by CopySpan.
        const int span = static_cast<int>(std::lround((2 * p - rowShare) * w));
        if (span <= 0)
            continue;
        if (fromRight)
            CopySpan(to, out, y, w - span, w);
        else
            CopySpan(to, out, y, 0, span);
    }
}

void RevealPush(RevealDirection direction, double p, const QImage& from, const QImage& to,
                QImage& out)
{
    const int w = to.width();
    const int h = to.height();
    switch (direction) {
    case RevealDirection::LeftToRight:
    case RevealDirection::RightToLeft: {
        const int d = static_cast<int>(std::lround(p * w));
        const int sign = direction == RevealDirection::LeftToRight ? 1 : -1;
        for (int y = 0; y < h; ++y) {
            // Both pictures move together and leave no gap: at p = 0.3 and a width of 100, moving
            // right, the old one is shifted by 30 and the new one by -70, so its right-hand 30
            // columns enter at the left.
            CopyShiftedRow(from, y, out, y, sign * d);
            CopyShiftedRow(to, y, out, y, sign * (d - w));
        }
        return;
    }
    default: {
        const int d = static_cast<int>(std::lround(p * h));
        // Any direction that is not horizontal or downwards is pushed upwards.
        const bool down = direction == RevealDirection::TopToBottom;
        for (int y = 0; y < h; ++y) {
            // Row y shows the new picture's row y + h - d (down) or the old
            // picture's row y - d, whichever lies inside.
            const int newRow = down ? y + h - d : y - (h - d);
            const int oldRow = down ? y - d : y + d;
            // Going up with h = 100 and d = 30, row 80 shows row 10 of the new picture and row 50
            // shows row 80 of the old one.
            if (newRow >= 0 && newRow < h)
                CopyShiftedRow(to, newRow, out, y, 0);
            else if (oldRow >= 0 && oldRow < h)
                CopyShiftedRow(from, oldRow, out, y, 0);
        }
        return;
    }
    }
}

// Copies from source the centred rectangle of share p of each side.
void CopyCentredRect(const QImage& source, QImage& out, double p)
{
    const int w = source.width();
    const int h = source.height();
    const int rw = static_cast<int>(std::lround(p * w));
    const int rh = static_cast<int>(std::lround(p * h));
    // The rounded size is halved for the margins, so an odd remainder leaves the spare pixel on
    // the right or bottom.
    const int x0 = (w - rw) / 2;
    const int y0 = (h - rh) / 2;
    for (int y = y0; y < y0 + rh; ++y)
        CopySpan(source, out, y, x0, x0 + rw);
}

// The radius at which a centred circle reaches the corners, so a share of 1 covers the whole
// image: 500 for 800 x 600.
double HalfDiagonal(QSize size)
{
    return std::hypot(size.width() / 2.0, size.height() / 2.0);
}

// Copies from source the centred circle of the given radius.
void CopyCentredCircle(const QImage& source, QImage& out, double radius)
{
    const double cx = source.width() / 2.0;
    const double cy = source.height() / 2.0;
    for (int y = 0; y < source.height(); ++y) {
        // Measured from the middle of the pixel row. Rows at or beyond the radius are skipped,
        // which also keeps the root's argument positive.
        const double dy = y + 0.5 - cy;
        if (std::abs(dy) >= radius)
            continue;
        // Half the chord at this height: radius 50 and a distance of 30 give 40 pixels to either
        // side of the centre.
        const double half = std::sqrt(radius * radius - dy * dy);
        CopySpan(source, out, y, static_cast<int>(std::lround(cx - half)),
                 static_cast<int>(std::lround(cx + half)));
    }
}

void RevealBlinds(bool bandsDown, double p, int band, const QImage& to, QImage& out)
{
    const int w = to.width();
    const int h = to.height();
    // All bands open by the same amount: bands of 32 at p = 0.25 show their first 8 rows or
    // columns. The band must be above zero, because the loops advance by it.
    const int open = static_cast<int>(std::lround(p * band));
    if (bandsDown) {
        for (int y0 = 0; y0 < h; y0 += band)
            CopyRows(to, out, y0, y0 + open);
        return;
    }
    for (int y = 0; y < h; ++y) {
        for (int x0 = 0; x0 < w; x0 += band)
            CopySpan(to, out, y, x0, x0 + open);
    }
}

void RevealCheckerboard(bool across, double p, int size, const QImage& to, QImage& out)
{
    const int w = to.width();
    const int h = to.height();
    // The first set of squares opens in the first half, the other set in
    // the second.
    const int firstOpen = static_cast<int>(std::lround(std::clamp(2 * p, 0.0, 1.0) * size));
    // With squares of 16 and p = 0.75 the first set is fully open at 16 and the second half open
    // at 8.
    const int secondOpen = static_cast<int>(std::lround(std::clamp(2 * p - 1, 0.0, 1.0) * size));
    for (int y = 0; y < h; ++y) {
        const int row = y / size;
        const int inside = y - row * size;
        for (int column = 0, x0 = 0; x0 < w; ++column, x0 += size) {
            const int open = ((row + column) % 2 == 0) ? firstOpen : secondOpen;
            // Across, a square opens from its left side; otherwise it opens from its top, and a
            // row inside it is copied at full width or not at all.
            if (across)
                CopySpan(to, out, y, x0, x0 + open);
            else if (inside < open)
                CopySpan(to, out, y, x0, x0 + size);
        }
    }
}

void RevealInterleaved(bool across, double p, int line, const QImage& to, QImage& out)
{
    const int w = to.width();
    const int h = to.height();
    if (across) {
        const int span = static_cast<int>(std::lround(p * w));
        for (int y = 0; y < h; ++y) {
            // Groups of line rows alternate: even groups enter from the left, odd ones from the
            // right.
            if ((y / line) % 2 == 0)
                CopySpan(to, out, y, 0, span);
            else
                CopySpan(to, out, y, w - span, w);
        }
        return;
    }
    const int reach = static_cast<int>(std::lround(p * h));
    for (int y = 0; y < h; ++y) {
        // Even strips grow down from the top and odd ones up from the bottom: at p = 0.3 and h =
        // 100 they show rows 0 to 29 and 70 to 99.
        const bool evenShown = y < reach;
        const bool oddShown = y >= h - reach;
        for (int strip = 0, x0 = 0; x0 < w; ++strip, x0 += line) {
            if (strip % 2 == 0 ? evenShown : oddShown)
                CopySpan(to, out, y, x0, x0 + line);
        }
    }
}

void RevealDissolve(double p, int block, const QImage& to, QImage& out)
{
    const int w = to.width();
    const int h = to.height();
    // Rounded up so that partial blocks at the right and bottom count too: a width of 100 in
    // blocks of 16 gives 7 columns.
    const int columns = (w + block - 1) / block;
    const int rows = (h + block - 1) / block;
    const int count = columns * rows;
    const std::vector<int>& ranks = DissolveRanks(count);
    // A block is open once its rank is below this count. Ranks do not change with p, so an open
    // block stays open as p grows.
    const int shown = static_cast<int>(std::floor(p * count));
    for (int y = 0; y < h; ++y) {
        const int* rowRanks = ranks.data() + static_cast<size_t>(y / block) * columns;
        for (int column = 0; column < columns; ++column) {
            if (rowRanks[column] < shown)
                CopySpan(to, out, y, column * block, column * block + block);
        }
    }
}

// Draws the moving edge over the finished frame. It needs the same stepped p as the reveal, or the
// line would part from the border between the pictures. Patterns without a single edge fall to the
// default and draw nothing.
void DrawEdge(const EffectStep& step, double p, QImage& out)
{
    const int w = out.width();
    const int h = out.height();
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(step.EdgeColor, 3));
    painter.setBrush(Qt::NoBrush);
    const RevealDirection direction = step.Effect->Direction;
    switch (step.Effect->Pattern) {
    case RevealPattern::Wipe:
    case RevealPattern::Push:
        switch (direction) {
        case RevealDirection::LeftToRight:
            painter.drawLine(QPointF(p * w, 0), QPointF(p * w, h));
            return;
        case RevealDirection::RightToLeft:
            painter.drawLine(QPointF((1 - p) * w, 0), QPointF((1 - p) * w, h));
            return;
        case RevealDirection::TopToBottom:
            painter.drawLine(QPointF(0, p * h), QPointF(w, p * h));
            return;
        case RevealDirection::BottomToTop:
            painter.drawLine(QPointF(0, (1 - p) * h), QPointF(w, (1 - p) * h));
            return;
        default: {
            // The diagonal edge x/w + y/h = 2p, mirrored as the direction says.
            QPointF a(2 * p * w, 0);
            QPointF b(0, 2 * p * h);
            const bool fromRight = direction == RevealDirection::TopRightToBottomLeft ||
                                   direction == RevealDirection::BottomRightToTopLeft;
            const bool fromBottom = direction == RevealDirection::BottomLeftToTopRight ||
                                    direction == RevealDirection::BottomRightToTopLeft;
            for (QPointF* point : {&a, &b}) {
                if (fromRight)
                    point->setX(w - point->x());
                if (fromBottom)
                    point->setY(h - point->y());
            }
            painter.drawLine(a, b);
            return;
        }
        }
    case RevealPattern::Rectangle: {
        // When the new picture closes in from the outside, the edge surrounds what is left of the
        // old one, so it shrinks with 1 - p.
        const double share = direction == RevealDirection::Out ? p : 1 - p;
        painter.drawRect(QRectF((w - share * w) / 2, (h - share * h) / 2, share * w, share * h));
        return;
    }
    case RevealPattern::Iris: {
        const double radius =
            (direction == RevealDirection::Out ? p : 1 - p) * HalfDiagonal(out.size());
        painter.drawEllipse(QPointF(w / 2.0, h / 2.0), radius, radius);
        return;
    }
    default:
        return;
    }
}

QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

} // namespace

// The fixed seed gives the same order for the same count on each call. Without it, ranks worked
// out again during an effect would make blocks flicker. A negative count gives an empty list.
QList<int> DissolveOrder(int count)
{
    QList<int> order(std::max(count, 0));
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(0x51DE);
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

void EffectRenderer::Reveal(const EffectStep& step, double progress, const QImage& from,
                            const QImage& to, QImage& out)
{
    // A step without an effect, or one that has run its course, is simply the target picture, with
    // no edge line on it.
    if (!step.Effect || progress >= 1) {
        CopyInto(to, out);
        return;
    }
    const int steps = std::max(step.Steps, 1);
    // Progress is cut down to whole steps: 0.37 in 10 steps draws 0.3. With a single step p stays
    // 0, so the old picture stands until the step ends.
    const double p = std::clamp(std::floor(progress * steps) / steps, 0.0, 1.0);
    const RevealDirection direction = step.Effect->Direction;
    if (step.Effect->Pattern == RevealPattern::Fade) {
        BlendInto(from, to, static_cast<int>(std::lround(p * 256)), out);
        return;
    }
    if (step.Effect->Pattern == RevealPattern::Rectangle ||
        step.Effect->Pattern == RevealPattern::Iris) {
        const bool out_ = direction == RevealDirection::Out;
        // Outwards, the new picture grows over the old one. Any other direction starts from the
        // new picture and keeps a shrinking middle of the old one: at p = 0.3 it still has a share
        // of 0.7.
        CopyInto(out_ ? from : to, out);
        const double share = out_ ? p : 1 - p;
        if (step.Effect->Pattern == RevealPattern::Rectangle)
            CopyCentredRect(out_ ? to : from, out, share);
        else
            CopyCentredCircle(out_ ? to : from, out, share * HalfDiagonal(to.size()));
    } else {
        // The helpers below paint only what has been revealed, so the old picture has to be in
        // place first.
        CopyInto(from, out);
        switch (step.Effect->Pattern) {
        case RevealPattern::Wipe:
            RevealWipe(direction, p, to, out);
            break;
        case RevealPattern::Push:
            RevealPush(direction, p, from, to, out);
            break;
        case RevealPattern::Blinds:
            // Blinds and checkerboard take the grain eightfold, so a grain of 4 gives 32 pixels;
            // interleaved lines and dissolve use it as it is.
            RevealBlinds(direction == RevealDirection::Down, p, step.Grain * 8, to, out);
            break;
        case RevealPattern::Checkerboard:
            RevealCheckerboard(direction == RevealDirection::Across, p, step.Grain * 8, to, out);
            break;
        case RevealPattern::InterleavedLines:
            RevealInterleaved(direction == RevealDirection::Across, p, step.Grain, to, out);
            break;
        case RevealPattern::BlockDissolve:
            RevealDissolve(p, step.Grain, to, out);
            break;
        default:
            // A pattern with no drawing of its own shows the target at once.
            CopyInto(to, out);
            break;
        }
    }
    // At p = 0 nothing has been revealed yet, so there is no edge to mark.
    if (step.EdgeLine && p > 0)
        DrawEdge(step, p, out);
}

QImage EffectRenderer::ComposeSlide(const EffectPlan& plan, QSize screen, const QImage& picture)
{
    QImage slide(screen, kFormat);
    slide.fill(plan.Background);
    if (picture.isNull())
        return slide;
    const QSize box = plan.PictureBox(screen);
    QImage fitted = picture;
    // Pictures are only ever shrunk; one that fits the box keeps its own size. On 1024 x 768 with
    // the frame shown, 2012 x 1000 becomes 1006 x 500 and is placed at (9, 134).
    if (fitted.width() > box.width() || fitted.height() > box.height())
        fitted = fitted.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QRect place((screen.width() - fitted.width()) / 2,
                      (screen.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    QPainter painter(&slide);
    if (plan.Frame.Shown) {
        const FramePlan& frame = plan.Frame;
        // The rings are filled rectangles painted from the outside in, each covering the middle of
        // the one before. With widths 2, 5 and 2 they start 9, 7 and 2 pixels outside the picture.
        QRect ring = place.adjusted(-frame.Width(), -frame.Width(), frame.Width(), frame.Width());
        painter.fillRect(ring, frame.Outer);
        ring.adjust(frame.OuterWidth, frame.OuterWidth, -frame.OuterWidth, -frame.OuterWidth);
        painter.fillRect(ring, frame.Middle);
        ring.adjust(frame.MiddleWidth, frame.MiddleWidth, -frame.MiddleWidth, -frame.MiddleWidth);
        painter.fillRect(ring, frame.Inner);
    }
    // A transparent picture shows the background, not the frame's colour.
    painter.fillRect(place, plan.Background);
    painter.drawImage(place.topLeft(), fitted);
    return slide;
}

QImage EffectRenderer::MakeFill(const FillPlan& fill, QSize screen)
{
    QImage image(screen, kFormat);
    if (!fill.Gradient) {
        image.fill(fill.C);
        if (fill.Pattern != FillPattern::Solid) {
            // Indexed by the numeric value of the pattern, so the entries must stay in the order
            // of the FillPattern enumerators.
            static constexpr Qt::BrushStyle styles[] = {
                Qt::SolidPattern, Qt::HorPattern,   Qt::VerPattern,      Qt::FDiagPattern,
                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            QPainter painter(&image);
            // A pattern brush paints only its lines in D and leaves the ground in C between them.
            painter.fillRect(image.rect(), QBrush(fill.D, styles[static_cast<int>(fill.Pattern)]));
        }
        return image;
    }
    const int bands = std::max(fill.Bands, 1);
    std::vector<QRgb> colors(static_cast<size_t>(bands));
    // Dividing by bands - 1 makes the last band exactly B: five bands mix at 0, 0.25, 0.5, 0.75
    // and 1. A single band is plain A and avoids a division by zero.
    for (int band = 0; band < bands; ++band)
        colors[static_cast<size_t>(band)] =
            Mix(fill.A, fill.B, bands > 1 ? double(band) / (bands - 1) : 0.0).rgb();
    const int w = screen.width();
    const int h = screen.height();
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    const double radius = std::hypot(cx, cy);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double share = 0;
            switch (fill.Shape) {
            case GradientShape::LeftToRight:
                share = double(x) / w;
                break;
            case GradientShape::TopToBottom:
                share = double(y) / h;
                break;
            case GradientShape::Diagonal:
                share = (double(x) / w + double(y) / h) / 2;
                break;
            case GradientShape::FromCentre:
                // Taken from the pixel's middle and divided by the distance to a corner, so the
                // gradient spans the whole screen.
                share = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
                break;
            case GradientShape::RectangleFromCentre:
                share = std::max(std::abs(x + 0.5 - cx) / cx, std::abs(y + 0.5 - cy) / cy);
                break;
            }
            // A share of 0.5 in 5 bands falls in band 2; the clamp keeps a share that reaches 1
            // inside the table.
            const int band = std::clamp(static_cast<int>(share * bands), 0, bands - 1);
            line[x] = colors[static_cast<size_t>(band)];
        }
    }
    return image;
}

EffectRenderer::EffectRenderer(const EffectPlan& plan, QSize screen, const QImage& previous,
                               const QImage& slide, const QImage& fill)
    : plan_(plan), screen_(screen)
{
    previous_ = AsScreenImage(previous, screen, plan.Background);
    final_ = AsScreenImage(slide, screen, plan.Background);
    // A fill passed in at the screen's size is used as it is, otherwise one is drawn from the
    // plan. Without a transition neither is needed.
    if (plan_.Transition)
        fill_ =
            fill.size() == screen ? fill.convertToFormat(kFormat) : MakeFill(plan_.Fill, screen);
    // The paint passes build up over this image: the fill after a transition, else the previous
    // slide.
    base_ = plan_.Transition ? fill_ : previous_;
}

void EffectRenderer::Render(double t, QImage& out)
{
    // Here t is a share of the whole running time, and values outside 0 to 1 show the first or
    // last moment.
    RenderAt(static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * TotalMs())), out);
}

void EffectRenderer::RenderAt(int ms, QImage& out)
{
    if (ms >= TotalMs()) {
        CopyInto(final_, out);
        return;
    }
    // What is left of the time is reduced step by step. With a transition of 1000 ms and two
    // passes of 500 ms, 1700 leaves 700, then 200 in the second pass, a progress of 0.4.
    int time = std::max(ms, 0);
    if (plan_.Transition) {
        const EffectStep& transition = *plan_.Transition;
        if (time < transition.DurationMs) {
            Reveal(transition, double(time) / transition.DurationMs, previous_, fill_, out);
            return;
        }
        time -= transition.DurationMs;
    }
    for (int pass = 0; pass < plan_.PaintPasses.size(); ++pass) {
        const EffectStep& step = plan_.PaintPasses[pass];
        // A step of 0 ms never matches, which also keeps the division below from dividing by zero.
        if (time < step.DurationMs) {
            // Has to run before Reveal, as it sets passFrom_ and passTo_ for this pass.
            PreparePass(pass);
            Reveal(step, double(time) / step.DurationMs, passFrom_, passTo_, out);
            return;
        }
        time -= step.DurationMs;
    }
    CopyInto(final_, out);
}

// Blending whole images is costly, so it happens once when the pass changes and not for each
// frame.
void EffectRenderer::PreparePass(int pass)
{
    if (preparedPass_ == pass)
        return;
    const auto strength = [this](int index) { return plan_.PaintPasses[index].Strength; };
    if (pass == 0)
        passFrom_ = base_;
    else if (preparedPass_ == pass - 1)
        passFrom_ = passTo_;
    else
        passFrom_ = Blend(base_, final_, strength(pass - 1));
    // At full strength the final picture itself is taken, so the last pass needs no blend.
    passTo_ = strength(pass) >= 1 ? final_ : Blend(base_, final_, strength(pass));
    preparedPass_ = pass;
}
