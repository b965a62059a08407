/*
 * Checks the readers of FLIC animations and animated cursors against files built byte by byte.
 * Sample pairs encoded frames with the pixels and palette that must show after each, and the FLIC
 * tests reuse it whole, in part or damaged. The main tests also pass their file through the
 * general decoder, which must give the same delays. Damaged files must yield an error and no
 * frames. One test compares the FLIC reader with GStreamer's output and is skipped where that is
 * not installed.
 */
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

#include "components/pictures/AnimatedCursorReader.h"
#include "components/pictures/FlicReader.h"
#include "components/pictures/PictureDecoder.h"
#include "support/AnimationFiles.h"

namespace {

const QList<QRgb> kColours = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                              qRgb(255, 255, 255)};

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

// Frames of 8 x 4 pixels, each made by another kind of chunk, and what
// each shows (colour indexes, row by row).
struct FlicSample
{
    // Order matters: the second and third frames change just part of the picture left by the one
    // before.
    QList<QByteArray> Frames;
    // The whole picture after that frame, 32 indexes, unchanged pixels included.
    QList<QByteArray> Shown;
    // The colours in force at that frame, including those set by an earlier one.
    QList<QList<QRgb>> Palettes;
};

// Encodes five frames and writes out by hand what each must show. In the run-length chunk a line
// opens with its packet count; a positive count repeats the next byte and a negative one copies
// that many bytes. So 2, 0xFC, 2 3 2 3, 4 4 means two packets: 0xFC is -4 and copies 2 3 2 3, then
// colour 4 is repeated four times, which fills the 8 pixels.
FlicSample Sample()
{
    FlicSample s;
    // Run-length coded whole frame: a run, then copied bytes and a run.
    const QByteArray byteRun = FlicChunk(15, Bytes({1, 8, 1,                   //
                                                    2, 0xFC, 2, 3, 2, 3, 4, 4, //
                                                    1, 8, 0,                   //
                                                    1, 8, 0}));
    s.Frames << FlicFrame({FlicPalette(kColours), byteRun});
    s.Shown << Bytes({1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 2, 3, 4, 4, 4, 4, //
                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    s.Palettes << kColours;
    // Changed lines in words: skip two lines, copy a word at x 2; a word
    // repeated twice on the next line.
    const QByteArray words =
        FlicChunk(7, LeBytes16(2) + LeBytes16(0xFFFE) + LeBytes16(1) + Bytes({2, 1, 3, 1}) +
                         LeBytes16(1) + Bytes({0, 0xFE, 2, 4}));
    s.Frames << FlicFrame({words}, 40);
    s.Shown << Bytes({1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 2, 3, 4, 4, 4, 4, //
                      0, 0, 3, 1, 0, 0, 0, 0, 2, 4, 2, 4, 0, 0, 0, 0});
    s.Palettes << kColours;
    // Colour 1 becomes magenta in 64 levels; one changed line in bytes.
    const QByteArray colour64 = FlicChunk(11, LeBytes16(1) + Bytes({1, 1, 63, 0, 63}));
    const QByteArray lines = FlicChunk(12, LeBytes16(1) + LeBytes16(1) + Bytes({1, 6, 0xFE, 1}));
    s.Frames << FlicFrame({colour64, lines});
    s.Shown << Bytes({1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 2, 3, 4, 4, 1, 1, //
                      0, 0, 3, 1, 0, 0, 0, 0, 2, 4, 2, 4, 0, 0, 0, 0});
    QList<QRgb> magenta = kColours;
    // Level 63 of 63 widens to 255. The two frames after this one send no palette, so they keep
    // the magenta.
    magenta[1] = qRgb(255, 0, 255);
    s.Palettes << magenta;
    s.Frames << FlicFrame({FlicChunk(13, {})});
    s.Shown << QByteArray(32, '\0');
    s.Palettes << magenta;
    QByteArray pixels;
    // Five colours over lines of 8 pixels start the lines at 0, 3, 1 and 4, so a shifted or
    // swapped line would show.
    for (int i = 0; i < 32; ++i)
        pixels += char(i % 5);
    s.Frames << FlicFrame({FlicCopy(pixels)});
    s.Shown << pixels;
    s.Palettes << magenta;
    return s;
}

QImage Expected(const QByteArray& indexes, const QList<QRgb>& palette)
{
    QImage image(8, 4, QImage::Format_RGB32);
    for (int i = 0; i < 32; ++i)
        image.setPixel(i % 8, i / 8, palette.at(static_cast<quint8>(indexes.at(i))) | 0xFF000000);
    return image;
}

// QImage counts images of different formats as unequal even when their colours match, so a
// reader's frames are converted before comparing.
QImage Rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage Filled(QColor colour, int side = 16)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(FlicReader, EveryKindOfChunkMakesTheFramesItDescribes)
{
    const FlicSample sample = Sample();
    const QByteArray file = FlicFile(8, 4, 70, sample.Frames);
    const DecodedAnimation animation = ReadFlic(file, true);
    ASSERT_EQ(animation.Error, 0);
    ASSERT_EQ(animation.Frames.size(), sample.Shown.size());
    for (int i = 0; i < sample.Shown.size(); ++i)
        EXPECT_EQ(Rgb(animation.Frames.at(i)), Expected(sample.Shown.at(i), sample.Palettes.at(i)))
            << "frame " << i;
    // The header's speed, unless a frame states its own delay.
    EXPECT_EQ(animation.DelaysMs, (QList<int>{70, 40, 70, 70, 70}));
    EXPECT_EQ(animation.FrameCount, 5);
    EXPECT_EQ(animation.BitsPerPixel, 8);

    // Through the decoder: content decides, every frame with its delay, or
    // the first frame scaled for a thumbnail.
    DecodeRequest all;
    all.AllPages = true;
    const DecodedPicture decoded = DecodePictureBytes(file, QStringLiteral("clip.flc"), all);
    ASSERT_TRUE(decoded.Ok());
    EXPECT_EQ(decoded.Format, PictureFormat::Flic);
    EXPECT_EQ(decoded.Frames.size(), 5);
    EXPECT_EQ(decoded.FrameDelaysMs, animation.DelaysMs);
    DecodeRequest thumbnail;
    thumbnail.ScaledTo = QSize(4, 4);
    const DecodedPicture small = DecodePictureBytes(file, QStringLiteral("clip.flc"), thumbnail);
    ASSERT_TRUE(small.Ok());
    // 8 x 4 fitted into 4 x 4 keeps its shape and becomes 4 x 2. The original size is still
    // reported, and no frame list comes without AllPages.
    EXPECT_EQ(small.Image.size(), QSize(4, 2));
    EXPECT_EQ(small.OriginalSize, QSize(8, 4));
    EXPECT_TRUE(small.Frames.isEmpty());
}

TEST(FlicReader, AnOldFliCountsSeventiethsAndSkipsAPrefixChunk)
{
    const FlicSample sample = Sample();
    // FLI: speed in 70ths of a second; a chunk that is no frame is passed.
    QList<QByteArray> frames = {FlicChunk(0xF100, QByteArray(10, 'x')), sample.Frames.at(0)};
    // Speed 7 is 7/70 of a second, or 100 ms. The header counts one frame, since the leading chunk
    // is not one.
    const QByteArray file = FlicFile(8, 4, 7, frames, false, 1);
    const DecodedAnimation animation = ReadFlic(file, true);
    ASSERT_EQ(animation.Error, 0);
    ASSERT_EQ(animation.Frames.size(), 1);
    EXPECT_EQ(Rgb(animation.Frames.first()), Expected(sample.Shown.at(0), kColours));
    EXPECT_EQ(animation.DelaysMs, QList<int>{100});
}

TEST(FlicReader, DamagedFilesAreErrorsWithoutFrames)
{
    const FlicSample sample = Sample();
    const QByteArray good = FlicFile(8, 4, 70, sample.Frames);
    const auto frameWith = [](const QByteArray& chunk) {
        return FlicFile(8, 4, 70, {FlicFrame({chunk})});
    };
    const auto withChunkSize = [&](quint32 size) {
        QByteArray file = good;
        // The file header takes 128 bytes and the frame header 16, so the chunk's 32-bit size lies
        // at offset 144. A size of 0 matters because a reader stepping by it would stay on the
        // same chunk.
        file.replace(128 + 16, 4, LeBytes32(size)); // the first data chunk
        return file;
    };
    const struct
    {
        const char* Name;
        QByteArray File;
        int Error;
    } cases[] = {
        {"cut in a frame", good.left(good.size() - 20), ImagingError::ErrorReadingFile},
        {"cut in the header", good.left(60), ImagingError::ErrorReadingFile},
        {"more frames stated than held", FlicFile(8, 4, 70, sample.Frames, true, 9),
         ImagingError::ErrorReadingFile},
        {"picture beyond the limits", FlicFile(30000, 30000, 70, sample.Frames),
         ImagingError::NotEnoughMemory},
        {"frames beyond the pixel limit", FlicFile(10000, 10000, 70, sample.Frames, true, 900),
         ImagingError::NotEnoughMemory},
        {"data chunk larger than its frame", withChunkSize(5000), ImagingError::ErrorReadingFile},
        {"data chunk of no size", withChunkSize(0), ImagingError::ErrorReadingFile},
        {"lines below the picture",
         frameWith(FlicChunk(12, LeBytes16(3) + LeBytes16(2) + Bytes({0, 0}))),
         ImagingError::ErrorReadingFile},
        {"copy past the line's end",
         frameWith(FlicChunk(12, LeBytes16(0) + LeBytes16(1) + Bytes({1, 6, 4, 1, 1, 1, 1}))),
         ImagingError::ErrorReadingFile},
        {"run past the line's end", frameWith(FlicChunk(15, Bytes({1, 9, 1}))),
         ImagingError::ErrorReadingFile},
        {"run of no length", frameWith(FlicChunk(15, Bytes({1, 0, 1}))),
         ImagingError::ErrorReadingFile},
        {"word lines skipped past the end",
         frameWith(FlicChunk(7, LeBytes16(1) + LeBytes16(0xFFF0) + LeBytes16(0))),
         ImagingError::ErrorReadingFile},
        {"colours past the palette",
         frameWith(FlicChunk(4, LeBytes16(1) + Bytes({200, 100}) + QByteArray(300, '\0'))),
         ImagingError::ErrorReadingFile},
        {"whole copy too short", frameWith(FlicCopy(QByteArray(31, '\0'))),
         ImagingError::ErrorReadingFile},
    };
    for (const auto& c : cases) {
        const DecodedAnimation animation = ReadFlic(c.File, true);
        EXPECT_EQ(animation.Error, c.Error) << c.Name;
        // Frames read before the fault are given up too: the file cut by 20 bytes is damaged only
        // in its last frame, yet the four whole ones are not returned.
        EXPECT_TRUE(animation.Frames.isEmpty()) << c.Name;
        DecodeRequest all;
        all.AllPages = true;
        EXPECT_EQ(DecodePictureBytes(c.File, QStringLiteral("x.flc"), all).Error, c.Error)
            << c.Name;
    }
}

TEST(FlicReader, OpensTheSamePicturesAsGStreamersDecoder)
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (launcher.isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 is not installed";
    // The sample but its whole copy (which that decoder leaves black), then
    // run-length frames enough for it: it starts only after its first 4 KiB.
    QList<QByteArray> frames = Sample().Frames.mid(0, 4);
    // Each of these frames carries 40 bytes of line data, so 120 of them add at least 4800 bytes
    // and pass the 4 KiB.
    for (int f = 0; f < 120; ++f) {
        QByteArray lines;
        for (int y = 0; y < 4; ++y) {
            lines += Bytes({1, 0xF8});
            for (int x = 0; x < 8; ++x)
                lines += char((x * 7 + y + f) % 5);
        }
        frames << FlicFrame({FlicChunk(15, lines)});
    }
    const QByteArray file = FlicFile(8, 4, 70, frames);
    QTemporaryDir folder;
    const QString flc = folder.filePath(QStringLiteral("clip.flc"));
    const QString raw = folder.filePath(QStringLiteral("frames.raw"));
    {
        // The inner block closes the file at its end, so the bytes are written out before the
        // other process reads them.
        QFile out(flc);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    QProcess gst;
    // BGRx is the byte order Format_RGB32 has in memory on a little-endian machine, so the raw
    // output can be read as images without reordering.
    gst.start(launcher,
              {QStringLiteral("-q"), QStringLiteral("filesrc"), QStringLiteral("location=") + flc,
               QStringLiteral("!"), QStringLiteral("flxdec"), QStringLiteral("!"),
               QStringLiteral("videoconvert"), QStringLiteral("!"),
               QStringLiteral("video/x-raw,format=BGRx"), QStringLiteral("!"),
               QStringLiteral("filesink"), QStringLiteral("location=") + raw});
    ASSERT_TRUE(gst.waitForFinished(60000));
    QFile in(raw);
    if (gst.exitCode() != 0 || !in.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "GStreamer's FLIC decoder is not installed";
    const QByteArray theirs = in.readAll();
    const DecodedAnimation ours = ReadFlic(file, true);
    ASSERT_EQ(ours.Error, 0);
    // Four bytes a pixel make 128 a frame, 15872 for the 124 frames. The check also keeps the loop
    // below inside the buffer.
    ASSERT_EQ(theirs.size(), 8 * 4 * 4 * ours.Frames.size());
    for (int i = 0; i < ours.Frames.size(); ++i) {
        // This image only points into the raw bytes, which must outlive it. Its lines are 32
        // bytes, a multiple of four, so they need no padding.
        const QImage frame(reinterpret_cast<const uchar*>(theirs.constData()) + i * 128, 8, 4,
                           QImage::Format_RGB32);
        // Colours of 64 levels are widened to the full range here (63 is
        // 255), there shifted (63 is 252).
        const QImage mine = Rgb(ours.Frames.at(i));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 8; ++x) {
                const QRgb a = mine.pixel(x, y);
                const QRgb b = frame.pixel(x, y);
                // Three channels, each off by up to 3, allow a sum of 9. Magenta gives 255 against
                // 252 in red and blue, a sum of 6.
                ASSERT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b)),
                          9)
                    << "frame " << i << " at " << x << "," << y;
            }
        }
    }
}

TEST(AnimatedCursorReader, FramesFollowTheSequenceAtTheirRates)
{
    const QByteArray file =
        AnimatedCursorFile({Filled(Qt::red), Filled(Qt::blue)}, 6, {0, 1, 0}, {6, 12, 30});
    // Rates count sixtieths of a second, so 6, 12 and 30 become 100, 200 and 500 ms. The sequence
    // shows the two pictures in three steps: red, blue, red.
    const DecodedAnimation animation = ReadAnimatedCursor(file);
    ASSERT_EQ(animation.Error, 0);
    ASSERT_EQ(animation.Frames.size(), 3);
    EXPECT_EQ(animation.Frames.at(0).pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(animation.Frames.at(1).pixel(5, 5), qRgb(0, 0, 255));
    // A frame shown twice is one picture.
    EXPECT_EQ(animation.Frames.at(0).cacheKey(), animation.Frames.at(2).cacheKey());
    EXPECT_EQ(animation.DelaysMs, (QList<int>{100, 200, 500}));
    // Counts the stored pictures, not the three steps shown; the decoder's page count below does
    // the same.
    EXPECT_EQ(animation.FrameCount, 2);
    EXPECT_EQ(animation.Size, QSize(16, 16));

    // Without a sequence or rates: each frame once at the header's rate.
    const DecodedAnimation plain =
        ReadAnimatedCursor(AnimatedCursorFile({Filled(Qt::red), Filled(Qt::green)}, 3));
    ASSERT_EQ(plain.Error, 0);
    EXPECT_EQ(plain.Frames.size(), 2);
    EXPECT_EQ(plain.DelaysMs, (QList<int>{50, 50}));

    // Through the decoder: all frames with their delays, or the first.
    DecodeRequest all;
    all.AllPages = true;
    const DecodedPicture decoded = DecodePictureBytes(file, QStringLiteral("spin.ani"), all);
    ASSERT_TRUE(decoded.Ok());
    EXPECT_EQ(decoded.Frames.size(), 3);
    EXPECT_EQ(decoded.FrameDelaysMs, (QList<int>{100, 200, 500}));
    EXPECT_EQ(decoded.PageCount, 2);
    const DecodedPicture first = DecodePictureBytes(file, QStringLiteral("spin.ani"), {});
    ASSERT_TRUE(first.Ok());
    EXPECT_EQ(first.Image.pixel(5, 5), qRgb(255, 0, 0));
}

TEST(AnimatedCursorReader, DamagedFilesAreErrorsWithoutFrames)
{
    const QByteArray red = IconFileOf(Filled(Qt::red));
    const QByteArray good = AnimatedCursorOfIcons({red, red}, 2, 2, 6);
    // An icon whose picture claims 30000 pixels a side.
    QByteArray giant = red;
    // The icon's picture starts at 22, after a 6-byte directory and a 16-byte entry; width and
    // height stand 4 and 8 bytes into its header. The height counts colour and mask rows together,
    // so 60000 means 30000.
    giant.replace(22 + 4, 4, LeBytes32(30000));
    giant.replace(22 + 8, 4, LeBytes32(60000));
    // The stated counts must agree with what the file holds: index 7 is beyond pictures 0 and 1,
    // two sequence entries cannot serve 4 steps, and one rate cannot serve 3. A giant picture
    // inside a cursor is a reading error here, where a giant FLIC is a memory error.
    const struct
    {
        const char* Name;
        QByteArray File;
        int Error;
    } cases[] = {
        {"cut short", good.left(good.size() - 40), ImagingError::ErrorReadingFile},
        {"more frames stated than held", AnimatedCursorOfIcons({red, red}, 5, 5, 6),
         ImagingError::ErrorReadingFile},
        {"no frames", AnimatedCursorOfIcons({}, 0, 0, 6), ImagingError::ErrorReadingFile},
        {"sequence names a missing frame", AnimatedCursorOfIcons({red, red}, 2, 2, 6, {0, 7}),
         ImagingError::ErrorReadingFile},
        {"sequence shorter than the steps", AnimatedCursorOfIcons({red, red}, 2, 4, 6, {0, 1}),
         ImagingError::ErrorReadingFile},
        {"rates shorter than the steps", AnimatedCursorOfIcons({red, red}, 2, 3, 6, {0, 1, 0}, {6}),
         ImagingError::ErrorReadingFile},
        {"a billion steps", AnimatedCursorOfIcons({red, red}, 2, 1'000'000'000, 6),
         ImagingError::ErrorReadingFile},
        {"icon of a giant picture", AnimatedCursorOfIcons({red, giant}, 2, 2, 6),
         ImagingError::ErrorReadingFile},
        {"icon that is no icon", AnimatedCursorOfIcons({red, QByteArray(40, 'x')}, 2, 2, 6),
         ImagingError::ErrorReadingFile},
        {"icon of damaged pixels", AnimatedCursorOfIcons({red, red.left(60)}, 2, 2, 6),
         ImagingError::ErrorReadingFile},
    };
    for (const auto& c : cases) {
        const DecodedAnimation animation = ReadAnimatedCursor(c.File);
        EXPECT_EQ(animation.Error, c.Error) << c.Name;
        EXPECT_TRUE(animation.Frames.isEmpty()) << c.Name;
    }
}
