// Save As and Convert Files of the composed main window into the formats
// that hold a picture their own way: Photo CD, of fixed sizes, and the
// cursor with its hotspot; and the Properties window on the cursors.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/PictureSaving.h"
#include "components/window/TabStrip.h"
#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedImagingDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "pictures/PictureProperties.h"
#include "pictures/ProPert1.h"
#include "shared/SharedState.h"
#include "support/AnimationFiles.h"
#include "support/FileTestHelpers.h"

namespace {

// Red at the top, blue at the bottom.
QString SaveTopDownPicture(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const int share = 255 * y / size.height();
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(255 - share, 40, share));
    }
    return image.save(path) ? path : QString();
}

DecodedPicture Decode(const QString& path)
{
    DecodeRequest request;
    request.Path = path;
    request.OpenedByUser = true;
    return DecodePicture(request);
}

class Skarnel1SaveFormatsTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return QDir(files.path()).filePath(name); }

    void Click(const char* tool)
    {
        window->Dispatcher().ToolBarComp1_ToolClick(QString::fromLatin1(tool));
    }

    // The rows the Properties window shows for the file, the window closed
    // again after.
    std::array<QString, kPropertyRows> PropertiesOf(const QString& path)
    {
        State().CurrentFile = path;
        Click("ID_mnuProperties");
        std::array<QString, kPropertyRows> rows;
        auto* properties = window->findChild<ProPert1*>();
        if (!properties)
            return rows;
        for (int row = 0; row < kPropertyRows; ++row)
            rows[row] = properties->Label2[row]->text();
        properties->OKBtn_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return rows;
    }

    QTemporaryDir programDir, dataDir, files;
    ScriptedMessages messages;
    ScriptedFileDialogs fileDialogs;
    ScriptedImagingDialogs imaging;
    std::unique_ptr<Skarnel1> window;
};

// A picture taller than wide is stored on its side in a Photo CD file,
// which the program reads back upright: 512 by 768, the picture fitted
// into it (a smaller one at its own size, in the middle).
TEST_F(Skarnel1SaveFormatsTest, APortraitPictureIsWrittenAsPhotoCdAndReadBackUpright)
{
    for (const QSize size : {QSize(300, 900), QSize(300, 400)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QString name = QStringLiteral("tall%1").arg(size.height());
        const QString source = SaveTopDownPicture(Path(name + ".png"), size);
        ASSERT_FALSE(source.isEmpty());
        window = std::make_unique<Skarnel1>(QStringList{source},
                                            ProgramPlaces{programDir.path(), dataDir.path()});
        StartMainWindow(*window);
        messages.Clear();
        ASSERT_EQ(State().LoadedPictureFile, source);

        // Save As of the picture shown, and Convert Files of its file.
        window->TabStrip1->Select(PicturesTab);
        fileDialogs.Choose(Path(name + " saved.pcd"));
        Click("ID_mnuSaveFileAs");
        imaging.Open(source);
        imaging.Save({Path(name + " converted.pcd"), SaveFormat::PhotoCd, 24, 9, false});
        Click("ID_mnuConvertFiles");
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();

        for (const QString& written : {name + " saved.pcd", name + " converted.pcd"}) {
            SCOPED_TRACE(written.toStdString());
            const DecodedPicture back = Decode(Path(written));
            ASSERT_TRUE(back.Ok());
            ASSERT_EQ(back.Image.size(), QSize(512, 768));
            const QPoint middle(256, 384);
            const QRgb top = back.Image.pixel(middle - QPoint(0, 150));
            const QRgb bottom = back.Image.pixel(middle + QPoint(0, 150));
            EXPECT_GT(qRed(top), qRed(bottom) + 100);
            EXPECT_GT(qBlue(bottom), qBlue(top) + 100);
            const std::array<QString, kPropertyRows> rows = PropertiesOf(Path(written));
            EXPECT_EQ(rows[2], QStringLiteral("Kodak PhotoCD Format"));
            EXPECT_EQ(rows[3], QStringLiteral("768"));
            EXPECT_EQ(rows[4], QStringLiteral("512"));
        }
        messages.Answer(MessageAnswer::No);
        window->close();
        window.reset();
    }
}

// Save As and Convert Files write a cursor: its header says so and holds a
// hotspot, the picture's top left. The program reads it back as a cursor,
// and Properties shows the depth its picture is stored at, for these and
// for cursors of other programs, whose hotspots lie where an icon keeps
// its depth.
TEST_F(Skarnel1SaveFormatsTest, CursorsAreWrittenAsCursorsAndShowTheirOwnDepth)
{
    const QString source = SaveTopDownPicture(Path("pointer.png"), {40, 30});
    ASSERT_FALSE(source.isEmpty());
    window = std::make_unique<Skarnel1>(QStringList{source},
                                        ProgramPlaces{programDir.path(), dataDir.path()});
    StartMainWindow(*window);
    messages.Clear();

    window->TabStrip1->Select(PicturesTab);
    fileDialogs.Choose(Path("saved.cur"));
    Click("ID_mnuSaveFileAs");
    imaging.Open(source);
    imaging.Save({Path("converted.cur"), SaveFormat::Cur, 32, 9, false});
    Click("ID_mnuConvertFiles");
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();

    for (const char* written : {"saved.cur", "converted.cur"}) {
        SCOPED_TRACE(written);
        const QByteArray bytes = ReadBack(Path(written));
        ASSERT_GE(bytes.size(), 22);
        EXPECT_EQ(bytes.left(6), QByteArray("\0\0\2\0\1\0", 6));
        EXPECT_EQ(bytes.mid(10, 4), QByteArray(4, '\0')) << "hotspot (0, 0)";
        const DecodedPicture back = Decode(Path(written));
        ASSERT_TRUE(back.Ok());
        EXPECT_EQ(back.Format, PictureFormat::Cur);
        EXPECT_EQ(back.Image.size(), QSize(40, 30));
        EXPECT_EQ(back.Image.pixelColor(20, 0), QColor(255, 40, 0));
        const std::array<QString, kPropertyRows> rows = PropertiesOf(Path(written));
        EXPECT_EQ(rows[0], QStringLiteral("32"));
        EXPECT_EQ(rows[2], QStringLiteral("Windows Cursor Format"));
    }

    const struct
    {
        const char* name;
        int bits;
        QPoint hotspot;
    } others[] = {{"deep.cur", 32, {5, 7}}, {"paletted.cur", 8, {1, 32}}};
    for (const auto& c : others) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CursorFile(2, c.bits, c.hotspot));
        file.close();
        const std::array<QString, kPropertyRows> rows = PropertiesOf(path);
        EXPECT_EQ(rows[0], QString::number(c.bits));
        EXPECT_EQ(rows[2], QStringLiteral("Windows Cursor Format"));
    }
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    messages.Answer(MessageAnswer::No);
    window->close();
}

} // namespace
