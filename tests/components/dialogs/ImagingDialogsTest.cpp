#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include "components/dialogs/ImagingDialogWindows.h"
#include "fakes/ScriptedMessages.h"
#include "support/EventLoopHelpers.h"

namespace {

// The content doesn't matter, as previews come from the test's own maker. A failed ASSERT leaves
// this helper only, not the SetUp that called it.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// Keeps the order of the rows and includes folders, so a comparison checks sorting as well as
// filtering.
QStringList Listed(const ImagingFileBrowser& browser)
{
    QStringList names;
    for (int row = 0; row < browser.List()->count(); ++row)
        names << browser.List()->item(row)->text();
    return names;
}

TEST(ImagingDialogFilterTest, PatternsMatchWithoutRegardToCase)
{
    // A pattern has to cover the whole name: "*.TIF" doesn't take "scan.tiff". "*.*" is the
    // exception to literal reading, as it also takes names without a dot.
    const struct
    {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.JPG", "photo.jpg", true},  {"*.jpg", "PHOTO.JPG", true},
        {"*.*", "README", true},       {"*", "README", true},
        {"*.TIF", "scan.tiff", false}, {"*.JPG", "photo.jpg.txt", false},
        {"*.PNG", "png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPatterns(QString::fromLatin1(c.name), {QString::fromLatin1(c.pattern)}),
                  c.matches)
            << c.pattern << " " << c.name;

    // Names and patterns alternate between the bars, so four parts make two filters. Patterns are
    // split at semicolons and lose the blanks around them, while a "*.*" inside a name stays part
    // of the name.
    const QList<DialogFilter> filters =
        ParseDialogFilter(QStringLiteral("Pictures|*.JPG; *.PNG |All Files (*.*)|*.*"));
    ASSERT_EQ(filters.size(), 2);
    EXPECT_EQ(filters[0].Name, QStringLiteral("Pictures"));
    EXPECT_EQ(filters[0].Patterns, (QStringList{"*.JPG", "*.PNG"}));
    EXPECT_EQ(filters[1].Patterns, QStringList{"*.*"});
}

TEST(ImagingDialogFilterTest, TheFormatsExtensionGoesOnTheName)
{
    // An old extension is replaced and a trailing dot is not doubled. A leading dot starts a name,
    // not an extension, so ".hidden" keeps all of it. An empty name stays empty rather than
    // becoming ".png".
    const struct
    {
        const char* name;
        const char* result;
    } cases[] = {
        {"a", "a.png"},
        {"a.tif", "a.png"},
        {"a.", "a.png"},
        {"/pics.old/a", "/pics.old/a.png"}, // a dot in a folder is no extension
        {".hidden", ".hidden.png"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithExtension(QString::fromLatin1(c.name), QStringLiteral("png")),
                  QString::fromLatin1(c.result))
            << c.name;
}

class ImagingDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkdir(QStringLiteral("sub"));
        // The mixed case of the two JPEG names and the files of other kinds give the filter
        // something to match and something to leave out.
        for (const char* name : {"b.JPG", "a.txt", "c.jpg", "pages.tif", "README"})
            Touch(dir_.filePath(QString::fromLatin1(name)));
    }

    QTemporaryDir dir_;
    ScriptedMessages messages_;
};

TEST_F(ImagingDialogTest, OpenListsTheFilterAndPreviewsOffTheInterfaceThread)
{
    // Guards pagesAsked and onInterfaceThread, which the maker writes from a pool thread.
    QMutex mutex;
    QList<int> pagesAsked;
    bool onInterfaceThread = false;
    QThread* const interfaceThread = QThread::currentThread();
    ImagingPreviewMaker maker = [&](const QString& path, int page, QSize box) {
        const QMutexLocker lock(&mutex);
        pagesAsked << page;
        // Once true it stays true, so a single preview made on the interface thread is enough to
        // fail the test.
        onInterfaceThread = onInterfaceThread || QThread::currentThread() == interfaceThread;
        ImagingPreview preview;
        preview.Image = QImage(box / 2, QImage::Format_RGB32);
        // Page 3 gets its own colour, so the label shows which page its picture was made for.
        preview.Image.fill(page == 3 ? Qt::blue : Qt::red);
        preview.PageCount = path.endsWith(QLatin1StringView(".tif")) ? 3 : 1;
        return preview;
    };

    ImagingOpenRequest request;
    request.Title = QStringLiteral("Open Image");
    request.Filter = QStringLiteral("Text|*.TXT|Pictures|*.JPG;*.TIF|All|*.*");
    // Counts from 1: 2 means Pictures, which is why a.txt and README are missing from the list
    // below. The save request's FormatIndex counts from 0.
    request.FilterIndex = 2;
    // Names a file, not a folder: the dialog opens the folder that holds it and puts the file's
    // name in the box.
    request.InitialFolder = dir_.filePath(QStringLiteral("pages.tif"));
    ImagingOpenDialog dialog(request, maker);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open Image"));
    // Folders come first and are listed though no pattern matches them, so that they can still be
    // entered.
    EXPECT_EQ(Listed(*dialog.Browser()), (QStringList{"sub", "b.JPG", "c.jpg", "pages.tif"}));
    EXPECT_EQ(dialog.NameBox()->text(), QStringLiteral("pages.tif"));

    ASSERT_TRUE(WaitFor([&] { return dialog.PreviewPageCount() == 3; }));
    EXPECT_FALSE(onInterfaceThread);
    EXPECT_TRUE(dialog.PageBox()->isEnabled());
    EXPECT_EQ(dialog.PageBox()->maximum(), 3);
    dialog.PageBox()->setValue(3);
    // Two waits, because asking for the page and showing it are separate steps: the first ends
    // when the maker is called for page 3, the second when its blue picture has reached the label.
    ASSERT_TRUE(WaitFor([&] {
        const QMutexLocker lock(&mutex);
        return pagesAsked.contains(3);
    }));
    ASSERT_TRUE(WaitFor([&] {
        const QImage shown = dialog.PreviewLabel()->pixmap().toImage();
        return !shown.isNull() && shown.pixelColor(2, 2) == QColor(Qt::blue);
    }));
    const ImagingOpenResult result = dialog.Result();
    EXPECT_EQ(result.FileName, dir_.filePath(QStringLiteral("pages.tif")));
    EXPECT_EQ(result.Page, 3);

    // A one-page file: no page to choose.
    dialog.PickFile(dir_.filePath(QStringLiteral("c.jpg")));
    ASSERT_TRUE(WaitFor([&] { return dialog.PreviewPageCount() == 1; }));
    EXPECT_FALSE(dialog.PageBox()->isEnabled());
    EXPECT_EQ(dialog.Result().Page, 1);

    // A file offered with its folder is shown where it is, whatever the
    // start folder (the conversion's source).
    ImagingOpenRequest convert = request;
    convert.InitialFolder = dir_.filePath(QStringLiteral("sub"));
    convert.FileName = dir_.filePath(QStringLiteral("c.jpg"));
    const ImagingOpenDialog confirm(convert, maker);
    EXPECT_EQ(confirm.Result().FileName, convert.FileName);

    // Only existing files are taken.
    dialog.NameBox()->setText(QStringLiteral("missing.jpg"));
    dialog.accept();
    // A dialog's result starts as Rejected, so this shows that accept() did not close it as
    // accepted.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(messages_.Texts().size(), 1);
    // The maker's captures outlive every preview still being made.
    QThreadPool::globalInstance()->waitForDone();
}

TEST_F(ImagingDialogTest, SaveOffersTheChosenFormatsChoicesAndAsksBeforeReplacing)
{
    ImagingSaveRequest request;
    request.Title = QStringLiteral("Save File");
    request.InitialFolder = dir_.path();
    request.FileName = QStringLiteral("a");
    // After the code, name and extension come the depths offered, then whether quality and
    // multipage can be chosen. The checks below follow these: four depths for PNG, two and a
    // quality for JPEG, multipage for TIFF.
    request.Formats = {{75, "Portable Network Graphics", "png", {1, 8, 24, 32}, false, false},
                       {10, "JPEG File Interchange Format", "jpg", {8, 24}, true, false},
                       {3, "Tagged Image File Format", "tif", {1, 8, 24, 32}, false, true}};
    request.FormatIndex = 0;
    request.Quality = 20;
    ImagingSaveDialog dialog(request);
    EXPECT_EQ(dialog.NameBox()->text(), QStringLiteral("a.png"));
    EXPECT_FALSE(dialog.QualityBox()->isEnabled());
    EXPECT_EQ(dialog.DepthBox()->count(), 4);

    dialog.ChooseFormat(1);
    EXPECT_EQ(dialog.NameBox()->text(), QStringLiteral("a.jpg"));
    EXPECT_TRUE(dialog.QualityBox()->isEnabled());
    // The quality from the request is kept while PNG has the box disabled.
    EXPECT_EQ(dialog.QualityBox()->value(), 20);
    EXPECT_FALSE(dialog.MultipageBox()->isEnabled());
    EXPECT_EQ(dialog.DepthBox()->count(), 2);

    dialog.ChooseFormat(2);
    dialog.MultipageBox()->setChecked(true);
    dialog.DepthBox()->setCurrentIndex(1);
    dialog.NameBox()->setText(QStringLiteral("scan"));
    const ImagingSaveResult result = dialog.Result();
    EXPECT_EQ(result.FileName, dir_.filePath(QStringLiteral("scan.tif")));
    // The format's own code, not its place in the list, which is 2.
    EXPECT_EQ(result.Format, 3);
    // Index 1 in the depths 1, 8, 24, 32.
    EXPECT_EQ(result.BitsPerPixel, 8);
    EXPECT_TRUE(result.Multipage);

    // A folder typed as the name is entered, not saved to.
    dialog.NameBox()->setText(QStringLiteral("sub"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Browser()->Folder(), dir_.filePath(QStringLiteral("sub")));
    // Without going back, pages.tif would be looked for in the empty subfolder and no question
    // would be asked.
    dialog.Browser()->SetFolder(dir_.path());

    // An existing file is replaced only after Yes.
    dialog.NameBox()->setText(QStringLiteral("pages.tif"));
    messages_.Answer(MessageAnswer::No);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A count of one also shows that entering the folder above raised no message.
    ASSERT_EQ(messages_.Texts().size(), 1);
    EXPECT_TRUE(messages_.Texts()[0].contains(dir_.filePath(QStringLiteral("pages.tif"))));
    messages_.Answer(MessageAnswer::Yes);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
