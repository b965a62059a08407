// A link in a document shown on the Documents tab opens the linked file
// through the main window's routing, so the Documents commands act on the
// document the user followed to.

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/devices/PrintSurface.h"
#include "components/web/DocumentBrowserView.h"
#include "components/webengine/DocumentProfile.h"
#include "components/webengine/EngineViews.h"
#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/Skarnel1.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "support/LocalHttpServer.h"
#include "support/WidgetTestHelpers.h"
#include "web/DocumentsPart.h"

namespace {

QByteArray WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return bytes;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's printer writes into a file for the test, and is as it was
// afterwards.
class PrinterToFile
{
public:
    explicit PrinterToFile(const QString& path)
        : format_(ProgramPrinter().outputFormat()), name_(ProgramPrinter().outputFileName())
    {
        ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
        ProgramPrinter().setOutputFileName(path);
    }
    ~PrinterToFile()
    {
        ProgramPrinter().setOutputFileName(name_);
        ProgramPrinter().setOutputFormat(format_);
    }

private:
    QPrinter::OutputFormat format_;
    QString name_;
};

} // namespace

TEST(Skarnel1DocumentLinksTest, AFollowedLinkMakesTheLinkedFileTheDocumentTheCommandsActOn)
{
    LocalHttpServer server;
    server.Serve(QStringLiteral("/web.html"),
                 LocalHttpServer::Answer(200, "text/html", "<title>Web page</title>"));
    QTemporaryDir programDir, dataDir, files;
    // Links one below the other, each a band across the page.
    const QString first = files.filePath(QStringLiteral("manual/html/first.html"));
    WriteFile(first, QStringLiteral("<html><head><title>First page</title><style>"
                                    "body { margin: 0 } a { display: block; height: 100px }"
                                    "</style></head><body>"
                                    "<a href='%1'>web page</a>"
                                    "<a href='missing.html'>missing page</a>"
                                    "<a href='../other.d/second.html#part'>second page</a>"
                                    "<a href='../other.d/'>a folder</a>"
                                    "</body></html>")
                         .arg(server.Url(QStringLiteral("/web.html")))
                         .toUtf8());
    const QString second = files.filePath(QStringLiteral("manual/other.d/second.html"));
    const QByteArray secondBytes =
        WriteFile(second, "<html><head><title>Second page</title></head><body>"
                          "<p>Second body</p><p style='height: 3000px'></p>"
                          "<h2 id='part'>The part</h2></body></html>");

    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    Skarnel1 window({}, {programDir.path(), dataDir.path()});
    StartMainWindow(window);
    window.resize(1000, 800);
    window.show();
    messages.Clear();
    DocumentsPart& documents = window.Documents();
    DocumentBrowserView& view = *documents.WebBrowser1();

    window.Services.Frame.DisplayFile(first);
    ASSERT_TRUE(WaitFor([&] { return view.Title() == QStringLiteral("First page"); }));
    QWidget* target = view.WebView()->focusProxy() ? view.WebView()->focusProxy() : view.WebView();
    auto band = [&](int i) { return QPointF(target->width() / 2.0, 50 + 100 * i); };

    // A link to a missing file says so and shows nothing new.
    ASSERT_TRUE(ClickUntil(target, band(1), [&] { return !messages.Texts().isEmpty(); }));
    EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("Error - 53 - File not found")}));
    EXPECT_EQ(window.Services.List6.Entries, QStringList({first}));

    // Links to a web address and to a folder do nothing; one to a file
    // shows that file as the current document, at its anchor.
    ClickUntil(target, band(0), [] { return true; });
    ClickUntil(target, band(3), [] { return true; });
    ASSERT_TRUE(ClickUntil(target, band(2), [&] {
        return window.Services.List6.SelectedEntry() == second &&
               view.Title() == QStringLiteral("Second page");
    }));
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_TRUE(DocumentProfileOf(view.WebView())
                    ->Interceptor()
                    .RecentlyBlocked()
                    .contains(QUrl(server.Url(QStringLiteral("/web.html")))));
    EXPECT_EQ(window.Services.List6.Entries, QStringList({first, second}));
    EXPECT_EQ(documents.ShownPath(), second);
    EXPECT_EQ(view.Address().toLocalFile(), second);
    EXPECT_EQ(view.Address().fragment(), QStringLiteral("part"));
    EXPECT_EQ(messages.Texts().size(), 1);

    // Properties, Save and Print act on the followed document.
    window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_TxtProperties"));
    ASSERT_EQ(messages.Texts().size(), 2);
    const QString properties = messages.Texts().last();
    EXPECT_TRUE(properties.startsWith(QStringLiteral("Title: Second page\nAddress: ") +
                                      QUrl::fromLocalFile(second).toDisplayString() + "\n"))
        << properties.toStdString();
    EXPECT_TRUE(properties.contains(QStringLiteral("Size:  %1 Bytes").arg(secondBytes.size())))
        << properties.toStdString();

    const QString saved = files.filePath(QStringLiteral("saved.html"));
    dialogs.Choose(saved);
    window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_TxtSave"));
    EXPECT_EQ(ReadFile(saved), secondBytes);

    const QString printed = files.filePath(QStringLiteral("printed.pdf"));
    PrinterToFile printer(printed);
    std::optional<bool> printOk;
    QObject::connect(&documents, &DocumentsPart::PrintEnded, [&](bool ok) { printOk = ok; });
    window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_TxtPrint"));
    ASSERT_TRUE(WaitFor([&] { return printOk.has_value(); }));
    EXPECT_TRUE(*printOk);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(printed), QPdfDocument::Error::None);
    // The engine prints pictures of the pages: the second document runs to
    // several pages where the first fits on one.
    EXPECT_GE(pdf.pageCount(), 2);

    // Back to the first document: the commands follow the list again.
    window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_TxtBack"));
    ASSERT_TRUE(WaitFor([&] { return view.Title() == QStringLiteral("First page"); }));
    EXPECT_EQ(window.Services.List6.SelectedEntry(), first);
    EXPECT_EQ(view.Address().fragment(), QString());
    window.close();
}
