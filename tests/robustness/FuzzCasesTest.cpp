#include <Magick++.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "FuzzInputs.h"
#include "components/pictures/MetafileReader.h"
#include "components/pictures/PictureContainers.h"
#include "components/web/RtfReader.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FavoriteListFiles.h"
#include "frame/ColorsFile.h"
#include "frame/OptionsFile.h"
#include "media/PlayListFiles.h"
#include "shared/TextFiles.h"
#include "slideshow/SlideShowFile.h"
#include "web/InternetShortcut.h"
#include "web/PictureAddressList.h"

namespace {

// A reader given one kept input; it fails the test itself where the input
// shows a fault beyond not crashing.
using Reader = std::function<void(const QByteArray& input, const QString& scratch)>;

QString Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// The readers by fuzz target name, fed the way the targets feed them.
const std::map<QString, Reader>& Readers()
{
    static const std::map<QString, Reader> readers = {
        {"PictureDecoder",
         [](const QByteArray& input, const QString&) {
             const DecodedPicture picture = DecodeFuzzInput(input);
             if (picture.Ok()) {
                 EXPECT_LE(picture.Image.width(), DecodeLimits::MaxSide);
                 EXPECT_LE(picture.Image.height(), DecodeLimits::MaxSide);
             }
         }},
        {"OwnPictureReaders",
         [](const QByteArray& input, const QString&) {
             for (const QSize picture : ReadOwnPictureFuzzInput(input))
                 EXPECT_LE(picture.width(), DecodeLimits::MaxSide);
         }},
        {"Documents",
         [](const QByteArray& input, const QString&) {
             QTextDocument document;
             ReadRtf(input, document);
             for (QTextFrame* frame : document.rootFrame()->childFrames()) {
                 if (auto* table = qobject_cast<QTextTable*>(frame)) {
                     EXPECT_LE(table->columns(), 63);
                 }
             }
         }},
        {"PictureContainers",
         [](const QByteArray& input, const QString&) { (void)UnwrapPictureContainer(input); }},
        {"Metafiles",
         [](const QByteArray& input, const QString&) {
             const RasterPicture picture = ReadEmfPicture(input);
             if (picture.Ok()) {
                 EXPECT_LE(picture.Image.width(), DecodeLimits::MaxSide);
             }
         }},
        {"MediaList",
         [](const QByteArray& input, const QString&) {
             EXPECT_LE(ReadMediaListFuzzInput(input).Entries.size(), kMaxMediaListEntries);
         }},
        {"TextDecoder",
         [](const QByteArray& input, const QString&) {
             const QString text = DecodeText(input);
             NumberReader reader(text);
             while (reader.Next()) {
             }
             (void)SplitLines(text);
         }},
        {"OptionsFile",
         [](const QByteArray& input, const QString& scratch) {
             OptionsRecord options;
             ReadOptionsFile(options, Put(scratch + QStringLiteral("/Options.INI"), input));
         }},
        {"ColorsFile",
         [](const QByteArray& input, const QString& scratch) {
             ColorScheme colours;
             ReadColorsFile(colours, Put(scratch + QStringLiteral("/Colors.INI"), input));
         }},
        {"FavoriteList",
         [](const QByteArray& input, const QString& scratch) {
             (void)ReadFavoriteList(Put(scratch + QStringLiteral("/List.FLST"), input));
         }},
        {"PlayList",
         [](const QByteArray& input, const QString& scratch) {
             (void)ReadPlayList(Put(scratch + QStringLiteral("/List.PLST"), input));
         }},
        {"SlideShowFile",
         [](const QByteArray& input, const QString&) {
             SlideShowFileContents show;
             (void)ParseSlideShowFile(input, show);
         }},
        {"InternetShortcut",
         [](const QByteArray& input, const QString& scratch) {
             (void)ReadInternetShortcut(Put(scratch + QStringLiteral("/Page.URL"), input));
         }},
        {"PictureAddressList",
         [](const QByteArray& input, const QString& scratch) {
             PictureAddressList list;
             (void)list.Load(Put(scratch + QStringLiteral("/PictList.INI"), input));
         }},
    };
    return readers;
}

} // namespace

// Every input a fuzzer once crashed on goes through its reader again.
TEST(FuzzCases, KeptInputsReadWithoutFault)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ScriptedMessages messages;
    int replayed = 0;
    QDirIterator it(QStringLiteral(LUMIVEX_FUZZ_CASES), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QFileInfo(path).dir().dirName();
        const auto reader = Readers().find(target);
        ASSERT_NE(reader, Readers().end()) << "no reader for " << qPrintable(target);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        SCOPED_TRACE(path.toStdString());
        reader->second(file.readAll(), scratch.path());
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

// The JBIG library allocates the bitmap its header declares before any
// limit applies (and ends the process when that fails): a header beyond
// the limits is refused first. (The JBIG sample of the damaged-pictures
// test shows one within them still reads.)
TEST(FuzzCases, AJbigHeaderBeyondTheLimitsIsRefusedUnread)
{
    QFile kept(QStringLiteral(LUMIVEX_FUZZ_CASES "/PictureDecoder/jbig-declaring-3-terabytes"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(DecodeFuzzInput(kept.readAll()).Error, ImagingError::NotEnoughMemory);
}

// The image library's time limit runs from its first decode in the
// process and, once passed, ends the process on the next decode: a
// program that ran a few minutes would die opening a picture.
TEST(FuzzCases, TheImageLibraryKeepsNoTimeLimitForTheProcess)
{
    EnsureMagickInitialised();
    constexpr unsigned long long kNoLimit = ~0ULL >> 1; // the library's infinity
    EXPECT_EQ(MagickCore::GetMagickResourceLimit(MagickCore::TimeResource), kNoLimit);
}
