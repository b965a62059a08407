#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

#include "SamplePictures.h"
#include "components/pictures/PictureContainers.h"
#include "components/pictures/PictureDecoder.h"

namespace {

QByteArray Le32(quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    return QByteArray(raw, 4);
}

QByteArray Le16(quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    return QByteArray(raw, 2);
}

QImage Sample(QColor colour, int width = 32, int height = 32)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A metafile record: its size in words, its function and its parameters.
QByteArray Record(quint16 function, std::initializer_list<quint16> parameters)
{
    QByteArray record = Le32(static_cast<quint32>(3 + parameters.size())) + Le16(function);
    for (const quint16 parameter : parameters)
        record += Le16(parameter);
    return record;
}

// A metafile that fills its 200 by 100 window with red.
QByteArray RedMetafile()
{
    const QByteArray records = Record(0x020B, {0, 0}) +                 // window origin
                               Record(0x020C, {100, 200}) +             // window extent
                               Record(0x02FC, {0, 0x00FF, 0x0000, 0}) + // solid red brush
                               Record(0x012D, {0}) +                    // select it
                               Record(0x041B, {100, 200, 0, 0}) +       // rectangle
                               Record(0x0000, {});                      // end
    const quint32 words = static_cast<quint32>((18 + records.size()) / 2);
    return Le16(1) + Le16(9) + Le16(0x0300) + Le32(words) + Le16(1) + Le32(7) + Le16(0) + records;
}

// A clipboard file holding one entry of the given format.
QByteArray ClipboardFileOf(quint16 format, const QByteArray& data)
{
    const qint64 dataAt = 4 + 89;
    return Le16(0xC350) + Le16(1) + Le16(format) + Le32(static_cast<quint32>(data.size())) +
           Le32(static_cast<quint32>(dataAt)) + QByteArray(79, '\0') + data;
}

} // namespace

TEST(PictureContainers, AnAnimatedCursorShowsItsFirstFrame)
{
    const DecodedPicture picture = DecodePictureBytes(SampleAnimatedCursor(), "spin.ani", {});
    ASSERT_EQ(picture.Error, 0);
    EXPECT_EQ(picture.Image.size(), QSize(32, 32));
    EXPECT_EQ(QColor(picture.Image.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(picture.FileSize, SampleAnimatedCursor().size());
}

TEST(PictureContainers, AClipboardFileShowsItsBitmap)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.setPixel(0, 0, qRgb(255, 255, 0));
    const DecodedPicture picture = DecodePictureBytes(SampleClipboardFile(image), "copy.clp", {});
    ASSERT_EQ(picture.Error, 0);
    EXPECT_EQ(picture.Image.size(), QSize(20, 10));
    EXPECT_EQ(QColor(picture.Image.pixel(0, 0)), QColor(255, 255, 0));
    EXPECT_EQ(QColor(picture.Image.pixel(10, 5)), QColor(Qt::darkGreen));
}

TEST(PictureContainers, DamagedContainersAreRefusedNotRead)
{
    const QByteArray ani = SampleAnimatedCursor();
    const QByteArray clp = SampleClipboardFile(Sample(Qt::green, 8, 8));
    QByteArray lyingSize = ani;
    lyingSize.replace(16, 4, Le32(0x7FFFFFF0)); // the anih chunk claims 2 GiB
    QByteArray farOffset = clp;
    farOffset.replace(4 + 89 + 6, 4, Le32(0x7FFFFFF0)); // the bitmap lies past the end
    const QByteArray cases[] = {ani.left(30), ani.left(ani.size() / 2),
                                lyingSize,    clp.left(50),
                                farOffset,    QByteArray("RIFF\x04\0\0\0WAVE", 12)};
    for (const QByteArray& bytes : cases) {
        EXPECT_FALSE(UnwrapPictureContainer(bytes).has_value());
        EXPECT_NE(DecodePictureBytes(bytes, "x.ani", {}).Error, 0);
    }
}

TEST(PictureContainers, AClipboardFileOfOnlyAMetafileShowsIt)
{
    // The metafile picture: mapping mode (anisotropic), extents in
    // hundredths of a millimetre, and a handle, before the metafile.
    const QByteArray picture = Le16(8) + Le16(5292) + Le16(2646) + Le16(0) + RedMetafile();
    const DecodedPicture decoded = DecodePictureBytes(ClipboardFileOf(3, picture), "m.clp", {});
    ASSERT_EQ(decoded.Error, 0);
    EXPECT_EQ(decoded.Format, PictureFormat::Wmf);
    ASSERT_FALSE(decoded.Image.isNull());
    const QColor middle =
        decoded.Image.pixelColor(decoded.Image.width() / 2, decoded.Image.height() / 2);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);

    // An enhanced metafile is not read; nor is a metafile picture whose
    // metafile is damaged.
    EXPECT_EQ(DecodePictureBytes(ClipboardFileOf(14, QByteArray(" EMF", 4) + QByteArray(100, '\1')),
                                 "e.clp", {})
                  .Error,
              ImagingError::InvalidFileFormat);
    EXPECT_NE(DecodePictureBytes(ClipboardFileOf(3, picture.left(12)), "m.clp", {}).Error, 0);
}
