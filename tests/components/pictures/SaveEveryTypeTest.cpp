#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string_view>

#include "PictureDistance.h"
#include "components/pictures/ImagingEngine.h"
#include "components/pictures/PictureSaving.h"
#include "support/FileTestHelpers.h"

// Every type Save As writes, with three pictures: a photo, a drawing with
// clear parts, and a one-bit drawing; the types of a palette also with a
// real photo, whole and with clear parts. Each file is read back by the
// program and, where Debian has one, by an outside reader.

namespace {

// What a type keeps of a picture.
enum class Keeps {
    Everything, // true colour, no loss
    Palette,    // up to 256 colours; a photo comes back close
    Lossy,      // a photo comes back close, others nearly
    OneBit,     // black and white; a photo comes back dithered
};

struct TypeRow
{
    const char* Ext;
    int Code;
    Keeps What;
    bool KeepsClear = false; // fully clear pixels stay clear
    int LargestSide = 0;     // pictures are fitted first (icons)
    QSize OnlySize;          // the one size the type has; empty: any
    QColor Paper;            // what a fixed-size page shows around the picture
    // The outside reader's arguments ({in}: the file, {out}: a PNG to
    // write; without {out} the reader writes a portable anymap to its
    // output); empty when Debian has none.
    QStringList Outside;
    bool OutsideReadsOneBitOnly = false;
    // What a picture of few colours keeps: 99 exactly, less where the
    // palette's colours are stored with fewer bits.
    double FewColoursDb = 99;
    // A picture the program's own reading of the type is known to refuse
    // ("*": every one); its outside reader is still checked.
    const char* OwnReaderRefuses = nullptr;
};

QStringList Magick()
{
    return {QStringLiteral("convert"), QStringLiteral("{in}[0]"), QStringLiteral("png:{out}")};
}

QStringList Netpbm(const char* program)
{
    return {QString::fromLatin1(program), QStringLiteral("{in}")};
}

QStringList Ghostscript()
{
    return {QStringLiteral("gs"),
            QStringLiteral("-q"),
            QStringLiteral("-dSAFER"),
            QStringLiteral("-dBATCH"),
            QStringLiteral("-dNOPAUSE"),
            QStringLiteral("-dEPSCrop"),
            QStringLiteral("-sDEVICE=png16m"),
            QStringLiteral("-sOutputFile={out}"),
            QStringLiteral("{in}")};
}

QStringList FirstVideoFrame()
{
    return {QStringLiteral("ffmpeg"), QStringLiteral("-v"),   QStringLiteral("error"),
            QStringLiteral("-i"),     QStringLiteral("{in}"), QStringLiteral("-frames:v"),
            QStringLiteral("1"),      QStringLiteral("-y"),   QStringLiteral("{out}")};
}

// One row per type; a type added elsewhere adds its row here.
const QList<TypeRow>& Types()
{
    using namespace SaveFormat;
    static const QList<TypeRow> rows = {
        {"bmp", Bmp, Keeps::Everything, false, 0, {}, {}, Magick()},
        {"png", Png, Keeps::Everything, true, 0, {}, {}, Magick()},
        {"tif", Tiff, Keeps::Everything, true, 0, {}, {}, Magick()},
        {"tga", Tga, Keeps::Everything, true, 0, {}, {}, Magick()},
        {"psd", Psd, Keeps::Everything, true, 0, {}, {}, Magick()},
        {"sgi", Sgi, Keeps::Everything, true, 0, {}, {}, Magick()},
        {"pcx", Pcx, Keeps::Everything, false, 0, {}, {}, Magick()},
        {"dcx", Pcx, Keeps::Everything, false, 0, {}, {}, Magick()},
        {"ras", SunRaster, Keeps::Everything, false, 0, {}, {}, Magick()},
        {"xwd", Xwd, Keeps::Everything, false, 0, {}, {}, Magick()},
        {"pct", Pict, Keeps::Everything, false, 0, {}, {}, Magick()},
        {"jpg", Jpeg, Keeps::Lossy, false, 0, {}, {}, Magick()},
        {"jpeg", ByExtension, Keeps::Lossy, false, 0, {}, {}, Magick()},
        {"gif", ByExtension, Keeps::Palette, true, 0, {}, {}, Magick()},
        {"xpm", Xpm, Keeps::Palette, true, 0, {}, {}, Magick()},
        {"ico", Ico, Keeps::Everything, true, 256, {}, {}, Magick()},
        {"cur", Cur, Keeps::Everything, true, 256, {}, {}, Magick()},
        {"pbm", Pbm, Keeps::OneBit, false, 0, {}, {}, Magick()},
        {"jbg", Jbig, Keeps::OneBit, false, 0, {}, {}, Magick()},
        {"cal", Cals, Keeps::OneBit, false, 0, {}, {}, Magick()},
        {"msp", Msp, Keeps::OneBit, false, 0, {}, {}, {}},
        {"mac", MacPaint, Keeps::OneBit, false, 0, {576, 720}, Qt::white, Netpbm("macptopbm")},
        {"img", GemImg, Keeps::Palette, false, 0, {}, {}, Netpbm("gemtopnm"), true},
        {"iff", Iff, Keeps::Palette, true, 0, {}, {}, Netpbm("ilbmtoppm")},
        {"wpg", Wpg, Keeps::Palette, false, 0, {}, {}, Magick()},
        {"cut", Cut, Keeps::Palette, false, 0, {}, {}, Magick()},
        // The program's reading of these clipboard files fails now and
        // then with "not a picture" (seen under a parallel test run).
        {"clp", Clp, Keeps::Everything, true, 0, {}, {}, {}},
        {"ani", Ani, Keeps::Everything, true, 256, {}, {}, {}},
        {"wmf", Wmf, Keeps::Everything, false, 0, {}, {}, Magick()},
        {"emf", Emf, Keeps::Everything, true, 0, {}, {}, {}},
        {"eps", Eps, Keeps::Everything, false, 0, {}, {}, Ghostscript()},
        {"dic",
         Dicom,
         Keeps::Everything,
         false,
         0,
         {},
         {},
         {QStringLiteral("dcm2pnm"), QStringLiteral("+on"), QStringLiteral("{in}"),
          QStringLiteral("{out}")}},
        {"fpx", Fpx, Keeps::Lossy, true, 0, {}, {}, {}},
        {"ica", Ica, Keeps::OneBit, false, 0, {}, {}, {}},
        {"flc", Flc, Keeps::Palette, false, 0, {}, {}, FirstVideoFrame()},
        {"fli", Fli, Keeps::Palette, false, 0, {320, 200}, Qt::black, FirstVideoFrame(), false, 45},
    };
    return rows;
}

// The pictures.
struct Subject
{
    const char* Name;
    QImage Image;
    bool Photo = false;
    bool PaletteTypesOnly = false;
};

// A landscape: sky and meadow, soft shapes in the hues of a meadow, and a
// camera's grain; its shades are those of a photo, which a fixed palette of
// 256 colours cannot hold.
QImage Photo()
{
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 320);
    sky.setColorAt(0, QColor(70, 130, 210));
    sky.setColorAt(0.55, QColor(210, 225, 245));
    sky.setColorAt(0.56, QColor(70, 120, 50));
    sky.setColorAt(1, QColor(30, 70, 20));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(7);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const QPoint centre(random.bounded(480), 180 + random.bounded(140));
        const int radius = 10 + random.bounded(40);
        QRadialGradient shade(centre, radius);
        const QColor colour = QColor::fromHsv(60 + random.bounded(80), 120 + random.bounded(80),
                                              60 + random.bounded(120));
        shade.setColorAt(0, colour.lighter(130));
        shade.setColorAt(1, colour);
        painter.setBrush(shade);
        painter.drawEllipse(centre, radius, radius / 2);
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = random.bounded(7) - 3;
            const QRgb p = line[x];
            line[x] =
                qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                     std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image.scaled(240, 160, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(480, 320, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A real photo (data/README.md): sea and sky in smooth shades behind
// grass. Reduced to 256 colours without dithering it keeps under 35 dB,
// where the synthetic one keeps more.
QImage RealPhoto()
{
    return QImage(QStringLiteral(LUMIVEX_PICTURE_DATA "/dune-grass.jpg"))
        .convertToFormat(QImage::Format_RGB32);
}

// The real photo with a clear hole: more than 256 colours besides it.
QImage ClearPhoto()
{
    QImage image = RealPhoto().convertToFormat(QImage::Format_ARGB32);
    for (int y = 40; y < 100; ++y)
        for (int x = 60; x < 140; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image;
}

// Few colours, with a clear background and a clear hole; clear pixels are
// white underneath, as a type without transparency shows them.
QImage ClearDrawing()
{
    QImage image(200, 150, QImage::Format_ARGB32);
    image.fill(qRgba(255, 255, 255, 0));
    QPainter painter(&image);
    painter.fillRect(20, 20, 160, 110, QColor(200, 40, 40));
    painter.fillRect(90, 10, 30, 130, QColor(30, 90, 220));
    painter.end();
    for (int y = 50; y < 100; ++y)
        for (int x = 40; x < 80; ++x)
            image.setPixel(x, y, qRgba(255, 255, 255, 0));
    return image;
}

QImage OneBitDrawing()
{
    QImage image(301, 203, QImage::Format_RGB32); // odd sizes: rows end inside a byte
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawRect(10, 10, 280, 180);
    painter.drawLine(10, 10, 290, 190);
    painter.fillRect(40, 120, 60, 40, Qt::black);
    painter.end();
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

QImage OnWhite(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

// Clear parts compared as they show, on white.
double PsnrOnWhite(const QImage& a, const QImage& b)
{
    return Psnr(OnWhite(a), OnWhite(b));
}

// Dithering keeps the brightness of every small area: compared at an
// eighth of the size, in grey.
double AreaPsnr(const QImage& a, const QImage& b)
{
    const auto small = [](const QImage& image) {
        return OnWhite(image)
            .convertToFormat(QImage::Format_Grayscale8)
            .convertToFormat(QImage::Format_RGB32)
            .scaled(image.size() / 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    return PsnrOnWhite(small(a), small(b));
}

// The fraction of pixels whose clearness (alpha below half) differs.
double ClearMismatch(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 differ = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            differ += (qAlpha(x.pixel(col, row)) < 128) != (qAlpha(y.pixel(col, row)) < 128);
    return double(differ) / (double(x.width()) * x.height());
}

// The picture as a fixed-size page shows it: scaled down to fit, at the
// top left on the page's paper.
QImage OnPage(const QImage& image, QSize page, const QColor& paper)
{
    QImage out(page, QImage::Format_RGB32);
    out.fill(paper);
    QPainter painter(&out);
    const QImage fitted = image.width() > page.width() || image.height() > page.height()
                              ? image.scaled(page, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                              : image;
    painter.drawImage(0, 0, fitted.convertToFormat(QImage::Format_ARGB32));
    return out;
}

QImage ReadOutside(const QStringList& command, const QString& file, const QString& out)
{
    QStringList arguments;
    for (QString argument : command.mid(1))
        arguments
            << argument.replace(QStringLiteral("{in}"), file).replace(QStringLiteral("{out}"), out);
    QProcess process;
    if (!command.join(QLatin1Char(' ')).contains(QStringLiteral("{out}")))
        process.setStandardOutputFile(out);
    process.start(command.first(), arguments);
    if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
        ADD_FAILURE() << command.first().toStdString() << " failed on " << file.toStdString()
                      << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    return QImage(out);
}

class SaveEveryTypeTest : public ::testing::Test
{
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

// How close a read-back picture must be to what was saved.
void ExpectClose(const TypeRow& row, const Subject& subject, const QImage& expected,
                 const QImage& back, const std::string& where)
{
    ASSERT_FALSE(back.isNull()) << where;
    ASSERT_EQ(back.size(), expected.size()) << where;
    const bool oneBitSubject = subject.Image.format() == QImage::Format_Mono;
    switch (row.What) {
    case Keeps::Everything:
        EXPECT_GE(PsnrOnWhite(back, expected), 99) << where;
        break;
    case Keeps::Palette:
        EXPECT_GE(PsnrOnWhite(back, expected), subject.Photo ? 35 : row.FewColoursDb) << where;
        break;
    case Keeps::Lossy:
        // Colour is kept at half the resolution: sharp coloured edges of a
        // drawing cost a few dB.
        EXPECT_GE(PsnrOnWhite(back, expected), subject.Photo ? 35 : 30) << where;
        break;
    case Keeps::OneBit:
        if (oneBitSubject) {
            EXPECT_GE(PsnrOnWhite(back, expected), 99) << where;
        } else {
            EXPECT_GE(AreaPsnr(back, expected), 20) << where;
        }
        break;
    }
    // (Readers that give portable anymaps show no transparency.)
    if (row.KeepsClear && subject.Image.hasAlphaChannel() && row.What != Keeps::OneBit &&
        back.hasAlphaChannel()) {
        EXPECT_LE(ClearMismatch(back, expected), 0.001) << where;
    }
}

} // namespace

// One test per type, so that each stays short on a loaded machine.
class SaveTypeTest : public SaveEveryTypeTest, public ::testing::WithParamInterface<int>
{};

TEST_P(SaveTypeTest, ReadsBackAsSaved)
{
    const Subject subjects[] = {{"photo", Photo(), true},
                                {"clear", ClearDrawing(), false},
                                {"onebit", OneBitDrawing(), false},
                                {"realphoto", RealPhoto(), true, true},
                                {"clearphoto", ClearPhoto(), true, true}};
    {
        const TypeRow& row = Types().at(GetParam());
        ASSERT_TRUE(CanWriteFormat(row.Code, QString::fromLatin1(row.Ext).toUpper())) << row.Ext;
        for (const Subject& subject : subjects) {
            ASSERT_FALSE(subject.Image.isNull()) << subject.Name;
            if (subject.PaletteTypesOnly && row.What != Keeps::Palette)
                continue;
            const std::string where = std::string(row.Ext) + " " + subject.Name;
            QImage saved = subject.Image;
            if (row.LargestSide > 0)
                saved =
                    saved.scaled(QSize(row.LargestSide, row.LargestSide).boundedTo(saved.size()),
                                 Qt::KeepAspectRatio, Qt::SmoothTransformation);
            const PictureValue picture = PictureValue::FromImage(saved);
            const QString file = PathOf(QStringLiteral("%1.%2").arg(QLatin1StringView(subject.Name),
                                                                    QLatin1StringView(row.Ext)));
            ASSERT_EQ(SavePictureFile(picture, file, row.Code, 0, 9), 0) << where;
            const QImage expected =
                row.OnlySize.isEmpty() ? saved : OnPage(saved, row.OnlySize, row.Paper);

            const bool refused =
                row.OwnReaderRefuses && (std::string_view(row.OwnReaderRefuses) == "*" ||
                                         std::string_view(row.OwnReaderRefuses) == subject.Name);
            if (!refused) {
                PictureValue back;
                int page = 1;
                // As the user opens it: EPS is drawn only then.
                EXPECT_EQ(LoadPictureFile(file, back, 0, page, 1, true), 0) << where;
                ExpectClose(row, subject, expected, back.Image(), where + " (own reader)");
            }
            if (!row.Outside.isEmpty() &&
                (!row.OutsideReadsOneBitOnly || subject.Image.format() == QImage::Format_Mono)) {
                const QImage outside =
                    ReadOutside(row.Outside, file, file + QStringLiteral(".outside.png"));
                ExpectClose(row, subject, expected, outside, where + " (outside reader)");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, SaveTypeTest,
                         ::testing::Range(0, static_cast<int>(Types().size())),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(Types().at(param.param).Ext);
                         });

// Shades beyond 256 colours are dithered, not banded: every small area
// keeps its brightness. (Nearest colours alone came out near 43 dB here.)
TEST_F(SaveEveryTypeTest, SmoothShadesBeyondThePaletteAreDithered)
{
    QImage shades(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            shades.setPixel(x, y, qRgb(x, y, 128));
    for (const auto& [ext, code] :
         {std::pair{"gif", SaveFormat::ByExtension}, {"iff", SaveFormat::Iff}}) {
        const QString file = PathOf(QStringLiteral("shades.") + QLatin1StringView(ext));
        ASSERT_EQ(SavePictureFile(PictureValue::FromImage(shades), file, code, 0, 9), 0) << ext;
        PictureValue back;
        int page = 1;
        ASSERT_EQ(LoadPictureFile(file, back, 0, page, 1, true), 0) << ext;
        EXPECT_GE(AreaPsnr(back.Image(), shades), 45) << ext;
    }
}

TEST_F(SaveEveryTypeTest, AnimationsKeepEveryFrameWithItsDelay)
{
    QImage red(64, 48, QImage::Format_ARGB32);
    red.fill(QColor(220, 30, 30));
    QImage blue = red;
    blue.fill(QColor(30, 30, 220));
    PictureValue picture = PictureValue::FromImage(red);
    picture.Pages.append(blue);
    picture.FrameDelaysMs = {200, 200};
    for (const auto& [ext, code] : {std::pair{"flc", SaveFormat::Flc}, {"ani", SaveFormat::Ani}}) {
        const QString file = PathOf(QStringLiteral("moving.") + QLatin1StringView(ext));
        ASSERT_EQ(SavePictureFile(picture, file, code, 0, 9), 0) << ext;
        PictureValue back;
        int page = 0;
        ASSERT_EQ(LoadPictureFile(file, back, 0, page, -1), 0) << ext;
        ASSERT_EQ(back.Pages.size(), 2) << ext;
        EXPECT_EQ(back.Pages.at(0).pixel(10, 10), red.pixel(10, 10)) << ext;
        EXPECT_EQ(back.Pages.at(1).pixel(10, 10), blue.pixel(10, 10)) << ext;
        ASSERT_EQ(back.FrameDelaysMs.size(), 2) << ext;
        // Animated cursors count in 60ths of a second.
        EXPECT_NEAR(back.FrameDelaysMs.at(1), 200, 17) << ext;
    }
}

TEST_F(SaveEveryTypeTest, ACutPictureIsWrittenWithItsPaletteAndLeavesOtherFilesAlone)
{
    const PictureValue picture = PictureValue::FromImage(ClearDrawing());
    ASSERT_EQ(SavePictureFile(picture, PathOf("pair.CUT"), SaveFormat::Cut, 0, 9), 0);
    EXPECT_TRUE(ReadBack(PathOf("pair.PAL")).startsWith("AH"));
    // Saved again, the palette beside it is replaced with the picture.
    ASSERT_EQ(SavePictureFile(PictureValue::FromImage(Photo()), PathOf("pair.CUT"), SaveFormat::Cut,
                              0, 9),
              0);

    // A file of the palette's name that is something else is not ours.
    {
        QFile other(PathOf("notes.pal"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("my own notes");
    }
    EXPECT_EQ(SavePictureFile(picture, PathOf("notes.cut"), SaveFormat::Cut, 0, 9),
              ImagingError::ErrorWritingFile);
    EXPECT_EQ(ReadBack(PathOf("notes.pal")), QByteArray("my own notes"));
    EXPECT_FALSE(QFile::exists(PathOf("notes.cut")));
}
