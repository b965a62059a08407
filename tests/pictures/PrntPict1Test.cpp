/*
 * Prints through a real print window into a PDF in a temporary directory, then compares the
 * rendered page and its text with the layout the window reports in LastPage(). The fixture hands
 * the window its printer, a fixed clock and the picture already in view through hooks, so results
 * don't depend on the machine's printers or the time. Tests set State().CurrentFile before calling
 * Window(), because the window takes the file over when it is built. The remaining tests cover
 * failed prints, pictures without a file, the preview label, help requests and the flag that tells
 * whether the window is open.
 */
#include <QApplication>
#include <QKeyEvent>
// The print window printing to a PDF file, read back with Qt Pdf.

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "components/window/HelpWindow.h"
#include "fakes/ScriptedMessages.h"
#include "pictures/PrntPict1.h"
#include "shared/HelpPage.h"
#include "shared/SharedState.h"

namespace {

class PrntPict1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pdfPath_ = dir_.filePath(QStringLiteral("page.pdf"));
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath_);
        printer_->setResolution(600);
        printer_->setPageSize(QPageSize(QPageSize::Letter));
        // Without margins the printer's pixels count from the sheet's corner, so layout positions
        // compare directly with the PDF: 8.5 x 11 inches at 600 dpi is 5100 x 6600 pixels.
        printer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    }

    // The name's suffix picks the image format. A failed save is only an EXPECT, since gtest's
    // ASSERT macros can't be used in a function that returns a value.
    QString MakePicture(const QString& name, QSize size, QColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // The window gets a bare pointer to the fixture's printer, so it must be gone before the
    // fixture is; tests keep it in a local variable. It is shown here because isVisible() on a
    // child widget is false while its window is hidden.
    std::unique_ptr<PrntPict1> Window(std::optional<PictureValue> shown = std::nullopt)
    {
        PrintWindowHooks hooks;
        hooks.PrintDevice = [this] { return printer_.get(); };
        hooks.Now = [] { return QDateTime(QDate(2004, 3, 7), QTime(14, 5, 9)); };
        hooks.PictureShownAs = [shown](const QString&) { return shown; };
        auto window = std::make_unique<PrntPict1>(std::move(hooks));
        window->show();
        return window;
    }

    // The bounds, in PDF points, of the first (or last) place the text stands.
    static QRectF TextBounds(QPdfDocument& pdf, const QString& text, bool last = false)
    {
        const QString all = pdf.getAllText(0).text();
        const qsizetype at = last ? all.lastIndexOf(text) : all.indexOf(text);
        // Text that isn't on the page gives a null rectangle, which callers test with isNull()
        // before they compare positions.
        if (at < 0)
            return {};
        return pdf.getSelectionAtIndex(0, static_cast<int>(at), static_cast<int>(text.size()))
            .boundingRectangle();
    }

    // Declared first and so destroyed last: the directory is removed only after the printer
    // writing into it is gone.
    QTemporaryDir dir_;
    QString pdfPath_;
    std::unique_ptr<QPrinter> printer_;
    ScriptedMessages messages_;
};

} // namespace

TEST_F(PrntPict1Test, ThePrintedPageAgreesWithTheLayout)
{
    const QString path = MakePicture(QStringLiteral("red.png"), {1600, 1200}, Qt::red);
    State().CurrentFile = path;
    auto window = Window();
    // What becomes current later changes nothing in the window.
    State().CurrentFile.clear();

    ASSERT_TRUE(window->PrintPictureFile());
    EXPECT_TRUE(messages_.Shown().isEmpty())
        << messages_.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window->Frame3->isVisible());

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(pdfPath_), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    const QSizeF points = pdf.pagePointSize(0);
    EXPECT_NEAR(points.width(), 612, 1);
    EXPECT_NEAR(points.height(), 792, 1);

    // The picture's rectangle on a rendering at 1/6 of 600 dpi.
    const QImage render = pdf.render(0, QSize(850, 1100));
    // Starts null, and uniting a null rectangle with a pixel gives just that pixel, so the result
    // is the bounding box of the red pixels.
    QRect red;
    for (int y = 0; y < render.height(); ++y) {
        for (int x = 0; x < render.width(); ++x) {
            const QColor c = render.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                red |= QRect(x, y, 1, 1);
        }
    }
    const QRectF expected = window->LastPage().Picture;
    EXPECT_NEAR(red.left(), expected.left() / 6, 2);
    EXPECT_NEAR(red.top(), expected.top() / 6, 2);
    // QRect::right() is the last column inside, QRectF::right() the edge after it: columns 0 to
    // 849 give 849, and the edge is 850. The same holds for bottom().
    EXPECT_NEAR(red.right() + 1, expected.right() / 6, 2);
    EXPECT_NEAR(red.bottom() + 1, expected.bottom() / 6, 2);

    // The texts where the layout put them (600 dpi pixels are 0.12 points).
    const double pt = 72.0 / 600;
    const PrintPage& page = window->LastPage();
    const QRectF stamp = TextBounds(pdf, QStringLiteral("03-07-2004"));
    ASSERT_FALSE(stamp.isNull());
    EXPECT_NEAR(stamp.left(), page.Stamp.X * pt, 2);
    EXPECT_NEAR(stamp.top(), page.Stamp.Y * pt, 3);
    EXPECT_FALSE(TextBounds(pdf, QStringLiteral("14:05:09")).isNull());
    const QRectF title = TextBounds(pdf, path);
    ASSERT_FALSE(title.isNull());
    EXPECT_NEAR(title.top(), page.TitleLine.Y * pt, 3);
    // The title is centred on the usable width, not on the sheet: for 4743 usable pixels that is
    // about 285 points, while the sheet's middle is at 306.
    EXPECT_NEAR(title.center().x(), page.UsableWidth / 2 * pt, 3);
    // The title is the full path and also ends in red.png, so the label is the last match, not the
    // first.
    const QRectF label = TextBounds(pdf, QStringLiteral("red.png"), true);
    ASSERT_FALSE(label.isNull());
    EXPECT_LT(label.bottom(), expected.top() * pt);
    EXPECT_NEAR(label.center().x(), expected.center().x() * pt, 3);
}

TEST_F(PrntPict1Test, AFailedPrintSaysSoAndPrintsNoPage)
{
    const QString text = dir_.filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture\n");
    // Closing flushes the text to disk before the window tries to read it as a picture.
    file.close();

    struct Case
    {
        const char* Name;
        QString CurrentFile;
        QString Output;
        QString MessageStart;
    };
    const QString picture = MakePicture(QStringLiteral("blue.png"), {64, 48}, Qt::blue);
    // Each case breaks one thing: the last has a good picture but an output folder that doesn't
    // exist. The first expects no particular wording, as a null MessageStart matches any text.
    const Case cases[] = {
        {"no picture in the preview", text, pdfPath_, QString()},
        {"missing file", dir_.filePath(QStringLiteral("gone.png")), pdfPath_,
         QStringLiteral("20010 - ")},
        {"printer that cannot start", picture, dir_.filePath(QStringLiteral("no/such/page.pdf")),
         QStringLiteral("482 - ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        messages_.Clear();
        State().CurrentFile = c.CurrentFile;
        printer_->setOutputFileName(c.Output);
        auto window = Window();
        messages_.Clear(); // the preview's own load message
        EXPECT_FALSE(window->PrintPictureFile());
        // Must be an ASSERT, as the lines below index the first message.
        ASSERT_EQ(messages_.Shown().size(), 1);
        EXPECT_TRUE(messages_.Shown()[0].Text.startsWith(c.MessageStart))
            << messages_.Shown()[0].Text.toStdString();
        EXPECT_EQ(messages_.Shown()[0].Title, QStringLiteral("Lumivex 2.0"));
        EXPECT_FALSE(window->Frame3->isVisible());
        // Holds for the shared pdfPath_ because no earlier case printed successfully into this
        // test's fresh directory.
        EXPECT_FALSE(QFile::exists(c.Output));
    }
}

TEST_F(PrntPict1Test, AScanOrDownloadIsPrintedFromTheViewNotReadAsAFile)
{
    QImage scan(300, 200, QImage::Format_RGB32);
    scan.fill(Qt::green);
    // This is no path, so the pixels can come only from the hook's image. With no folder in the
    // name, the label keeps its default caption.
    State().CurrentFile = QStringLiteral("TWAIN ACQUIRE IMAGE");
    auto window = Window(PictureValue::FromImage(scan));
    EXPECT_TRUE(window->Image1->isVisible());
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Picture Label"));
    EXPECT_EQ(window->TxtTitle->text(), QStringLiteral("TWAIN ACQUIRE IMAGE"));
    ASSERT_TRUE(window->PrintPictureFile());
    EXPECT_TRUE(messages_.Shown().isEmpty());
    EXPECT_TRUE(window->LastPage().DrawsPicture);
}

TEST_F(PrntPict1Test, AFileNameInMarkupLabelsThePreviewAsItsCharacters)
{
    // The tags are left unclosed because the slash of a closing tag would be taken for a folder.
    State().CurrentFile = MakePicture(QStringLiteral("<b>x<i>y.png"), {10, 10}, Qt::red);
    auto window = Window();
    EXPECT_EQ(window->Label1->text(), QStringLiteral("<b>x<i>y.png"));
    EXPECT_EQ(window->Label1->textFormat(), Qt::PlainText);
}

TEST_F(PrntPict1Test, F1AndTheHelpButtonAskForThePrintPage)
{
    State().CurrentFile = MakePicture(QStringLiteral("a.png"), {10, 10}, Qt::red);
    auto window = Window();
    QList<int> asked;
    SetContextHelpHandler([&](int context) { asked << context; });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes to a child label rather than the window, so help has to work wherever the focus
    // is. sendEvent() returns after delivery, so no event loop is needed.
    QApplication::sendEvent(window->Label1, &f1);
    window->HelpBtn_Click();
    // The handler refers to the local list, so it is removed before that list goes out of scope.
    SetContextHelpHandler({});
    EXPECT_EQ(asked, (QList<int>{HelpPrint, HelpPrint}));
}

TEST_F(PrntPict1Test, TheOpenFlagFollowsTheWindow)
{
    State().CurrentFile = MakePicture(QStringLiteral("a.png"), {10, 10}, Qt::red);
    auto window = Window();
    EXPECT_TRUE(State().PrintWindowOpen);
    window->CancelBtn_Click();
    // The window object still exists here, so the flag is cleared by cancelling and not by
    // destruction.
    EXPECT_FALSE(State().PrintWindowOpen);
}
