/*
 * Runs the open, close, copy and convert commands against scripted dialogs and real picture files
 * in a temporary folder. A test queues the answers for the Open, Save and message dialogs, calls
 * one command on services_, and then checks the dialog requests that were recorded, the shared
 * state and the files written. OpenCloseTest covers commands that act on the picture shown, while
 * ConvertTest covers conversion, which reads one file and writes another and must leave the view
 * alone. Answers have to be queued before the command runs, because the command asks for them
 * while it is running.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QSet>

#include "FileCommandsFixture.h"
#include "components/pictures/PostScriptPictures.h"
#include "pictures/SaveFormats.h"
#include "shared/FileFilters.h"
#include "support/AnimationFiles.h"

namespace {

// Reads a written file back through the program's own decoder. With allPages set, Frames holds the
// pages as well, which the multipage checks need.
DecodedPicture Decode(const QString& path, bool allPages = false)
{
    DecodeRequest request;
    request.Path = path;
    request.AllPages = allPages;
    return DecodePicture(request);
}

// Builds the scripted answer of the Save dialog: target path, format code, bits per pixel, quality
// and whether all pages are wanted.
ImagingSaveResult SaveAs(const QString& path, int format, int bits, int quality = 9,
                         bool multipage = false)
{
    return {path, format, bits, quality, multipage};
}

class OpenCloseTest : public FileCommandsFixture
{};

TEST_F(OpenCloseTest, OpenOffersTheNamedFiltersAndStartsWhereTheLastFileWas)
{
    // The filter is one string of alternating names and patterns separated by '|', so splitting it
    // gives two parts per filter: part 0 is the first name and part 1 its patterns joined by ';'.
    const QString filter = FileCommands::OpenDialogFilter();
    const QStringList parts = filter.split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 2 * kFilterCount);
    EXPECT_EQ(parts[0], FileFilters().FilterNames[0]);
    EXPECT_EQ(parts[1], FilterPatterns(0).join(QLatin1Char(';')));
    // Everything from part 70 on must be this one pair, so "All Files" is the last filter and
    // there are 36 of them.
    EXPECT_EQ(parts.mid(70), (QStringList{"All Files (*.*)", "*.*"}));

    const QString tiff = MakeThreePageTiff(QStringLiteral("pages.tif"));
    // Starts at page 2, so the 3 expected below can only come from the page chosen in the dialog.
    State().CurrentPageNumber = 2;
    imaging_.Open(tiff, 3);
    services_.ShowOpenFileDialog();
    ASSERT_EQ(imaging_.OpenRequests().size(), 1);
    const ImagingOpenRequest& first = imaging_.OpenRequests()[0];
    EXPECT_EQ(first.Title, QStringLiteral("Open Image, Picture, or MultiMedia Files"));
    EXPECT_EQ(first.Filter, filter);
    EXPECT_EQ(first.InitialFolder, dir_.path()); // the Find tab's folder
    EXPECT_EQ(displayed_, QStringList{tiff});
    EXPECT_EQ(State().CurrentFile, tiff);
    EXPECT_EQ(State().CurrentFileExt, QStringLiteral("TIF"));
    EXPECT_EQ(State().CurrentPageNumber, 3);
    EXPECT_EQ(ShownColor(), QColor(Qt::blue)); // page 3 shown

    // The next starts from the file; Cancel changes nothing.
    State().AutoShowViewerTab = false;
    imaging_.CancelOpen();
    services_.ShowOpenFileDialog();
    // The starting place is now the full path of the current file, not just its folder as in the
    // first request.
    EXPECT_EQ(imaging_.OpenRequests()[1].InitialFolder, tiff);
    EXPECT_EQ(State().CurrentFile, tiff);
    EXPECT_EQ(displayed_.size(), 1);

    // A sound file goes to DisplayFile, which hands it to its player.
    const QString wav = MakeFile(QStringLiteral("tune.wav"));
    imaging_.Open(wav);
    services_.ShowOpenFileDialog();
    EXPECT_EQ(displayed_.last(), wav);
    EXPECT_EQ(State().CurrentFileExt, QStringLiteral("WAV"));
    // Cleared above, so true here shows that opening a file sets the flag and does not merely
    // leave it as it was.
    EXPECT_TRUE(State().AutoShowViewerTab);
    // Opening the sound file named no page, so the 3 left by the TIFF must fall back to 1.
    EXPECT_EQ(State().CurrentPageNumber, 1);
}

TEST_F(OpenCloseTest, CloseEmptiesTheViewOnlyOnThePicturesTab)
{
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << MakePicture(QStringLiteral("p%1.png").arg(i), {20, 20}, Qt::red);
        part_->LoadImage(paths.last());
    }
    // Selects the third entry, the one that has to disappear from the list when the picture is
    // closed.
    part_->List3().ListIndex = 2;

    // Every tab from 1 to 8 except 2, the Pictures tab. On these, the command must touch neither
    // the view nor the list.
    for (int tab : {1, 3, 4, 5, 6, 7, 8}) {
        selectedTab_ = tab;
        services_.CloseCurrentFile();
        EXPECT_TRUE(part_->Image1()->HasPicture()) << tab;
        EXPECT_EQ(List3Entries().size(), 5) << tab;
    }

    selectedTab_ = 2;
    services_.CloseCurrentFile();
    EXPECT_FALSE(part_->Image1()->HasPicture());
    // Only paths[2], the selected entry, is gone; the others keep their order and nothing is
    // selected any more. No question was asked, as the picture had no unsaved change.
    EXPECT_EQ(List3Entries(), (QStringList{paths[0], paths[1], paths[3], paths[4]}));
    EXPECT_EQ(Selected(), -1);
    EXPECT_TRUE(messages_.Shown().isEmpty());
}

TEST_F(OpenCloseTest, CloseAsksBeforeDroppingAChangedPicture)
{
    const QString shown = MakePicture(QStringLiteral("shown.png"), {20, 20}, Qt::red);
    const QString saved = dir_.filePath(QStringLiteral("saved.png"));
    // One row for each way through the question. Yes appears twice, because it closes the picture
    // only when the save that follows is completed; a cancelled Save dialog must act like Cancel
    // on the question itself.
    struct
    {
        const char* name;
        MessageAnswer answer;
        bool saveDone; // the Save dialog is answered, else cancelled
        bool closed;
    } const cases[] = {
        {"Cancel keeps it", MessageAnswer::Cancel, false, false},
        {"a cancelled save keeps it", MessageAnswer::Yes, false, false},
        {"a save closes it", MessageAnswer::Yes, true, true},
        {"No drops it", MessageAnswer::No, false, true},
    };
    selectedTab_ = 2;
    for (const auto& c : cases) {
        // Loaded again for each case, since a case that closes the picture leaves the view empty.
        // The flag is then set by hand in place of a real edit.
        part_->LoadImage(shown);
        State().NEEDSAVE_FLG = true;
        messages_.Clear();
        messages_.Answer(c.answer);
        // Only the answer Yes leads to the Save dialog, so only then is an answer for it queued.
        if (c.saveDone)
            dialogs_.Choose(saved);
        else if (c.answer == MessageAnswer::Yes)
            dialogs_.Cancel();
        services_.CloseCurrentFile();
        ASSERT_EQ(messages_.Shown().size(), 1) << c.name;
        EXPECT_EQ(messages_.Shown()[0].Text,
                  QStringLiteral("Do you want to Save the Current Picture - ") + shown +
                      QStringLiteral(" ? "));
        EXPECT_EQ(messages_.Shown()[0].Buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(part_->Image1()->HasPicture(), !c.closed) << c.name;
        // The flag goes with the picture: still set when the picture stays, cleared when it was
        // saved or dropped.
        EXPECT_EQ(State().NEEDSAVE_FLG, !c.closed) << c.name;
    }
    // Only the case with a completed save names this path, so the file proves that the save took
    // place before closing.
    EXPECT_TRUE(QFile::exists(saved));
}

TEST_F(OpenCloseTest, CopyPutsThePictureShownOnTheClipboard)
{
    // The clipboard is shared by the whole application, so an image left by another test would
    // spoil the check that nothing is copied.
    QGuiApplication::clipboard()->clear();
    services_.CopyPicture(); // nothing shown: nothing copied
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    part_->LoadImage(MakePicture(QStringLiteral("c.png"), {24, 16}, Qt::cyan));
    services_.CopyPicture();
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(24, 16));
    EXPECT_EQ(copied.pixelColor(5, 5), QColor(Qt::cyan));
}

// Sets up two different files: source_, the three-page TIFF recorded as the current file, and
// shown_, the yellow picture in the view. As they differ, a conversion that wrongly loads its
// source or its result into the view shows up as a changed colour or list.
class ConvertTest : public FileCommandsFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the lines below use its folder, part and state.
        FileCommandsFixture::SetUp();
        // Converted files get a folder of their own, so the tests can tell the remembered target
        // folder from the one the source lies in.
        QDir(dir_.path()).mkdir(QStringLiteral("out"));
        source_ = MakeThreePageTiff(QStringLiteral("pages.tif"));
        shown_ = MakePicture(QStringLiteral("shown.png"), {20, 20}, Qt::yellow);
        part_->LoadImage(shown_);
        // Set after LoadImage, so that the current file ends up as the TIFF and not the picture
        // just loaded.
        State().CurrentFile = source_;
    }

    QString Out(const QString& name) const { return dir_.filePath(QStringLiteral("out/") + name); }

    QString source_;
    QString shown_;
};

TEST_F(ConvertTest, APageBecomesAPictureOfTheChosenFormatAndDepth)
{
    // Both answers are queued at once: page 2 of the source in the Open dialog, then an 8-bit PNG
    // in the Save dialog. The target is given without an extension on purpose.
    imaging_.Open(source_, 2).Save(SaveAs(Out(QStringLiteral("page2")), SaveFormat::Png, 8));
    services_.ConvertFile(source_);

    ASSERT_EQ(imaging_.OpenRequests().size(), 1);
    const ImagingOpenRequest& open = imaging_.OpenRequests()[0];
    EXPECT_EQ(open.Title, QStringLiteral("Convert From...") + source_);
    EXPECT_EQ(open.FileName, source_);
    EXPECT_EQ(open.InitialFolder, dir_.path());
    EXPECT_EQ(open.Filter, QString(PictureFormatFilter));
    EXPECT_EQ(open.FilterIndex, 2); // "TIFF Formats"
    ASSERT_EQ(imaging_.SaveRequests().size(), 1);
    const ImagingSaveRequest& save = imaging_.SaveRequests()[0];
    EXPECT_EQ(save.Title, QStringLiteral("Save File"));
    EXPECT_EQ(save.InitialFolder, dir_.path());
    // The suggested name is the source's without its extension, and the format offered first is
    // that of the source, TIFF.
    EXPECT_EQ(save.FileName, QStringLiteral("pages"));
    EXPECT_EQ(save.Formats[save.FormatIndex].Name, QStringLiteral("Tagged Image File Format"));
    EXPECT_EQ(save.Quality, State().Options.JpegQuality);

    // The name without an extension got the format's.
    const DecodedPicture written = Decode(Out(QStringLiteral("page2.png")));
    ASSERT_TRUE(written.Ok());
    EXPECT_EQ(written.Format, PictureFormat::Png);
    EXPECT_EQ(written.BitsPerPixel, 8);
    // Green is page 2 of the source, so the page picked in the Open dialog was converted and not
    // the first one.
    EXPECT_EQ(written.Image.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(State().CurrentPageNumber, 2);
    EXPECT_EQ(commands_->LastConvertFolder, dir_.filePath(QStringLiteral("out")));
    EXPECT_GT(refreshes_, 0);
    // Nothing shown changes.
    EXPECT_EQ(State().CurrentFile, source_);
    EXPECT_EQ(ShownColor(), QColor(Qt::yellow));
    EXPECT_EQ(List3Entries(), QStringList{shown_});
    EXPECT_TRUE(messages_.Shown().isEmpty());

    // The next conversion saves where the last went, and so does the next
    // Open.
    imaging_.Open(source_, 1)
        .Save(SaveAs(Out(QStringLiteral("whole.tif")), SaveFormat::Tiff, 24, 9, true));
    // Page 1 is chosen, but the multipage switch is on, so all three pages go into the target. The
    // third frame must be blue like page 3.
    services_.ConvertFile(source_);
    EXPECT_EQ(imaging_.SaveRequests()[1].InitialFolder, dir_.filePath(QStringLiteral("out")));
    const DecodedPicture whole = Decode(Out(QStringLiteral("whole.tif")), true);
    ASSERT_EQ(whole.Frames.size(), 3);
    EXPECT_EQ(whole.Frames[2].pixelColor(5, 5), QColor(Qt::blue));
    imaging_.CancelOpen();
    services_.ShowOpenFileDialog();
    EXPECT_EQ(imaging_.OpenRequests().last().InitialFolder, dir_.filePath(QStringLiteral("out")));
}

TEST_F(ConvertTest, TheQualityChosenIsTheStoredScale)
{
    // The three channels rise at different rates and wrap at 256, which gives the picture enough
    // detail for JPEG quality to show clearly in the file size. A plain colour would compress to
    // much the same size at any quality.
    QImage photo(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    const QString path = dir_.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(path));
    // On this scale a low number means better quality: 1 must give a large file and 90 a small
    // one.
    imaging_.Open(path).Save(SaveAs(Out(QStringLiteral("best.jpg")), SaveFormat::Jpeg, 24, 1));
    services_.ConvertFile(path);
    imaging_.Open(path).Save(SaveAs(Out(QStringLiteral("small.jpg")), SaveFormat::Jpeg, 24, 90));
    services_.ConvertFile(path);
    EXPECT_EQ(Decode(Out(QStringLiteral("best.jpg"))).Format, PictureFormat::Jpeg);
    // The factor of two leaves no doubt about the direction of the scale; if the number were
    // passed on as an ordinary quality, where higher is better, the comparison would turn round.
    EXPECT_GT(QFileInfo(Out(QStringLiteral("best.jpg"))).size(),
              2 * QFileInfo(Out(QStringLiteral("small.jpg"))).size());
}

TEST_F(ConvertTest, CancelEndsQuietlyAndAFailedLoadIsReported)
{
    // Without a source there is nothing to save, so the Save dialog must not be asked for.
    imaging_.CancelOpen();
    services_.ConvertFile(source_);
    EXPECT_TRUE(imaging_.SaveRequests().isEmpty());

    State().CurrentPageNumber = 1;
    imaging_.Open(source_, 3).CancelSave();
    services_.ConvertFile(source_);
    // The page chosen in the Open dialog is kept even though the Save dialog was cancelled. The
    // target folder is not remembered in that case, as no target was chosen.
    EXPECT_EQ(State().CurrentPageNumber, 3);
    EXPECT_TRUE(QDir(dir_.filePath(QStringLiteral("out"))).isEmpty());
    EXPECT_TRUE(commands_->LastConvertFolder.isEmpty());
    EXPECT_TRUE(messages_.Shown().isEmpty());

    // A file that is no picture: the source chosen is named.
    const QString broken = MakeFile(QStringLiteral("broken.jpg"), "not a picture");
    imaging_.Open(broken).Save(SaveAs(Out(QStringLiteral("x.png")), SaveFormat::Png, 24));
    services_.ConvertFile(source_);
    // The command was called for source_, but the message must name the file picked in the dialog,
    // as that is the one that failed to load.
    EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Error Occurred for File - ") + broken +
                                             QStringLiteral(" during Conversion")});
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("x.png"))));
    // Choosing a target is enough for its folder to be remembered; the conversion need not
    // succeed.
    EXPECT_EQ(commands_->LastConvertFolder, dir_.filePath(QStringLiteral("out")));
}

// An EPS file has one page; with every page asked for, that page is
// converted, also into a format that holds several.
TEST_F(ConvertTest, AnEpsFileConvertsWithEveryPageAskedFor)
{
    // The preview is 20 by 10 and dark green, the drawing 40 by 20 and red, so size and colour of
    // the result tell which of the two was converted.
    QImage preview(20, 10, QImage::Format_RGB32);
    preview.fill(Qt::darkGreen);
    const QString withPreview =
        MakeFile(QStringLiteral("preview.eps"), EpsWithPreview(RedBoxEps(40, 20), preview));
    const QString drawn = MakeFile(QStringLiteral("drawn.eps"), RedBoxEps(40, 20));
    // An EPS file without a preview has to be drawn by Ghostscript, so those cases run only where
    // the program is found.
    const bool ghostscript = !GhostscriptProgram().isEmpty();

    struct
    {
        const char* target;
        QString source;
        int format;
        bool multipage;
        QSize size;
        QColor color; // at (15, 5)
    } const cases[] = {
        {"preview.tif", withPreview, SaveFormat::Tiff, true, {20, 10}, Qt::darkGreen},
        {"preview-lzw.tif", withPreview, SaveFormat::TiffLzw, true, {20, 10}, Qt::darkGreen},
        {"preview.png", withPreview, SaveFormat::Png, true, {20, 10}, Qt::darkGreen},
        {"preview.pcx", withPreview, SaveFormat::Pcx, false, {20, 10}, Qt::darkGreen},
        {"drawn.tif", drawn, SaveFormat::Tiff, true, {40, 20}, Qt::red},
        {"drawn.png", drawn, SaveFormat::Png, false, {40, 20}, Qt::red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        if (c.source == drawn && !ghostscript)
            continue;
        // Messages are cleared for each case, so that one failure is not counted against the cases
        // after it.
        messages_.Clear();
        const QString target = Out(QString::fromLatin1(c.target));
        imaging_.Open(c.source).Save(SaveAs(target, c.format, 24, 9, c.multipage));
        services_.ConvertFile(c.source);
        EXPECT_TRUE(messages_.Shown().isEmpty()) << messages_.Texts().join(u'\n').toStdString();
        const DecodedPicture written = Decode(target, true);
        ASSERT_TRUE(written.Ok());
        // One page is written even where all pages were asked for and the format could hold more.
        EXPECT_EQ(written.PageCount, 1);
        EXPECT_EQ(written.OriginalSize, c.size);
        EXPECT_EQ(written.Image.pixelColor(15, 5), c.color);
    }
}

// The Save dialog offers every type Save As writes, each under its own
// name, beside GIF and LZW-compressed TIFF; each is read back.
TEST_F(ConvertTest, TheSaveDialogOffersEveryTypeSaveAsWritesUnderItsNames)
{
    const QList<ImagingSaveFormat> formats = FileCommands::ConversionFormats();
    QStringList names;
    QList<int> codes;
    for (const ImagingSaveFormat& format : formats) {
        names << format.Name;
        codes << format.Code;
        // At least one depth is needed for each format, as the last one is used for writing
        // further down. JPEG alone has a quality setting.
        EXPECT_FALSE(format.Depths.isEmpty()) << format.Name.toStdString();
        EXPECT_EQ(format.HasQuality, format.Code == SaveFormat::Jpeg);
    }
    EXPECT_EQ(formats.first().Code, SaveFormat::Jpeg);
    // Works in both directions: a table row that can be written must be offered, and one that
    // cannot must be left out.
    for (const SaveFormatRow& row : SaveFormatTable()) {
        const bool written = CanWriteFormat(row.Code, QString(row.Extension));
        EXPECT_EQ(codes.contains(row.Code), written) << row.Extension.data();
    }
    for (int code :
         {SaveFormat::Eps, SaveFormat::PhotoCd, SaveFormat::Fax, SaveFormat::Ica, SaveFormat::Fpx,
          SaveFormat::Dicom, SaveFormat::Xpm, SaveFormat::Gif, SaveFormat::TiffLzw})
        EXPECT_TRUE(codes.contains(code)) << code;
    for (const char* name :
         {"JPEG File Interchange Format", "Portable Network Graphics", "Tagged Image File Format",
          "Tagged Image File LZW Compressed Format", "Graphics Interchange Format", "Multipage PCX",
          "Meta File Format", "EMF MetaFile Format", "Encapsulated PostScript Format", "XPicMap"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(names.contains(QStringLiteral("Unknown format")));
    EXPECT_FALSE(names.contains(QStringLiteral("XBitMap Monochrome Bitmap")));
    // The set drops duplicates, so equal sizes mean that no two formats share a name in the
    // dialog.
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());

    // Every one is written and read back by the program.
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the image is used.
    QPainter(&picture).fillRect(4, 4, 8, 6, Qt::black);
    const PictureValue value = PictureValue::FromImage(picture);
    for (const ImagingSaveFormat& format : formats) {
        // The format code is part of the file name because formats can share an extension, as the
        // TIFF variants may; otherwise one could overwrite another.
        const QString target =
            Out(QStringLiteral("every-%1.%2").arg(format.Code).arg(format.Extension));
        // The result 0 means success. Each format is written with the last depth it offers, as a
        // single page.
        ASSERT_EQ(SavePicturePages(value, target, format.Code, format.Depths.last(), 9, false), 0)
            << format.Name.toStdString();
        DecodeRequest request;
        request.Path = target;
        request.OpenedByUser = true;
        EXPECT_TRUE(DecodePicture(request).Ok()) << format.Name.toStdString();
    }
}

} // namespace
