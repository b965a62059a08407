#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "components/web/DocumentConverter.h"
#include "shared/Services.h"

class DocumentBrowserView;
class DocumentTextView;
class QTextDocument;
class QPrinter;
class QTemporaryDir;
#include <QWidget>

// What the Documents tab calls in the main window. An empty hook is skipped.
struct DocumentsHooks
{
    // Shows a file by its type; a document comes back through the loaders.
    std::function<void(const QString& path)> DisplayFile;
    // Adds a checked recent-file tool for the path unless one exists.
    std::function<void(const QString& path)> AddRecentViewMenuItem;
    // Sets a tool's state; the caller holds ToolStateUpdating around it.
    std::function<void(const QString& toolId, int state)> SetToolState;
    // A copy of a file under a name the user chooses; true when written.
    std::function<bool(const QString& path)> SaveFileAs;
    // The printer the commands print on (the program's printer, as "Set Up
    // Printer" left it); nullptr when none can print.
    std::function<QPrinter*()> Printer;
};

// Which view shows the current document, and how it got there.
enum class DocumentShownAs {
    Nothing,
    Page,          // a web page in the browser view
    ServerPage,    // an ASP or PHP file shown as a page from its bytes
    ConvertedPage, // a Word or Works file converted to a page
    Pdf,           // the PDF view
    Text,          // the text view
};

// The Documents tab: its browser view WebBrowser1 and text view Text1, the
// list of documents shown (List6), the loaders and the tab's commands.
// Reading, decoding and converting run off the user-interface thread; the
// last load asked for wins, and a failed load leaves the view as it was.
class DocumentsPart : public QObject
{
    Q_OBJECT

public:
    // list6: the main window's list of documents shown; without one the
    // part keeps its own.
    explicit DocumentsPart(DocumentsHooks hooks, ViewedFileList* list6 = nullptr,
                           ConverterPrograms converters = ConverterPrograms::Installed(),
                           QObject* parent = nullptr);
    ~DocumentsPart() override;

    QWidget* Page() const { return page_; }
    DocumentBrowserView* WebBrowser1() const { return webBrowser1_; }
    DocumentTextView* Text1() const { return text1_; }
    ViewedFileList& List6() const { return *list6_; }
    DocumentShownAs ShownAs() const { return shownAs_; }
    const QString& ShownPath() const { return shownPath_; }
    // True while a load is still reading or converting, also while a long
    // text shows its first screen and the rest is laid out.
    bool LoadPending() const { return pendingLoads_ > 0; }
    // What the window caption names on this tab: the text view's file, or
    // the page's title while the browser view shows.
    QString CaptionText() const;
    void SetConverterTimeout(int milliseconds) { converterTimeoutMs_ = milliseconds; }

    void ProvideServices(DocumentServices& services);

    void AddToDocumentList(const QString& path);
    void LoadDocument(const QString& WrkTextPath);
    void LoadText(const QString& WrkTextPath);
    void ShowPreviousDocument();
    void ShowNextDocument();
    void SaveCurrentDocument();
    void PrintCurrentDocument();
    void ShowDocumentProperties();
    // The text view's selection, else its whole text, as plain text.
    void CopyDocumentText();

signals:
    // A load ended: the document shows, or its failure was reported.
    void LoadEnded();
    // A long text's first screen shows; its whole text follows.
    void FirstScreenShown();
    // The pages of a print command went out (ok) or failed.
    void PrintEnded(bool ok);
    // CaptionText may give another text: a page's title came in after the
    // load, a PDF file showed, or a document showed in the text view.
    void CaptionTextChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Conversion;

    // Places both views inside the page with their margins.
    void PlaceViews();
    // The browser view's title; a page made from the document that has no
    // title of its own is named by the document's file name.
    QString PageTitle() const;

    int BeginLoad();
    bool IsCurrent(int serial) const { return serial == loadSerial_; }
    void EndLoad();
    void ShowInBrowser(DocumentShownAs kind, const QString& path);
    void ShowInText(const QString& path);
    void ReportLoadError(int number, const QString& description, bool textLoad);
    void ShowDocumentStep(int index);
    bool CurrentDocumentInBrowser(const QString& path) const;

    // Shows the file a link in the shown page leads to, as the file list's
    // double-click would.
    void FollowLocalLink(const QUrl& address);

    void LoadPage(const QString& path, const QString& fragment);
    void LoadServerPage(int serial, const QString& path, const QString& fragment);
    void LoadPdf(const QString& path);
    void ConvertToPage(int serial, const QString& path, const QString& ext);
    // A text or RTF file: its first screen at once, then the whole.
    void LoadTextDocument(int serial, const QString& path, bool rich);
    // Runs appendFrom (which appends one piece from a position and gives
    // the next) from `from` until size, a short while in each turn of the
    // event loop; then the whole text is in.
    void AppendInTurns(int serial, qsizetype from, qsizetype size,
                       std::function<qsizetype(qsizetype)> appendFrom);
    // Appends the rest of a plain text, or the pieces of a rich document
    // after its start, to the text view.
    void AppendRest(int serial, std::shared_ptr<QString> rest);
    using RichPieces = std::vector<std::unique_ptr<QTextDocument>>;
    void AppendRichRest(int serial, std::shared_ptr<RichPieces> pieces);
    // The whole text is in: what waited for it runs, and the load ends.
    void WholeTextIn();
    void ExtractText(int serial, const QString& path, const QString& ext);
    // Runs program on a copy of the document in a fresh temporary folder,
    // the copy's path between the two argument lists; done gets what came
    // of it (also when the document could not be read or the program is
    // missing, failed or ran too long).
    void RunConverter(int serial, const QString& path, const QString& program,
                      const QStringList& argumentsBeforeFile, const QStringList& argumentsAfterFile,
                      std::function<void(const Conversion&)> done);

    void SaveShownPage(const QString& path);
    void PrintView(bool textView);

    DocumentsHooks hooks_;
    ConverterPrograms converters_;
    QPointer<QWidget> page_;
    DocumentBrowserView* webBrowser1_;
    DocumentTextView* text1_;
    ViewedFileList ownList6_;
    ViewedFileList* list6_;
    DocumentShownAs shownAs_ = DocumentShownAs::Nothing;
    QString shownPath_;
    // The converted page's folder, kept while its page shows.
    std::shared_ptr<QTemporaryDir> shownFolder_;
    // The anchor of a followed link, for the load of its file that the
    // link's routing asks for.
    QString linkPath_;
    QString linkFragment_;
    // A long text's first screen shows and the whole is being laid out;
    // print and copy of the whole text wait for it in whenWhole_.
    bool wholeTextPending_ = false;
    std::vector<std::function<void()>> whenWhole_;
    int loadSerial_ = 0;
    int pendingLoads_ = 0;
    int converterTimeoutMs_ = ConverterRun::kDefaultTimeoutMs;
};
