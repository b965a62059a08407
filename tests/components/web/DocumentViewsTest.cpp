/*
 * Runs the document views on real files, a web engine and a local server: what a page may fetch,
 * which title and address the view reports, printing to PDF, what shows when a view module cannot
 * be loaded, and rich text shown in pieces. Page loads and scripts end later than the call that
 * starts them, so the helpers start the work and then wait for its signal or callback, for a
 * bounded time. The tests that set a linked module aside put it back as their last step, because
 * the choice outlives the views they make.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "components/pdf/PdfView.h"
#include "components/web/DocumentBrowserView.h"
#include "components/web/DocumentFile.h"
#include "components/web/DocumentTextView.h"
#include "components/web/PdfViews.h"
#include "components/web/WebBrowserView.h"
#include "components/web/WebViews.h"
#include "components/webengine/DocumentProfile.h"
#include "components/webengine/EngineViews.h"
#include "support/EventLoopHelpers.h"
#include "support/LoggedWarnings.h"

namespace {

// WriteOnly empties an existing file, so a second call for the same path replaces it. The bytes
// are flushed when the QFile goes out of scope, so the caller may load the file at once.
void WriteText(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns at most the first n bytes, and an empty array for a file that cannot be opened, so a
// comparison with "%PDF-" fails cleanly. The default of 5 is the length of that signature.
QByteArray Head(const QString& path, int n = 5)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(n);
}

void WritePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    // Declared after the writer and so destroyed before it: the painter's end finishes the PDF
    // while the writer still exists.
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // The writer starts with its first page open, so three pages take two newPage calls.
        if (i > 0)
            writer.newPage();
        painter.drawText(QPointF(200, 200), QStringLiteral("Page %1").arg(i + 1));
    }
}

// Prints what view shows into a PDF file at path; the result, or none
// when none came in time.
std::optional<bool> PrintToFile(DocumentBrowserView& view, const QString& path)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    std::optional<bool> printed;
    view.Print(printer, [&](bool ok) { printed = ok; });
    WaitFor([&] { return printed.has_value(); }, 30000);
    return printed;
}

// Loads and waits for the engine to finish, bounded.
bool LoadAndWait(DocumentBrowserView& view, const std::function<void()>& load)
{
    bool done = false;
    bool ok = false;
    // Connected before load runs, so a LoadFinished sent during load itself is caught as well.
    auto connection = QObject::connect(&view, &DocumentBrowserView::LoadFinished, [&](bool result) {
        done = true;
        ok = result;
    });
    load();
    WaitFor([&] { return done; }, 30000);
    // The lambda refers to done and ok, which die with this call; left connected, the view's next
    // load would write to them.
    QObject::disconnect(connection);
    // A load that ran out of time counts as failed, the same as one that ended with false.
    return done && ok;
}

// What script evaluates to in the page, run in the program's own world:
// the page's scripts stay off.
QVariant Evaluate(DocumentBrowserView& view, const QString& script)
{
    // The callback shares ownership of the result, so an answer that comes after the wait has
    // given up still writes to live memory. The caller then gets an invalid QVariant.
    auto result = std::make_shared<std::optional<QVariant>>();
    EngineViewOf(view.WebView())
        ->page()
        ->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                        [result](const QVariant& value) { *result = value; });
    WaitFor([&] { return result->has_value(); }, 30000);
    return result->value_or(QVariant());
}

} // namespace

TEST(DocumentBrowserView, APageReachesNeitherTheNetworkNorDevices)
{
    QTcpServer server;
    // No port is given, so the system picks a free one; serverPort puts it into the page below.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    // Counts at the TCP connection, before any request is read, so even a connection that asks for
    // nothing would show.
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        ++connections;
        delete server.nextPendingConnection();
    });

    QTemporaryDir dir;
    const QString page = dir.filePath("docs/page.html");
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    QDir().mkpath(dir.filePath("docs"));
    red.save(dir.filePath("docs/beside.png"));
    // One arg call fills every %1 with the port, so each remote address leads to the counting
    // server. img/below.png is never written: it is refused as a missing file, and its entry in
    // the blocked list, with that of the frame, tells the test that the page's requests have been
    // dealt with.
    WriteText(
        page,
        QStringLiteral(
            "<html><head><title>Local page</title>"
            "<link rel=stylesheet href='file:///dev/zero'>"
            "<link rel=stylesheet href='http://127.0.0.1:%1/s.css'></head>"
            "<body style='margin:0'><img src='beside.png'><img src='http://127.0.0.1:%1/pic.png'>"
            "<img src='img/below.png'>"
            "<iframe src='http://127.0.0.1:%1/frame.html'></iframe>"
            "<script>new Image().src='http://127.0.0.1:%1/js'</script>"
            "</body></html>")
            .arg(server.serverPort())
            .toUtf8());

    DocumentBrowserView view;
    view.resize(400, 300);
    ASSERT_TRUE(LoadAndWait(view, [&] { view.ShowFile(page); }));
    // The page's requests go out in its order, and the last ones it has end
    // at the interceptor (the engine drops the other remote ones before):
    // once they are there, an earlier request that got out would have
    // connected.
    const QList<QUrl>& blocked = DocumentProfileOf(view.WebView())->Interceptor().RecentlyBlocked();
    const QUrl frame(QStringLiteral("http://127.0.0.1:%1/frame.html").arg(server.serverPort()));
    // The condition reads blocked anew on each check, so RecentlyBlocked has to give out its own
    // list by reference: a copy would never gain the entries still to come.
    ASSERT_TRUE(WaitFor([&] {
        return blocked.contains(frame) &&
               blocked.contains(QUrl::fromLocalFile(dir.filePath("docs/img/below.png")));
    })) << QUrl::toStringList(blocked).join(' ').toStdString();
    EXPECT_EQ(connections, 0);
    // /dev/zero never comes to an end, so a style sheet from it must be refused before anything
    // reads it.
    EXPECT_TRUE(blocked.contains(QUrl::fromLocalFile("/dev/zero")));
    EXPECT_FALSE(blocked.contains(QUrl::fromLocalFile(dir.filePath("docs/beside.png"))));

    EXPECT_EQ(view.Title(), QStringLiteral("Local page"));
    EXPECT_TRUE(DocumentProfileOf(view.WebView())->Profile()->isOffTheRecord());
}

TEST(DocumentBrowserView, APageDrawsFromFoldersBesideItButNeverFromDevicesFifosOrHugeFiles)
{
    // A manual's page under html/, with its pictures, style sheets and
    // frames in folders beside it, and files no page may read.
    QTemporaryDir dir;
    const QString root = dir.filePath("manual");
    // The two pictures differ in width, 40 here and 12 for far.png, so a naturalWidth read from
    // the page also tells which picture was drawn.
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QDir().mkpath(root + "/images");
    ASSERT_TRUE(logo.save(root + "/images/logo.png"));
    QDir().mkpath(dir.filePath("elsewhere"));
    ASSERT_TRUE(logo.scaled(12, 9).save(dir.filePath("elsewhere/far.png")));
    WriteText(root + "/css/style.css", "body { background-color: rgb(0, 0, 255) }");
    WriteText(root + "/frames/side.html", "<title>Side</title>side frame");
    const QString fifo = root + "/images/pipe.png";
    // The FIFO has no writer, so a blocking open by the engine would wait without end and
    // LoadFinished would not come.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = root + "/images/huge.png";
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxDocumentBytes + 1)); // sparse: costs no disk
    }
    const QString page = root + "/html/index.html";
    WriteText(page, QStringLiteral("<html><head><title>Manual</title>"
                                   "<link rel=stylesheet href='../css/style.css'></head><body>"
                                   "<img id=logo src='../images/logo.png'>"
                                   "<img id=far src='%1'>"
                                   "<img id=fifo src='../images/pipe.png'>"
                                   "<img id=device src='file:///dev/urandom'>"
                                   "<img id=huge src='../images/huge.png'>"
                                   "<iframe src='../frames/side.html'></iframe>"
                                   "</body></html>")
                        .arg(QUrl::fromLocalFile(dir.filePath("elsewhere/far.png")).toString())
                        .toUtf8());

    DocumentBrowserView view;
    view.resize(400, 300);
    // The FIFO and the device hold nothing up.
    ASSERT_TRUE(LoadAndWait(view, [&] { view.ShowFile(page); }));
    // naturalWidth is 0 for a picture that did not load, and the picture's own width in pixels for
    // one that did.
    auto width = [&](const char* id) {
        return Evaluate(view, QStringLiteral("document.getElementById('%1').naturalWidth")
                                  .arg(QLatin1String(id)))
            .toInt();
    };
    EXPECT_EQ(width("logo"), 40);
    EXPECT_EQ(width("far"), 12);
    // Blue only when ../css/style.css was both let through and applied; the computed value comes
    // back in the rgb() form whatever way the sheet wrote it.
    EXPECT_EQ(Evaluate(view, "getComputedStyle(document.body).backgroundColor").toString(),
              QStringLiteral("rgb(0, 0, 255)"));
    // A width of 0 alone does not prove a refusal: huge.png holds only zero bytes and would not
    // decode anyway. The blocked list checked next shows that the interceptor stopped each of the
    // three.
    for (const char* refused : {"fifo", "device", "huge"})
        EXPECT_EQ(width(refused), 0) << refused;
    const QList<QUrl>& blocked = DocumentProfileOf(view.WebView())->Interceptor().RecentlyBlocked();
    for (const QString& path : {fifo, huge, QStringLiteral("/dev/urandom")})
        EXPECT_TRUE(blocked.contains(QUrl::fromLocalFile(path))) << path.toStdString();
    EXPECT_FALSE(blocked.contains(QUrl::fromLocalFile(root + "/frames/side.html")));
}

TEST(DocumentBrowserView, ADocumentReachedThroughASymbolicLinkShows)
{
    QTemporaryDir dir;
    WriteText(dir.filePath("real/manual.html"), "<title>Linked manual</title>linked");
    QDir().mkpath(dir.filePath("docs"));
    ASSERT_TRUE(QFile::link(dir.filePath("real/manual.html"), dir.filePath("docs/manual.html")));
    // One link stands for the file itself, the other for a folder on the way to it, so both the
    // last and a middle part of the path are tried.
    ASSERT_TRUE(QFile::link(dir.filePath("real"), dir.filePath("folder-link")));
    DocumentBrowserView view;
    for (const QString& path :
         {dir.filePath("docs/manual.html"), dir.filePath("folder-link/manual.html")}) {
        ASSERT_TRUE(LoadAndWait(view, [&] { view.ShowFile(path); })) << path.toStdString();
        EXPECT_EQ(view.Title(), QStringLiteral("Linked manual"));
        // The address keeps the path as it was given and does not turn into that of the link's
        // target.
        EXPECT_EQ(view.Address().toLocalFile(), path);
    }
}

TEST(DocumentBrowserView, AFileNameWithHashPercentAndBlankOpensThatFile)
{
    QTemporaryDir dir;
    // The names an address would read the name as, had it been pasted.
    WriteText(dir.filePath("a "), "<title>Wrong file</title>");
    // Read as address text, # would start the fragment, ? the query, and %41 would stand for A.
    // Cut at the #, the name becomes "a ", which is the file with the wrong title above.
    WriteText(dir.filePath("a #1 %41 b?.html"), "<title>Right file</title>");
    DocumentBrowserView view;
    const QString path = dir.filePath("a #1 %41 b?.html");
    ASSERT_TRUE(LoadAndWait(view, [&] { view.ShowFile(path); }));
    EXPECT_EQ(view.Title(), QStringLiteral("Right file"));
    EXPECT_EQ(view.Address().toLocalFile(), path);

    // Server-side include pages are pages too, not downloads.
    for (const char* name : {"page.shtml", "page.SHTM"}) {
        // The second name has its ending in upper case, so the ending must be known in either
        // case. Each page's title is its own file name, which shows that this very page loaded.
        const QString other = dir.filePath(name);
        WriteText(other, QByteArray("<title>") + name + "</title>");
        ASSERT_TRUE(LoadAndWait(view, [&] { view.ShowFile(other); })) << name;
        EXPECT_EQ(view.Title(), QString::fromLatin1(name));
    }
}

TEST(DocumentBrowserView, ThePageBeforesTitleIsNotGivenForAPageOnItsWay)
{
    QTemporaryDir dir;
    WriteText(dir.filePath("first.html"), "<title>First page</title>first");
    WriteText(dir.filePath("second.html"), "<title>Second page</title>second");
    DocumentBrowserView view;
    ASSERT_TRUE(LoadAndWait(view, [&] { view.ShowFile(dir.filePath("first.html")); }));
    EXPECT_EQ(view.Title(), QStringLiteral("First page"));

    int titleChanges = 0;
    // Connected only after the first page has loaded, so its title changes are not counted.
    QObject::connect(&view, &DocumentBrowserView::TitleChanged, [&] { ++titleChanges; });
    ASSERT_TRUE(LoadAndWait(view, [&] {
        view.ShowFile(dir.filePath("second.html"));
        // Checked right after ShowFile returns, before the wait for the load: the first page's
        // title must already be gone although the second page has none yet.
        EXPECT_EQ(view.Title(), QString());
    }));
    // At least one, not exactly one: clearing the old title and setting the new one may each send
    // the signal.
    EXPECT_GE(titleChanges, 1);
    EXPECT_EQ(view.Title(), QStringLiteral("Second page"));
}

TEST(DocumentBrowserView, PrintsPagesAndPdfDocumentsToAFile)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    WriteText(page, "<title>P</title><h1>Printed page</h1>");
    DocumentBrowserView view;
    view.resize(400, 300);
    ASSERT_TRUE(LoadAndWait(view, [&] { view.ShowFile(page); }));

    // Compared with an optional holding true, so both a failed print and one that gave no answer
    // in time stop the test here.
    ASSERT_EQ(PrintToFile(view, dir.filePath("page.pdf")), std::optional<bool>(true));
    EXPECT_EQ(Head(dir.filePath("page.pdf")), QByteArray("%PDF-"));

    const QString pdf = dir.filePath("three.pdf");
    WritePdf(pdf, 3);
    // ShowPdf returns an error or nothing, so false means that the document was shown.
    ASSERT_FALSE(view.ShowPdf(pdf));
    EXPECT_TRUE(view.ShowsPdf());
    EXPECT_EQ(view.PdfPageCount(), 3);
    QPrinter pdfPrinter(QPrinter::HighResolution);
    pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
    pdfPrinter.setOutputFileName(dir.filePath("reprinted.pdf"));
    std::optional<bool> pdfPrinted;
    // For a PDF document the callback runs before Print returns, so the result is read at once,
    // without the wait that PrintToFile needs for a page.
    view.Print(pdfPrinter, [&](bool ok) { pdfPrinted = ok; });
    ASSERT_TRUE(pdfPrinted.has_value());
    EXPECT_TRUE(*pdfPrinted);
    // Loading the output again and counting its pages shows that all three were printed, not only
    // the one in view.
    QPdfDocument reprinted;
    ASSERT_EQ(reprinted.load(dir.filePath("reprinted.pdf")), QPdfDocument::Error::None);
    EXPECT_EQ(reprinted.pageCount(), 3);

    // A file that is no PDF is refused and the view keeps its document.
    WriteText(dir.filePath("fake.pdf"), "not a pdf at all");
    EXPECT_TRUE(view.ShowPdf(dir.filePath("fake.pdf")));
    EXPECT_EQ(view.Address().toLocalFile(), pdf);
    EXPECT_EQ(view.PdfPageCount(), 3);
}

TEST(PdfViews, WithoutTheModuleAPdfFileIsRefusedWithTheReasonAndPagesStillShow)
{
    // This process alone: the linked PDF view set aside, a module that is not there.
    QTemporaryDir dir;
    // With the linked view set aside, the next PDF has to come from the module, and the path set
    // below leads into an empty temporary folder. The file name is still kPdfViewsModule, which
    // lets the test look for it in the error text.
    UsePdfViews(nullptr);
    UsePdfViewsModule(dir.filePath(QString::fromLatin1(kPdfViewsModule)));
    const QString pdf = dir.filePath("one.pdf");
    // A real PDF, so the refusal below can only come from the absent module and not from the file.
    WritePdf(pdf, 1);
    const QString page = dir.filePath("page.html");
    WriteText(page, "<title>Shown page</title><h1>Page</h1>");

    DocumentBrowserView view;
    view.resize(400, 300);
    ASSERT_TRUE(LoadAndWait(view, [&] { view.ShowFile(page); }));
    // The second round shows that a failed load leaves nothing half done: the same error comes
    // again, and the page is still the current widget with its title and address.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<AppError> error = view.ShowPdf(pdf);
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->Description.startsWith("The PDF view could not be loaded: "))
            << error->Description.toStdString();
        EXPECT_TRUE(error->Description.contains(kPdfViewsModule))
            << error->Description.toStdString();
        // The page stays, and prints.
        EXPECT_FALSE(view.ShowsPdf());
        EXPECT_EQ(view.PdfPageCount(), 0);
        EXPECT_EQ(view.currentWidget(), view.WebView());
        EXPECT_EQ(view.Title(), QStringLiteral("Shown page"));
        EXPECT_EQ(view.Address(), QUrl::fromLocalFile(page));
    }
    EXPECT_EQ(PrintToFile(view, dir.filePath("page.pdf")), std::optional<bool>(true));

    WriteText(dir.filePath("next.html"), "<title>Next page</title><p>Next</p>");
    // The refused PDF must not keep the view from loading another page afterwards.
    ASSERT_TRUE(LoadAndWait(view, [&] { view.ShowFile(dir.filePath("next.html")); }));
    EXPECT_EQ(view.Title(), QStringLiteral("Next page"));
    // The replacement holds beyond this test's views, so the linked PDF view goes back for tests
    // that run later in the same process.
    UsePdfViews(&LinkedPdfViews());
}

TEST(WebViews, WithoutTheEngineModuleTheViewsSayWhyAndPdfStillShows)
{
    // This process alone: the linked engine set aside, a module that is not there.
    QTemporaryDir dir;
    // Set before either view below is built, so both start without an engine.
    UseWebViews(nullptr);
    UseWebViewsModule(dir.filePath(QString::fromLatin1(kWebViewsModule)));
    const QString page = dir.filePath("page.html");
    WriteText(page, "<title>P</title><h1>Page</h1>");

    DocumentBrowserView document;
    document.ShowFile(page);
    // The cast gives null for any widget that is not a label, so the check after it proves that
    // the message stands in the page's place, and guards the reads of its text.
    auto* why = qobject_cast<QLabel*>(document.currentWidget());
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->text().startsWith(QStringLiteral("The web engine could not be loaded")))
        << why->text().toStdString();
    EXPECT_EQ(document.Title(), QString());
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("out.pdf"));
    std::optional<bool> printed;
    document.Print(printer, [&](bool ok) { printed = ok; });
    // Without an engine the callback still comes, with false and before Print returns, so a caller
    // is not left waiting for it.
    EXPECT_EQ(printed, std::optional<bool>(false));
    // PDF files need no engine.
    const QString pdf = dir.filePath("one.pdf");
    WritePdf(pdf, 1);
    EXPECT_FALSE(document.ShowPdf(pdf));
    EXPECT_TRUE(document.ShowsPdf());

    WebBrowserView browser(nullptr, QStringLiteral("BrowserWithoutEngine"));
    ASSERT_NE(qobject_cast<QLabel*>(browser.EngineWidget()), nullptr);
    // With no engine the view takes the call but goes nowhere: the address stays empty.
    browser.Navigate(QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(browser.Address(), QUrl());
    std::optional<QString> html;
    browser.PageHtml([&](const QString& text) { html = text; });
    // An optional holding an empty text means that the callback ran and had nothing to give; an
    // optional with no value would mean that it never ran.
    EXPECT_EQ(html, std::optional<QString>(QString()));
    // Without this, views made by later tests in the same process would show the message instead
    // of pages.
    UseWebViews(&LinkedWebViews());
}

TEST(DocumentTextView, TextWrittenToTheViewAsItStartsIsInTheDocumentFont)
{
    // One view gets its text before it is shown, the other is shown first. In either order the
    // document's font must be 8 points.
    DocumentTextView appended;
    appended.AppendPlainText(u"written before the view shows");
    EXPECT_EQ(appended.document()->defaultFont().pointSize(), 8);

    DocumentTextView shown;
    shown.show();
    EXPECT_EQ(shown.document()->defaultFont().pointSize(), 8);
    shown.AppendPlainText(u"written once shown");
    EXPECT_EQ(shown.document()->defaultFont().pointSize(), 8);
}

TEST(DocumentTextView, ShowsTextAndPrintsItToAFile)
{
    QTemporaryDir dir;
    DocumentTextView view;
    view.ShowRichText("<p><b>Bold</b> and <i>italic</i><img src='/etc/hosts'></p>");
    // "Bold and italic" has 15 characters; comparing just those leaves out whatever the image puts
    // after them.
    EXPECT_EQ(view.toPlainText().left(15), QStringLiteral("Bold and italic"));
    view.ShowPlainText("First line\nSecond line");
    // Plain text replaces the rich text and must bring the document font with it, not the widget's
    // default.
    EXPECT_EQ(view.document()->defaultFont().pointSize(), 8);
    EXPECT_TRUE(view.SelectedPlainText().isEmpty());
    view.selectAll();
    // QTextCursor::selectedText parts paragraphs with U+2029, so SelectedPlainText has to turn
    // that into a newline for this to match.
    EXPECT_EQ(view.SelectedPlainText(), QStringLiteral("First line\nSecond line"));

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("text.pdf"));
    // This Print takes no callback: the file must be complete when it returns, as it is read on
    // the next line.
    view.Print(printer);
    EXPECT_EQ(Head(dir.filePath("text.pdf")), QByteArray("%PDF-"));
}

TEST(DocumentTextView, ARichDocumentShownInPiecesEndsAsTheWholeOfIt)
{
    // Paragraphs of several formats, and tables at the start, side by side
    // and at the end, so that small pieces are cut everywhere a cut may go.
    const QByteArray table = "\\trowd\\cellx2000\\cellx4000\\pard\\intbl One\\cell\\pard\\intbl "
                             "{\\b Two}\\cell\\row\\pard ";
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fmodern "
                     "Courier New;}}" +
                     table;
    // Paragraphs 0, 3, 6 and 9 are centred and the others indented. Two tables follow each of
    // paragraphs 1, 5 and 9, so with the first and the last there are eight.
    for (int i = 0; i < 12; ++i) {
        rtf += "\\pard" + QByteArray(i % 3 == 0 ? "\\qc" : "\\fi360") + "{\\f1 Paragraph " +
               QByteArray::number(i) + "} in {\\b two} {\\i fonts}.\\par\n";
        if (i % 4 == 1)
            rtf += table + table;
    }
    rtf += table + "}";
    const double dpi = DocumentTextView::LayoutDotsPerInch();
    // The same source read in one go; each way of cutting it must end in the same HTML.
    std::unique_ptr<QTextDocument> reference(DocumentTextView::PrepareRichText(rtf, dpi));

    // Size 1 cuts as often as the reader allows, 40 falls between, and 100000 is more than the
    // whole source, so the size no longer forces a cut.
    for (const qsizetype pieceSize : {1, 40, 100000}) {
        SCOPED_TRACE(pieceSize);
        DocumentTextView view;
        view.resize(400, 300);
        view.show();
        // A shortened copy is shown first and then replaced by split.Start, so anything of it left
        // behind would spoil the comparison with reference.
        view.ShowDocument(DocumentTextView::PrepareRichText(rtf, dpi, 20));
        // Read on another thread, as the program does; nothing of it may be
        // left belonging to that thread.
        const LoggedWarnings logged;
        SplitRichDocument split;
        // The join makes the write to split complete before it is read here. It also means that
        // the reading thread has ended by the time its documents are used.
        std::thread([&] {
            split = DocumentTextView::PrepareSplitRichText(rtf, dpi, 30, pieceSize);
        }).join();
        // With nothing left for later pieces the loop below would append nothing, and the
        // comparison would say nothing about cutting.
        ASSERT_FALSE(split.Rest.empty());
        EXPECT_LT(split.Start->characterCount(), reference->characterCount());
        view.ShowWholeDocument(split.Start);
        for (const auto& piece : split.Rest)
            view.AppendRichPiece(*piece);
        EXPECT_EQ(view.document()->toHtml().toStdString(), reference->toHtml().toStdString());
        // Qt names the thread in its warnings when an object is used from one it does not belong
        // to, so the test looks for that word.
        EXPECT_FALSE(LoggedWarnings::Lines().join('\n').contains("thread"))
            << LoggedWarnings::Lines().join('\n').toStdString();
    }

    // A long table is cut too, between parts of its rows, and ends whole.
    QByteArray longTable = "{\\rtf1 ";
    for (int row = 0; row < 600; ++row)
        longTable += "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Row " + QByteArray::number(row) +
                     "\\cell x\\cell\\row\n";
    longTable += "\\pard End\\par}";
    std::unique_ptr<QTextDocument> tableReference(
        DocumentTextView::PrepareRichText(longTable, dpi));
    SplitRichDocument tableSplit = DocumentTextView::PrepareSplitRichText(longTable, dpi, 30, 500);
    // The cell texts alone come to 4690 characters, against a piece size of 500. Asking for only
    // five pieces leaves the reader free to choose the exact places of its cuts.
    EXPECT_GE(tableSplit.Rest.size(), 5u);
    DocumentTextView tableView;
    tableView.ShowWholeDocument(tableSplit.Start);
    for (const auto& piece : tableSplit.Rest)
        tableView.AppendRichPiece(*piece);
    EXPECT_EQ(tableView.document()->toHtml().toStdString(), tableReference->toHtml().toStdString());

    // A document no longer than its start stays whole.
    SplitRichDocument whole = DocumentTextView::PrepareSplitRichText(rtf, dpi, 1 << 20, 10);
    // Start is a bare pointer and this one is never given to a view, so the test frees it itself.
    std::unique_ptr<QTextDocument> start(whole.Start);
    EXPECT_TRUE(whole.Rest.empty());
    EXPECT_EQ(start->toHtml().toStdString(), reference->toHtml().toStdString());
}
