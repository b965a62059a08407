/*
 * Checks how pictures are reduced in depth, shrunk to thumbnails, built in bulk on worker threads
 * and shown in an icon view. The free helpers draw a two-coloured picture, encode it as JPEG,
 * optionally splice in an orientation tag and write it to a temporary folder, so that expected
 * sizes and colours are known in advance. The builder tests share a fixture that records what each
 * signal delivers, and they depend on the event loop being run, since results reach the test only
 * while it waits.
 */
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include "components/files/ThumbnailBuilder.h"
#include "components/files/ThumbnailView.h"
#include "support/EventLoopHelpers.h"
#include "support/OldRasterFiles.h"

namespace {

// Left half red, right half blue: which side ends up on top tells how the
// picture was turned.
QImage HalfAndHalf(int width, int height)
{
    // RGB32 has no alpha channel, so depth and colour checks on this picture are not affected by
    // blending with a background.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

// Encodes in memory, so that the bytes can be changed before they are written to disk.
QByteArray JpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The image writer needs a device that is open for writing; what it writes lands in bytes
    // through the buffer.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // High quality keeps the red and blue close to pure, which the colour limits in the thumbnail
    // test rely on.
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

// An EXIF block holding only the orientation, right after the start marker.
QByteArray WithOrientation(const QByteArray& jpeg, quint16 orientation)
{
    // The lengths are given because the literals hold NUL bytes; without them each array would
    // stop at its first NUL.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);                   // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8); // orientation, SHORT, 1
    // The block is marked little-endian, so the low byte comes first: orientation 6 is written as
    // 06 00. The two zero bytes after it fill the entry's four-byte value field.
    tiff += char(orientation & 0xFF);
    tiff += char(orientation >> 8);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    QByteArray app1("Exif\0\0", 6);
    app1 += tiff;
    // A JPEG segment's length counts its own two bytes but not the marker. Here the directory data
    // is 26 bytes and the Exif prefix 6, so the length is 32 + 2 = 34, written high byte first as
    // 00 22 in hex.
    const int length = static_cast<int>(app1.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += app1;
    // The first two bytes are the start marker; the new segment goes between them and the rest of
    // the file.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failure here marks
// the test as failed but does not stop the calling test body.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ReduceDepthTest, GivesTheDepthAsked)
{
    const QImage picture = HalfAndHalf(40, 30);
    // Depths from 2 to 8 bits share an 8-bit indexed image and differ only in palette size: 5 bits
    // allow 2^5 = 32 colours, 7 allow 128. One bit gives a true 1-bit image.
    const struct
    {
        int bits;
        int depth;
        int maxColors; // 0: no palette
    } cases[] = {
        {32, 32, 0}, {24, 24, 0}, {16, 16, 0}, {8, 8, 256}, {7, 8, 128}, {6, 8, 64},
        {5, 8, 32},  {4, 8, 16},  {3, 8, 8},   {2, 8, 4},   {1, 1, 2},
    };
    for (const auto& c : cases) {
        const QImage reduced = ReduceDepth(picture, c.bits);
        EXPECT_EQ(reduced.depth(), c.depth) << c.bits;
        EXPECT_EQ(reduced.size(), picture.size()) << c.bits;
        if (c.maxColors > 0) {
            EXPECT_LE(reduced.colorCount(), c.maxColors) << c.bits;
        }
    }
    // Colours survive where the depth allows them.
    EXPECT_EQ(ReduceDepth(picture, 16).pixelColor(2, 2), QColor(Qt::red));
    // Column 38 lies in the right, blue half, which starts at column 20.
    EXPECT_EQ(ReduceDepth(picture, 8).pixelColor(38, 2), QColor(Qt::blue));
}

TEST(ReduceDepthTest, TransparencyIsLaidOnTheBackground)
{
    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // A fully transparent pixel must show exactly the background passed in, since nothing of its
    // own colour counts.
    EXPECT_EQ(ReduceDepth(clear, 24, QColor(128, 128, 255)).pixelColor(5, 5),
              QColor(128, 128, 255));
    // At 32 bits the alpha channel is kept, so no background is needed.
    EXPECT_TRUE(ReduceDepth(clear, 32).hasAlphaChannel());
}

class MakeThumbnailTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

TEST_F(MakeThumbnailTest, FitsTheBoxAndStandsUpright)
{
    const QByteArray landscape = JpegBytes(HalfAndHalf(600, 400));
    WriteFile(dir.filePath("flat.jpg"), landscape);
    // Taken with the camera turned: stored landscape, tagged "turn right".
    WriteFile(dir.filePath("turned.jpg"), WithOrientation(landscape, 6));

    // Starts at a value that is not success, so the check for 0 also proves that the call set it.
    int status = -1;
    const QImage flat = MakeThumbnail(dir.filePath("flat.jpg"), {105, 105}, 16, Qt::white, &status);
    EXPECT_EQ(status, 0);
    // The longer side decides the scale: 105 / 600 = 0.175, and 400 * 0.175 = 70.
    EXPECT_EQ(flat.size(), QSize(105, 70));
    EXPECT_EQ(flat.depth(), 16);

    const QImage turned =
        MakeThumbnail(dir.filePath("turned.jpg"), {105, 105}, 24, Qt::white, &status);
    EXPECT_EQ(status, 0);
    // The pixel reads below need this exact size, so the test stops here if it differs.
    ASSERT_EQ(turned.size(), QSize(70, 105));
    // The left (red) side of the stored picture is now on top.
    const QColor top = turned.pixelColor(35, 5);
    // Rows 5 and 100 lie well away from the middle of the 105 rows, where scaling blends red into
    // blue. The limits 200 and 60 leave room for JPEG and scaling losses.
    const QColor bottom = turned.pixelColor(35, 100);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.blue(), 60);
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_LT(bottom.red(), 60);

    // Small pictures are not enlarged.
    WriteFile(dir.filePath("small.jpg"), JpegBytes(HalfAndHalf(40, 20)));
    EXPECT_EQ(MakeThumbnail(dir.filePath("small.jpg"), {105, 105}, 32, Qt::white, &status).size(),
              QSize(40, 20));
}

TEST_F(MakeThumbnailTest, OldPaintGemAndIffPicturesGetThumbnails)
{
    using namespace OldRasterFiles;
    const QImage values = SampleValues(300, 200, 16);
    const std::pair<const char*, QByteArray> files[] = {
        {"paint.msp", Msp(SampleValues(300, 200, 2), true)},
        {"gem.img", GemImg(values, 4, true)},
        {"amiga.iff", Ilbm(values, 4, true)},
    };
    for (const auto& [name, bytes] : files) {
        WriteFile(dir.filePath(name), bytes);
        int status = -1;
        const QImage thumbnail =
            MakeThumbnail(dir.filePath(name), {105, 105}, 24, Qt::white, &status);
        EXPECT_EQ(status, 0) << name;
        // 300 by 200 scaled by 105 / 300 = 0.35 gives 105 by 70.
        EXPECT_EQ(thumbnail.size(), QSize(105, 70)) << name;
    }
}

TEST_F(MakeThumbnailTest, WhatIsNoPictureGivesAnErrorAndNoImage)
{
    WriteFile(dir.filePath("fake.jpg"), "this is a letter, not a photo");
    // PostScript is a program: never handed to a decoder.
    WriteFile(dir.filePath("drawing.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n");
    // The last name is never written, so a missing file is covered along with the two unusable
    // ones.
    for (const char* name : {"fake.jpg", "drawing.eps", "missing.png"}) {
        // Starts at the success value, so the test fails if the call leaves the status untouched.
        int status = 0;
        EXPECT_TRUE(
            MakeThumbnail(dir.filePath(QString::fromUtf8(name)), {105, 105}, 16, Qt::white, &status)
                .isNull())
            << name;
        EXPECT_NE(status, 0) << name;
    }
}

class ThumbnailBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (int i = 0; i < 12; ++i) {
            // Widths run from 1850 for p0 down to 200 for p11, so the first files in the job are
            // the slowest to decode.
            const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
            // Sizes differ so that decodes finish out of order.
            WriteFile(path, JpegBytes(HalfAndHalf(200 + (11 - i) * 150, 300)));
            files << path;
        }
        WriteFile(dir.filePath("broken.jpg"), "not a picture");
        // The list becomes p0 to p4, the broken file at index 5, then p5 to p11: 13 files in all.
        files.insert(5, dir.filePath("broken.jpg"));

        // Each delivery adds one element to all four lists, so the same index in each describes
        // the same thumbnail.
        QObject::connect(
            &builder, &ThumbnailBuilder::thumbnailReady,
            [this](int position, const QString& path, const QImage& image, int status) {
                positions << position;
                paths << path;
                statuses << status;
                sizes << image.size();
            });
        QObject::connect(&builder, &ThumbnailBuilder::finished, [this] { ++finished; });
    }

    ThumbnailJob Job(const QStringList& list) const
    {
        ThumbnailJob job;
        job.Files = list;
        job.Box = {105, 105};
        job.BitsPerPixel = 16;
        return job;
    }

    QTemporaryDir dir;
    QStringList files;
    ThumbnailBuilder builder;
    QList<int> positions;
    QStringList paths;
    QList<int> statuses;
    QList<QSize> sizes;
    int finished = 0;
};

TEST_F(ThumbnailBuilderTest, HandsThumbnailsOverInTheJobsOrder)
{
    builder.SetThreadCount(4);
    builder.Start(Job(files));
    // The builder must count as running as soon as Start returns, before any result has been
    // handed over.
    EXPECT_TRUE(builder.IsRunning());
    ASSERT_TRUE(WaitFor([this] { return finished > 0; }));

    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(builder.IsRunning());
    // Stops the test if a path is missing or out of place, because the lines below index the
    // parallel lists.
    ASSERT_EQ(paths, files);
    for (int i = 0; i < positions.size(); ++i)
        EXPECT_EQ(positions[i], i);
    // A file that cannot be decoded still takes its place in the order, with an error status and
    // an empty image, so later positions do not shift.
    EXPECT_NE(statuses[5], 0);
    EXPECT_TRUE(sizes[5].isEmpty());
    EXPECT_EQ(statuses[0], 0);
    EXPECT_EQ(sizes[0].width(), 105);
    EXPECT_EQ(builder.Delivered(), builder.Total());
}

TEST_F(ThumbnailBuilderTest, NothingArrivesAfterACancel)
{
    // Cancelled by the receiver of the third thumbnail.
    builder.SetThreadCount(3);
    // Qt calls slots in the order they were connected, so the fixture's recorder has already
    // stored position 2 when this one cancels. That is why the expected list ends with 2.
    QObject::connect(&builder, &ThumbnailBuilder::thumbnailReady,
                     [this](int position, const QString&, const QImage&, int) {
                         if (position == 2)
                             builder.Cancel();
                     });
    builder.Start(Job(files));
    ASSERT_TRUE(WaitFor([this] { return !builder.IsRunning(); }));
    // The condition never holds, so this just runs the event loop for 300 ms, giving late
    // deliveries the chance to show themselves.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(positions, (QList<int>{0, 1, 2}));
    // A cancelled build does not report that it finished.
    EXPECT_EQ(finished, 0);

    // Cancelled before anything was handed over: what the workers had
    // already sent is dropped too.
    positions.clear();
    builder.Start(Job(files));
    // Sleeping blocks this thread without running its event loop: the workers go on, but what they
    // send stays queued until the cancel.
    QThread::msleep(100);
    builder.Cancel();
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(positions.isEmpty());
    EXPECT_EQ(finished, 0);
}

TEST_F(ThumbnailBuilderTest, ANewStartReplacesTheRunningBuild)
{
    builder.SetThreadCount(2);
    builder.Start(Job(files));
    // Of the 13 files this takes the five from index 8 on, p7 to p11.
    const QStringList second = files.mid(8);
    // Started again before the event loop has run, so results of the first job may still be on
    // their way and must not be mixed in.
    builder.Start(Job(second));
    ASSERT_TRUE(WaitFor([this] { return finished > 0; }));
    WaitFor([] { return false; }, 200);

    EXPECT_EQ(paths, second);
    // The extra wait above would reveal a second finished signal coming from the replaced job.
    EXPECT_EQ(finished, 1);

    // A job without files does not start.
    builder.Start(Job({}));
    EXPECT_FALSE(builder.IsRunning());
}

TEST(ThumbnailViewTest, ItemsCaptionsAndData)
{
    ThumbnailView view;
    // Inserting at 0 twice puts a.jpg before b.jpg, and c.jpg goes to the end, so the order is a,
    // b, c.
    view.InsertItem(HalfAndHalf(105, 70), "b.jpg", 0);
    view.InsertItem(HalfAndHalf(70, 105), "a.jpg", 0);
    view.InsertItem(HalfAndHalf(105, 105), "c.jpg", 9); // past the end: appended
    ASSERT_EQ(view.Count(), 3);
    EXPECT_EQ(view.ItemCaption(0), "a.jpg");
    EXPECT_EQ(view.ItemCaption(2), "c.jpg");
    EXPECT_TRUE(view.SetItemData(1, "/pics/b.jpg"));
    // With three items the last valid index is 2; writing past it is refused, and reading past it
    // gives an empty string.
    EXPECT_FALSE(view.SetItemData(3, "/pics/x.jpg"));
    EXPECT_EQ(view.ItemData(1), "/pics/b.jpg");
    EXPECT_EQ(view.ItemData(7), "");
    EXPECT_EQ(view.ItemPicture(0).size(), QSize(70, 105));

    view.SetCellSize(150, 120);
    EXPECT_EQ(view.CellWidth(), 150);
    // The grid may be larger than the cell, to leave room for spacing and captions, but not
    // smaller.
    EXPECT_GE(view.gridSize().width(), 150);
    EXPECT_GE(view.gridSize().height(), 120);
    // A larger caption font makes room for its captions.
    const int cellHeight = view.gridSize().height();
    QFont large = view.font();
    large.setPointSizeF(large.pointSizeF() * 3);
    view.setFont(large);
    EXPECT_GT(view.gridSize().height(), cellHeight);

    QList<int> clicked;
    QObject::connect(&view, &ThumbnailView::itemClicked,
                     [&](int position) { clicked << position; });
    // Emits the view's own signal for row 2 instead of simulating a mouse click; the view must
    // translate the index into a position.
    emit view.clicked(view.model()->index(2, 0));
    EXPECT_EQ(clicked, QList<int>{2});

    view.Clear();
    EXPECT_EQ(view.Count(), 0);
}

} // namespace
