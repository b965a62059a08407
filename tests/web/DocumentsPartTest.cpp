#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThreadPool>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "components/web/DocumentBrowserView.h"
#include "components/web/DocumentFile.h"
#include "components/web/DocumentTextView.h"
#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "web/DocumentsPart.h"

namespace {

class DocumentsPartTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    QString Script(const QString& name, const QByteArray& body)
    {
        const QString path = Write(name, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }

    // Far more than a converter needs on a loaded machine; the loads are
    // waited for by their end, so a quick converter costs no more time.
    static constexpr int kConverterTimeoutMs = 60000;

    std::unique_ptr<DocumentsPart> MakePart(ConverterPrograms converters = {})
    {
        DocumentsHooks hooks;
        hooks.DisplayFile = [this](const QString& path) { displayed.append(path); };
        hooks.AddRecentViewMenuItem = [this](const QString& path) {
            menuAdds.append(path);
            guardHeld.append(State().ToolStateUpdating != 0);
        };
        hooks.SetToolState = [this](const QString& id, int state) {
            checked.append(id + "=" + QString::number(state));
            guardHeld.append(State().ToolStateUpdating != 0);
        };
        hooks.SaveFileAs = [this](const QString& path) {
            copiedThroughSaveAs.append(path);
            return true;
        };
        hooks.Printer = [this]() -> QPrinter* {
            if (!printer) {
                printer = std::make_unique<QPrinter>();
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setOutputFileName(dir.filePath("printed.pdf"));
            }
            return printer.get();
        };
        auto part = std::make_unique<DocumentsPart>(std::move(hooks), nullptr, converters);
        part->SetConverterTimeout(kConverterTimeoutMs);
        return part;
    }

    // Shows a document as the routing does, and waits for the load.
    static void Show(DocumentsPart& part, const QString& path, bool asText)
    {
        State().CurrentFileExt = QFileInfo(path).suffix().toUpper();
        part.AddToDocumentList(path);
        if (asText)
            part.LoadText(path);
        else
            part.LoadDocument(path);
        ASSERT_TRUE(WaitFor([&] { return !part.LoadPending(); }, kConverterTimeoutMs + 30000));
    }

    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    QStringList displayed, menuAdds, checked, copiedThroughSaveAs;
    QList<bool> guardHeld;
    std::unique_ptr<QPrinter> printer; // the program's printer, writing a file
};

} // namespace

TEST_F(DocumentsPartTest, TextShowsInItsRightCharactersAndAFailedLoadKeepsTheView)
{
    auto part = MakePart();
    EXPECT_TRUE(part->Text1()->isHidden());
    EXPECT_TRUE(part->WebBrowser1()->isHidden());

    Show(*part,
         Write("utf8.txt", "Gr\xc3\xbc\xc3\x9f"
                           "e \xe2\x82\xac"),
         true);
    EXPECT_EQ(part->Text1()->toPlainText(), QString::fromUtf8("Grüße €"));
    EXPECT_FALSE(part->Text1()->isHidden());
    EXPECT_TRUE(part->WebBrowser1()->isHidden());
    EXPECT_EQ(part->Text1()->document()->defaultFont().pointSize(), 8);

    Show(*part, Write("old.log", "Caf\xe9 \x80 \x93quoted\x94"), true);
    EXPECT_EQ(part->Text1()->toPlainText(), QString::fromUtf8("Café € “quoted”"));

    Show(*part, dir.filePath("missing.txt"), true);
    EXPECT_EQ(messages.Texts().value(0), "Error - 53 - File not found");
    EXPECT_EQ(part->Text1()->toPlainText(), QString::fromUtf8("Café € “quoted”"));
    EXPECT_EQ(part->ShownPath(), dir.filePath("old.log"));
    part->PrintCurrentDocument(); // the view holds another document
    EXPECT_FALSE(QFile::exists(dir.filePath("printed.pdf")));

    Show(*part, dir.filePath("missing.htm"), false);
    EXPECT_EQ(messages.Texts().value(1), "Error - 53 - File not found");
    EXPECT_TRUE(part->WebBrowser1()->isHidden());
}

TEST_F(DocumentsPartTest, ListingChecksTheViewMenuEntryUnderTheGuardAndStepsThroughTheList)
{
    auto part = MakePart();
    part->AddToDocumentList("/d/a.txt");
    part->AddToDocumentList("/d/b.txt");
    part->AddToDocumentList("/d/a.txt");
    EXPECT_EQ(menuAdds, QStringList({"/d/a.txt", "/d/b.txt", "/d/a.txt"}));
    EXPECT_EQ(checked, QStringList({"/d/a.txt=1", "/d/b.txt=1", "/d/a.txt=1"}));
    EXPECT_FALSE(guardHeld.contains(false));
    EXPECT_EQ(State().ToolStateUpdating, 0);

    part->ShowPreviousDocument(); // from the first entry to the last
    part->ShowPreviousDocument();
    part->ShowNextDocument();
    EXPECT_EQ(displayed, QStringList({"/d/b.txt", "/d/a.txt", "/d/b.txt"}));

    // Nothing to act on: no command does anything.
    auto empty = MakePart();
    empty->ShowNextDocument();
    empty->SaveCurrentDocument();
    empty->ShowDocumentProperties();
    EXPECT_EQ(displayed.size(), 3);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(DocumentsPartTest, RichTextKeepsItsFormattingAndCodePage)
{
    auto part = MakePart();
    Show(*part,
         Write("letter.rtf",
               "{\\rtf1\\ansi\\ansicpg1252\\deff0"
               "{\\fonttbl{\\f0 Times New Roman;}{\\f1 Courier New;}}"
               "{\\colortbl;\\red255\\green0\\blue0;}"
               "\\f0 Plain {\\b Bold} {\\i Italic} {\\cf1 Red} {\\f1 Mono} \\'e9t\\'e9\\par}"),
         true);
    ASSERT_EQ(part->ShownAs(), DocumentShownAs::Text);
    QTextDocument* doc = part->Text1()->document();
    EXPECT_TRUE(doc->toPlainText().contains(QString::fromUtf8("Plain Bold Italic Red Mono été")))
        << doc->toPlainText().toStdString();
    auto formatOf = [doc](const QString& word) {
        QTextCursor cursor = doc->find(word);
        return cursor.charFormat();
    };
    EXPECT_EQ(formatOf("Bold").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf("Italic").fontItalic());
    EXPECT_EQ(formatOf("Red").foreground().color(), QColor(255, 0, 0));
    EXPECT_NE(formatOf("Plain").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf("Mono").fontFamilies().toStringList(), QStringList{"Courier New"});

    // A table ends where its rows end: the paragraph after it stays out.
    Show(*part,
         Write("table.rtf", "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\trowd\\cellx1440"
                            "\\cellx2880\\pard\\intbl A\\cell B\\cell\\row"
                            "\\pard\\fi720 After the table.\\par}"),
         true);
    doc = part->Text1()->document();
    const QTextCursor after = doc->find("After the table.");
    ASSERT_FALSE(after.isNull()) << doc->toPlainText().toStdString();
    EXPECT_EQ(after.currentTable(), nullptr);
    EXPECT_GT(after.block().blockFormat().textIndent(), 0.0);
    EXPECT_NE(doc->find("B").currentTable(), nullptr);
}

TEST_F(DocumentsPartTest, WordAndWorksFilesConvertOrFallBackToTheirText)
{
    // A stand-in for the Works converter records its arguments and prints
    // a page; one for the Word converter never ends.
    ConverterPrograms converters;
    converters.Wps2Html =
        Script("wps2html", "printf '%s\\n' \"$@\" > \"" + dir.filePath("args.txt").toUtf8() +
                               "\"\necho '<html><title>Works page</title></html>'\n");
    converters.WvHtml = Script("wvHtml", "exec sleep 60\n");
    auto part = MakePart(converters);

    Show(*part, Write("-x.wps", "works bytes"), false);
    EXPECT_EQ(part->ShownAs(), DocumentShownAs::ConvertedPage);
    QFile args(dir.filePath("args.txt"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList received = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].startsWith('/'));
    EXPECT_TRUE(received[0].endsWith("/document.wps"));

    // The Word converter's time-out ends it; the text shows instead.
    part->SetConverterTimeout(500);
    Show(*part,
         Write("-x.doc", QByteArray("\xd0\xcf\x11\xe0\x00\x00Readable words here\x00\x01", 27)),
         false);
    EXPECT_EQ(part->ShownAs(), DocumentShownAs::Text);
    EXPECT_FALSE(part->Text1()->isHidden());
    EXPECT_TRUE(part->WebBrowser1()->isHidden());
    EXPECT_TRUE(part->Text1()->toPlainText().contains("Readable words here"));
    EXPECT_FALSE(part->Text1()->toPlainText().contains(QChar(0)));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

namespace {

// A small Write file as the format lays it out: the 128-byte header, the
// text, then one page of character runs and one of paragraph runs, each
// run with the default formatting.
QByteArray MakeWriteFile(const QByteArray& text)
{
    auto put16 = [](QByteArray& bytes, int at, quint16 value) {
        bytes[at] = char(value & 0xFF);
        bytes[at + 1] = char(value >> 8);
    };
    auto put32 = [&](QByteArray& bytes, int at, quint32 value) {
        put16(bytes, at, quint16(value & 0xFFFF));
        put16(bytes, at + 2, quint16(value >> 16));
    };
    const quint32 textEnd = 128 + text.size();
    const quint16 charPage = quint16((textEnd + 127) / 128);
    const quint16 paraPage = charPage + 1;
    QByteArray bytes(128, '\0');
    put16(bytes, 0, 0xBE31);
    put16(bytes, 4, 0xAB00);
    put32(bytes, 14, textEnd);
    put16(bytes, 18, paraPage);
    for (int at : {20, 22, 24, 26, 28, 96}) // the tables after it are empty
        put16(bytes, at, paraPage + 1);
    bytes += text;
    bytes += QByteArray(charPage * 128 - bytes.size(), '\0');
    for (int page = 0; page < 2; ++page) {
        QByteArray runs(128, '\0');
        put32(runs, 0, 128);     // the first character the page describes
        put32(runs, 4, textEnd); // one run up to the end of the text
        put16(runs, 8, 0xFFFF);  // with the default properties
        runs[127] = 1;
        bytes += runs;
    }
    return bytes;
}

} // namespace

TEST_F(DocumentsPartTest, AWriteFileShowsItsTextNeverItsBytes)
{
    const QByteArray wri = MakeWriteFile("Dear reader,\r\nthis is Write with caf\xe9.\r\n");
    const QString path = Write("letter.wri", wri);
    // Through the converter where it is installed, and through the format's
    // own text run without it: the same text.
    for (const ConverterPrograms& converters :
         {ConverterPrograms::Installed(), ConverterPrograms{}}) {
        auto part = MakePart(converters);
        Show(*part, path, true);
        const QString shown = part->Text1()->toPlainText();
        EXPECT_TRUE(shown.contains("Dear reader,")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QString::fromUtf8("this is Write with café.")))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains(QChar(0xFF)));
        EXPECT_FALSE(shown.contains(QChar(0x01)));
    }
}

TEST_F(DocumentsPartTest, AWorksFileConvertsToAPageWithTheInstalledConverter)
{
    const ConverterPrograms installed = ConverterPrograms::Installed();
    if (installed.Wps2Html.isEmpty())
        GTEST_SKIP() << "libwps-tools is not installed";
    // The converter tells the formats it reads by their bytes; a Write file
    // stands in for a Works one.
    const QString path = Write("-report.wps", MakeWriteFile("Quarterly report\r\n"));
    QString html; // outlives the part, which may still answer late requests
    auto part = MakePart(installed);
    Show(*part, path, false);
    EXPECT_EQ(part->ShownAs(), DocumentShownAs::ConvertedPage);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(WaitFor([&] {
        part->WebBrowser1()->PageHtml([&](const QString& page) { html = page; });
        return html.contains("Quarterly report");
    }));
}

TEST_F(DocumentsPartTest, AWordFileConvertsToAPageOrShowsItsTextWithTheInstalledConverters)
{
    const ConverterPrograms installed = ConverterPrograms::Installed();
    if (installed.WvHtml.isEmpty() || installed.Antiword.isEmpty())
        GTEST_SKIP() << "wv or antiword is not installed";
    // A name that reads as an option, holding blanks and a quote.
    const QString path = dir.filePath("-o 'hello'.doc");
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVEX_WEB_FIXTURES "/hello.doc"), path));

    QString html; // outlives the part, which may still answer late requests
    auto part = MakePart(installed);
    Show(*part, path, false);
    ASSERT_EQ(part->ShownAs(), DocumentShownAs::ConvertedPage);
    EXPECT_TRUE(WaitFor([&] {
        part->WebBrowser1()->PageHtml([&](const QString& page) { html = page; });
        return html.contains("Hello from a Word file.");
    }));
    // Saved, it is a copy of the Word file, not of the page made from it.
    part->SaveCurrentDocument();
    EXPECT_EQ(copiedThroughSaveAs, QStringList({path}));

    // As text (and whenever the page cannot be made): the Word text.
    Show(*part, path, true);
    EXPECT_EQ(part->ShownAs(), DocumentShownAs::Text);
    EXPECT_TRUE(part->Text1()->toPlainText().contains(QString::fromUtf8("Second paragraph, café.")))
        << part->Text1()->toPlainText().toStdString();
    ConverterPrograms withoutWv = installed;
    withoutWv.WvHtml.clear();
    auto fallback = MakePart(withoutWv);
    Show(*fallback, path, false);
    EXPECT_EQ(fallback->ShownAs(), DocumentShownAs::Text);
    EXPECT_TRUE(fallback->Text1()->toPlainText().contains("Hello from a Word file."));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(DocumentsPartTest, SavePrintAndPropertiesActThroughTheViewThatShowsTheDocument)
{
    const QString page = Write("page.htm", "<html><head><title>A page</title></head>"
                                           "<body>Caf\xe9</body></html>");
    auto part = MakePart();

    // A page in the browser view: saved as written, described with its title.
    Show(*part, page, false);
    ASSERT_TRUE(WaitFor([&] { return part->WebBrowser1()->Title() == "A page"; }));
    dialogs.Choose(dir.filePath("saved.htm"));
    part->SaveCurrentDocument();
    QFile saved(dir.filePath("saved.htm"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("<html><head><title>A page</title></head>"
                                          "<body>Caf\xe9</body></html>"));
    EXPECT_TRUE(copiedThroughSaveAs.isEmpty());
    part->ShowDocumentProperties();
    EXPECT_TRUE(messages.Texts().value(0).startsWith("Title: A page\nAddress: "));
    EXPECT_TRUE(messages.Texts().value(0).contains("Size:  "));

    // The same page shown as text: the text branch, whatever its type.
    Show(*part, page, true);
    part->SaveCurrentDocument();
    EXPECT_EQ(copiedThroughSaveAs, QStringList({page}));
    part->ShowDocumentProperties();
    EXPECT_TRUE(messages.Texts().value(1).startsWith("File: " + page + "\n\nSize:  "));
    part->PrintCurrentDocument();
    QFile printed(dir.filePath("printed.pdf"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.read(5), QByteArray("%PDF-"));
    printed.close();
    QFile::remove(dir.filePath("printed.pdf"));

    // A server page shows as a page, but is copied and described as a file.
    const QString php = Write("index.php", "<html><head><title>From PHP</title></head></html>");
    Show(*part, php, false);
    EXPECT_EQ(part->ShownAs(), DocumentShownAs::ServerPage);
    EXPECT_FALSE(part->WebBrowser1()->isHidden());
    EXPECT_TRUE(part->Text1()->isHidden());
    ASSERT_TRUE(WaitFor([&] { return part->WebBrowser1()->Title() == "From PHP"; }));
    part->SaveCurrentDocument();
    EXPECT_EQ(copiedThroughSaveAs.value(1), php);
    part->ShowDocumentProperties();
    EXPECT_TRUE(messages.Texts().value(2).startsWith("File: " + php));
    // Printed as shown, by the browser view.
    std::optional<bool> pagePrinted;
    QObject::connect(part.get(), &DocumentsPart::PrintEnded, [&](bool ok) { pagePrinted = ok; });
    part->PrintCurrentDocument();
    ASSERT_TRUE(WaitFor([&] { return pagePrinted.has_value(); }));
    EXPECT_TRUE(*pagePrinted);
    EXPECT_TRUE(QFile::exists(dir.filePath("printed.pdf")));
}

TEST_F(DocumentsPartTest, CopyTakesTheSelectionElseTheWholeText)
{
    auto part = MakePart();
    QApplication::clipboard()->setText("before");
    part->CopyDocumentText(); // the text view is hidden: nothing
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    Show(*part, Write("two.txt", "first line\nsecond line"), true);
    part->CopyDocumentText();
    EXPECT_EQ(QApplication::clipboard()->text(), "first line\nsecond line");

    QTextCursor cursor(part->Text1()->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    part->Text1()->setTextCursor(cursor);
    part->CopyDocumentText();
    EXPECT_EQ(QApplication::clipboard()->text(), "second line");

    // The next load clears the selection.
    Show(*part, Write("one.txt", "only line"), true);
    part->CopyDocumentText();
    EXPECT_EQ(QApplication::clipboard()->text(), "only line");
}

TEST_F(DocumentsPartTest, APageTheViewMayNotReadIsRefusedWithAMessageAndALinkedOneShows)
{
    auto part = MakePart();
    const QString huge = dir.filePath("huge.html");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxDocumentBytes + 1)); // sparse: costs no disk
    }
    const QString fifo = dir.filePath("fifo.html");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case
    {
        QString path;
        QString message;
    };
    const Case cases[] = {
        {huge, "Error - 52 - The file is too large to show"},
        {fifo, "Error - 52 - Not a regular file"},
    };
    for (const Case& c : cases) {
        messages.Clear();
        Show(*part, c.path, false);
        EXPECT_EQ(messages.Texts(), QStringList({c.message})) << c.path.toStdString();
        EXPECT_TRUE(part->WebBrowser1()->isHidden());
    }

    // A page reached through a symbolic link shows with its title.
    Write("real.html", "<title>Real page</title>");
    ASSERT_TRUE(QFile::link(dir.filePath("real.html"), dir.filePath("link.html")));
    messages.Clear();
    Show(*part, dir.filePath("link.html"), false);
    ASSERT_TRUE(WaitFor([&] { return part->WebBrowser1()->Title() == "Real page"; }));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

namespace {

// A log far longer than a screen: its lines name their number.
QByteArray LongLog(int lines)
{
    QByteArray bytes;
    for (int line = 0; line < lines; ++line)
        bytes += "line " + QByteArray::number(line).rightJustified(6, '0') + " of the log\n";
    return bytes;
}

int PdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray pdf = file.readAll();
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
         at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s")
            ++pages;
    return pages;
}

} // namespace

TEST_F(DocumentsPartTest, ALongTextShowsItsStartFirstAndThenTheWholeForEveryCommand)
{
    const int kLines = 16000; // about 360 KB
    const QByteArray log = LongLog(kLines);
    const QString path = Write("long.log", log);
    auto part = MakePart();
    bool firstScreen = false;
    QObject::connect(part.get(), &DocumentsPart::FirstScreenShown, [&] {
        firstScreen = true;
        // Shown while the whole text is still to come.
        EXPECT_TRUE(part->LoadPending());
        const QString shown = part->Text1()->toPlainText();
        EXPECT_TRUE(shown.startsWith("line 000000 of the log\nline 000001 of the log\n"));
        EXPECT_LT(shown.size(), log.size() / 2);
        EXPECT_FALSE(part->Text1()->isHidden());
        EXPECT_EQ(part->ShownPath(), path);
        // The commands act on the whole file, also now.
        part->PrintCurrentDocument();
        part->CopyDocumentText();
        part->SaveCurrentDocument();
        part->ShowDocumentProperties();
    });
    State().CurrentFileExt = "LOG";
    part->AddToDocumentList(path);
    part->LoadText(path);
    ASSERT_TRUE(WaitFor([&] { return !part->LoadPending(); }));
    ASSERT_TRUE(firstScreen);

    const QString whole = QString::fromLatin1(log);
    EXPECT_EQ(part->Text1()->toPlainText(), whole);
    EXPECT_EQ(QApplication::clipboard()->text(), whole);
    EXPECT_EQ(copiedThroughSaveAs, QStringList{path});
    EXPECT_TRUE(messages.Texts().value(0).contains("Size:  " + QString::number(log.size())));
    // Every line printed: the start alone fills about a fifth of the pages.
    const int pages = PdfPages(dir.filePath("printed.pdf"));
    EXPECT_GT(pages, 0);
    const int linesPerPage = kLines / std::max(pages, 1);
    EXPECT_LT(linesPerPage, 200) << pages << " pages";

    // Search and the end of the view reach the last line.
    EXPECT_FALSE(part->Text1()->document()->find("line 015999 of the log").isNull());
    part->Text1()->moveCursor(QTextCursor::End);
    EXPECT_EQ(part->Text1()->textCursor().block().previous().text(), "line 015999 of the log");
}

TEST_F(DocumentsPartTest, ALongTextThatChangesOrIsLeftWhileLoadingShowsWhatIsThere)
{
    const QByteArray log = LongLog(12000);
    struct Case
    {
        const char* name;
        // What happens once the first screen shows; the text the view then
        // ends with, and the message shown.
        std::function<void(DocumentsPart&, const QString& path)> meanwhile;
        QString finalText;
        QString message;
    };
    const QString other = Write("other.txt", "another document");
    const Case cases[] = {
        {"removed", [](DocumentsPart&, const QString& path) { QFile::remove(path); }, QString(),
         "Error - 53 - File not found"},
        {"cut short",
         [](DocumentsPart&, const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write("now short\n");
         },
         "now short\n", QString()},
        {"another shown", [&other](DocumentsPart& part, const QString&) { part.LoadText(other); },
         "another document", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        const QString path = Write(QString(c.name) + ".log", log);
        auto part = MakePart();
        QString start;
        QObject::connect(part.get(), &DocumentsPart::FirstScreenShown, [&] {
            start = part->Text1()->toPlainText();
            c.meanwhile(*part, path);
        });
        part->LoadText(path);
        ASSERT_TRUE(WaitFor([&] { return !part->LoadPending(); }));
        ASSERT_FALSE(start.isEmpty());
        // A file gone keeps its start on screen.
        EXPECT_EQ(part->Text1()->toPlainText(), c.finalText.isNull() ? start : c.finalText);
        EXPECT_EQ(messages.Texts().value(0), c.message);
    }

    // The part closed while the rest is laid out: nothing runs after it.
    const QString path = Write("closed.log", log);
    auto part = MakePart();
    bool started = false;
    QObject::connect(part.get(), &DocumentsPart::FirstScreenShown, [&] { started = true; });
    part->LoadText(path);
    ASSERT_TRUE(WaitFor([&] { return started; }));
    part.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

TEST_F(DocumentsPartTest, TheFirstScreenOfALongLineNeverCutsACharacter)
{
    // 3-byte characters with no line end: the start is cut inside one.
    QByteArray euros;
    for (int i = 0; i < 40000; ++i)
        euros += "\xe2\x82\xac";
    const QString path = Write("euros.txt", euros);
    auto part = MakePart();
    QString start;
    QObject::connect(part.get(), &DocumentsPart::FirstScreenShown,
                     [&] { start = part->Text1()->toPlainText(); });
    part->LoadText(path);
    ASSERT_TRUE(WaitFor([&] { return !part->LoadPending(); }));
    ASSERT_FALSE(start.isEmpty());
    EXPECT_EQ(start, QString(start.size(), QChar(0x20AC)));
    EXPECT_EQ(part->Text1()->toPlainText(), QString(40000, QChar(0x20AC)));
}

TEST_F(DocumentsPartTest, ALongRtfFileShowsItsStartFirstThenAllOfItAsWritten)
{
    // Past the start read for the first screen, with fonts and a table, and
    // a picture in the middle, as a long RTF file mostly is: its text is a
    // few first screens long, so that it goes on screen in several pieces.
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern Courier "
                     "New;}}\\trowd\\cellx2000\\pard\\intbl Cell\\cell\\row\\pard";
    const int paragraphs = 4000;
    for (int i = 0; i < paragraphs; ++i) {
        rtf += "\\pard\\fi360{\\f1 Paragraph " + QByteArray::number(i) +
               "} in {\\b two} fonts.\\par\n";
        if (i == paragraphs / 2) {
            rtf += "{\\pict\\pngblip\\picw100\\pich100 ";
            for (int line = 0; line < 8 * 1024; ++line)
                rtf += QByteArray(128, 'a') + "\n";
            rtf += "}\n";
        }
    }
    rtf += "}";
    ASSERT_GT(rtf.size(), 1100 * 1024);
    const QString path = Write("long.rtf", rtf);
    const QString last = "Paragraph " + QString::number(paragraphs - 1);
    auto part = MakePart();
    bool firstScreen = false;
    QObject::connect(part.get(), &DocumentsPart::FirstScreenShown, [&] {
        firstScreen = true;
        QTextDocument* doc = part->Text1()->document();
        EXPECT_FALSE(doc->find("Paragraph 0 ").isNull());
        EXPECT_TRUE(doc->find(last).isNull());
    });
    bool ended = false;
    QObject::connect(part.get(), &DocumentsPart::LoadEnded, [&] { ended = true; });
    State().CurrentFileExt = "RTF";
    part->LoadText(path);
    // Read and laid out twice off the interface thread, then put on screen
    // in turns: a sanitized build on a busy machine takes its time.
    ASSERT_TRUE(WaitFor([&] { return ended; }, kConverterTimeoutMs + 30000));
    EXPECT_FALSE(part->LoadPending());
    EXPECT_TRUE(firstScreen);
    QTextDocument* doc = part->Text1()->document();
    const QTextCursor end = doc->find(last);
    ASSERT_FALSE(end.isNull());
    EXPECT_EQ(end.charFormat().fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_GT(end.block().blockFormat().textIndent(), 0.0);
    EXPECT_NE(doc->find("Cell").currentTable(), nullptr);
    EXPECT_EQ(end.currentTable(), nullptr);
    // Put on screen a piece at a time, it is the document read whole.
    std::unique_ptr<QTextDocument> whole(
        DocumentTextView::PrepareRichText(rtf, DocumentTextView::LayoutDotsPerInch()));
    EXPECT_TRUE(doc->toHtml() == whole->toHtml());
}

// A page the program makes from a document (a server page's copy, a
// converted Works or Word file) is named by the document's file name, in
// the caption and in the properties, never by the copy's nor by the title
// a converter gives its page ("Untitled"); a server page's title of its
// own still wins.
TEST_F(DocumentsPartTest, APageMadeFromADocumentWithoutATitleIsNamedByTheDocument)
{
    ConverterPrograms converters;
    converters.Wps2Html = Script("wps2html", "echo '<html><body>Converted</body></html>'\n");
    // The real Word converter, which titles every page it makes; where it
    // is not installed, a stand-in that does the same.
    converters.WvHtml = ConverterPrograms::Installed().WvHtml;
    if (converters.WvHtml.isEmpty())
        converters.WvHtml = Script("wvHtml", "echo '<html><head><title>Untitled</title></head>"
                                             "<body>Hello</body></html>' > \"$2\"\n");
    QFile word(QStringLiteral(LUMIVEX_WEB_FIXTURES "/hello.doc"));
    ASSERT_TRUE(word.open(QIODevice::ReadOnly));
    auto part = MakePart(converters);
    const struct
    {
        const char* Name;
        QByteArray Bytes;
        const char* Caption;
        const char* PageTitle = nullptr; // the page's own, once it is read
    } cases[] = {
        {"untitled.php", "<html><body>No title</body></html>", "untitled.php"},
        {"letter.wps", "works bytes", "letter.wps"},
        {"titled.php", "<html><head><title>Its own</title></head></html>", "Its own"},
        {"hello letter.doc", word.readAll(), "hello letter.doc", "Untitled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Show(*part, Write(c.Name, c.Bytes), false);
        ASSERT_NE(part->ShownAs(), DocumentShownAs::Text);
        if (c.PageTitle)
            ASSERT_TRUE(WaitFor([&] { return part->WebBrowser1()->Title() == c.PageTitle; }))
                << part->WebBrowser1()->Title().toStdString();
        EXPECT_TRUE(WaitFor([&] { return part->CaptionText() == c.Caption; }, 20000))
            << part->CaptionText().toStdString();
    }

    // Described by the browser view, with the document's name as its title.
    Show(*part, dir.filePath("letter.wps"), false);
    ASSERT_TRUE(WaitFor([&] { return part->CaptionText() == "letter.wps"; }, 20000));
    messages.Clear();
    part->ShowDocumentProperties();
    EXPECT_TRUE(messages.Texts().value(0).startsWith("Title: letter.wps\n"))
        << messages.Texts().value(0).toStdString();
}
