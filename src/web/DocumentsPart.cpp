#include "web/DocumentsPart.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QtConcurrent>
#include <limits>

#include "components/dialogs/FileDialogs.h"
#include "components/web/DocumentBrowserView.h"
#include "components/web/DocumentFile.h"
#include "components/web/DocumentRequestRules.h"
#include "components/web/DocumentTextView.h"
#include "components/web/RtfReader.h"
#include "components/window/WaitCursor.h"
#include "shared/FileTypes.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/TextFiles.h"
#include "web/DocumentList.h"
#include "web/ViewMargins.h"

namespace {

constexpr int kPrinterError = 482; // the run-time's "Printer error"

bool IsOneOf(const QString& ext, std::initializer_list<const char*> set)
{
    for (const char* member : set)
        if (ext == QLatin1String(member))
            return true;
    return false;
}

// Documents whose save, print and properties the browser view does while
// it shows them.
bool IsBrowserCommandType(const QString& ext)
{
    return IsOneOf(ext, {"DOC", "HTM", "HTML", "SHTM", "SHTML", "WPS", "ASP"});
}

struct ReadResult
{
    QByteArray Bytes;
    std::optional<AppError> Error;
};

// Runs work on the thread pool and then done(result) on this part's
// thread; nothing runs once the part is gone.
template <typename Result, typename Work, typename Done>
void OffThread(QObject* owner, Work work, Done done)
{
    auto* watcher = new QFutureWatcher<Result>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done] {
        const Result result = watcher->result();
        watcher->deleteLater();
        done(result);
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

QString ErrorText(int number, const QString& description)
{
    return QStringLiteral("Error - ") + QString::number(number) + QStringLiteral(" - ") +
           description;
}

} // namespace

// A converter's copy of the document and what the converter made of it.
struct DocumentsPart::Conversion
{
    std::shared_ptr<QTemporaryDir> Folder;
    QByteArray Source; // the document's bytes, for the fallbacks
    std::optional<AppError> ReadError;
    bool Ok = false;
    QByteArray Output;
};

DocumentsPart::DocumentsPart(DocumentsHooks hooks, ViewedFileList* list6,
                             ConverterPrograms converters, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), converters_(std::move(converters)),
      list6_(list6 ? list6 : &ownList6_)
{
    page_ = new QWidget;
    page_->setObjectName(QStringLiteral("DocumentsPage"));
    webBrowser1_ = new DocumentBrowserView(page_);
    webBrowser1_->setObjectName(QStringLiteral("WebBrowser1"));
    text1_ = new DocumentTextView(page_);
    text1_->setObjectName(QStringLiteral("Text1"));
    page_->installEventFilter(this);
    PlaceViews();
    // Both views are hidden until the first document shows.
    webBrowser1_->hide();
    text1_->hide();
    connect(webBrowser1_, &DocumentBrowserView::TitleChanged, this, [this] {
        if (!webBrowser1_->isHidden())
            emit CaptionTextChanged();
    });
    connect(webBrowser1_, &DocumentBrowserView::LocalLinkFollowed, this,
            &DocumentsPart::FollowLocalLink);
}

bool DocumentsPart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == page_ && event->type() == QEvent::Resize)
        PlaceViews();
    return QObject::eventFilter(watched, event);
}

void DocumentsPart::PlaceViews()
{
    // The views follow the page with the margins the tab has always had.
    PlaceInPage(webBrowser1_, page_, kBrowserViewMargins);
    PlaceInPage(text1_, page_, kTextViewMargins);
}

DocumentsPart::~DocumentsPart()
{
    delete page_;
}

void DocumentsPart::ProvideServices(DocumentServices& services)
{
    services.AddToDocumentList = [this](const QString& path) { AddToDocumentList(path); };
    services.LoadDocument = [this](const QString& path) { LoadDocument(path); };
    services.LoadText = [this](const QString& path) { LoadText(path); };
    services.ShowPreviousDocument = [this] { ShowPreviousDocument(); };
    services.ShowNextDocument = [this] { ShowNextDocument(); };
    services.SaveCurrentDocument = [this] { SaveCurrentDocument(); };
    services.PrintCurrentDocument = [this] { PrintCurrentDocument(); };
    services.ShowDocumentProperties = [this] { ShowDocumentProperties(); };
    services.CopyDocumentText = [this] { CopyDocumentText(); };
}

// ---------------------------------------------------------------- the list

void DocumentsPart::AddToDocumentList(const QString& path)
{
    AddDocumentToList(*list6_, path);
    const QString selected = list6_->SelectedEntry();
    ToolStateGuard guard;
    if (hooks_.AddRecentViewMenuItem)
        hooks_.AddRecentViewMenuItem(selected);
    if (hooks_.SetToolState)
        hooks_.SetToolState(selected, 1);
}

void DocumentsPart::ShowPreviousDocument()
{
    ShowDocumentStep(PreviousDocumentIndex(*list6_));
}

void DocumentsPart::ShowNextDocument()
{
    ShowDocumentStep(NextDocumentIndex(*list6_));
}

void DocumentsPart::ShowDocumentStep(int index)
{
    if (index < 0)
        return;
    list6_->ListIndex = index;
    if (hooks_.DisplayFile)
        hooks_.DisplayFile(list6_->EntryAt(index));
}

// ---------------------------------------------------------------- loading

int DocumentsPart::BeginLoad()
{
    // What waited for the last document's whole text is dropped with it.
    wholeTextPending_ = false;
    whenWhole_.clear();
    ++pendingLoads_;
    return ++loadSerial_;
}

void DocumentsPart::EndLoad()
{
    --pendingLoads_;
    emit LoadEnded();
}

void DocumentsPart::ShowInBrowser(DocumentShownAs kind, const QString& path)
{
    text1_->hide();
    webBrowser1_->show();
    shownAs_ = kind;
    shownPath_ = path;
    // A PDF file's title is there at once; a page's comes in later.
    if (kind == DocumentShownAs::Pdf)
        emit CaptionTextChanged();
}

void DocumentsPart::ShowInText(const QString& path)
{
    webBrowser1_->hide();
    text1_->show();
    shownAs_ = DocumentShownAs::Text;
    shownPath_ = path;
    shownFolder_.reset();
    emit CaptionTextChanged();
}

QString DocumentsPart::CaptionText() const
{
    QString text;
    if (!text1_->isHidden() && shownAs_ == DocumentShownAs::Text)
        text = shownPath_;
    // The page's title replaces the file's name.
    if (!webBrowser1_->isHidden())
        text = PageTitle();
    return text;
}

QString DocumentsPart::PageTitle() const
{
    // A converter titles its page itself ("Untitled" and the like): the
    // document is named by its file.
    if (shownAs_ == DocumentShownAs::ConvertedPage)
        return QFileInfo(shownPath_).fileName();
    const QString title = webBrowser1_->Title();
    // A page without a title is named after its address by the engine; a
    // server page's copy is our own, so the document's name stands in for
    // the copy's.
    if (shownAs_ == DocumentShownAs::ServerPage) {
        const QUrl copy = webBrowser1_->Address();
        if (!title.isEmpty() && (title == copy.fileName() || title == copy.toString() ||
                                 title == copy.toDisplayString() || title == copy.toLocalFile()))
            return QFileInfo(shownPath_).fileName();
    }
    return title;
}

void DocumentsPart::ReportLoadError(int number, const QString& description, bool textLoad)
{
    if (textLoad && number == ErrorNumber::PathFileAccessError)
        ShowMessage(QStringLiteral("Document currently in use"));
    else
        ShowMessage(ErrorText(number, description));
}

void DocumentsPart::FollowLocalLink(const QUrl& address)
{
    const QString path = QDir::cleanPath(LocalPathOf(address));
    // Pictures and media have caps of their own; only the kind of file
    // matters here.
    switch (CheckLocalFile(path, std::numeric_limits<qint64>::max())) {
    case LocalFileState::Missing:
        ReportLoadError(ErrorNumber::FileNotFound, QStringLiteral("File not found"), false);
        return;
    case LocalFileState::NotRegular:
        return; // a folder, or a device no page may open
    default:
        break;
    }
    if (!hooks_.DisplayFile)
        return;
    linkPath_ = path;
    linkFragment_ = address.fragment(QUrl::FullyEncoded);
    hooks_.DisplayFile(path);
    linkPath_.clear();
    linkFragment_.clear();
}

void DocumentsPart::LoadDocument(const QString& WrkTextPath)
{
    WaitCursor busy;
    const int serial = BeginLoad();
    const QString ext = GetFileExt(WrkTextPath);
    const QString fragment = WrkTextPath == linkPath_ ? linkFragment_ : QString();
    if (ext == QStringLiteral("PDF"))
        LoadPdf(WrkTextPath);
    else if (ext == QStringLiteral("ASP") || ext == QStringLiteral("PHP"))
        LoadServerPage(serial, WrkTextPath, fragment);
    else if (ext == QStringLiteral("DOC") || ext == QStringLiteral("WPS"))
        ConvertToPage(serial, WrkTextPath, ext);
    else
        LoadPage(WrkTextPath, fragment);
}

void DocumentsPart::LoadPage(const QString& path, const QString& fragment)
{
    std::optional<AppError> error = CheckDocumentFile(path);
    // The view reads no file past the document reader's cap.
    if (!error && CheckLocalFile(path) == LocalFileState::TooLarge)
        error = AppError{ErrorNumber::BadFileNameOrNumber,
                         QStringLiteral("The file is too large to show")};
    if (error) {
        ReportLoadError(error->Number, error->Description, false);
        EndLoad();
        return;
    }
    ShowInBrowser(DocumentShownAs::Page, path);
    shownFolder_.reset();
    webBrowser1_->ShowFile(path, fragment);
    EndLoad(); // the view goes on loading by itself
}

void DocumentsPart::LoadPdf(const QString& path)
{
    if (std::optional<AppError> error = CheckDocumentFile(path)) {
        ReportLoadError(error->Number, error->Description, false);
    } else if ((error = webBrowser1_->ShowPdf(path))) {
        ReportLoadError(error->Number, error->Description, false);
    } else {
        ShowInBrowser(DocumentShownAs::Pdf, path);
        shownFolder_.reset();
    }
    EndLoad();
}

void DocumentsPart::LoadServerPage(int serial, const QString& path, const QString& fragment)
{
    OffThread<ReadResult>(
        this,
        [path] {
            DocumentBytes read = ReadDocumentFile(path);
            return ReadResult{std::move(read.Bytes), read.Error};
        },
        [this, serial, path, fragment](const ReadResult& read) {
            if (IsCurrent(serial)) {
                if (read.Error) {
                    ReportLoadError(read.Error->Number, read.Error->Description, false);
                } else {
                    // The engine would offer the file as a download: a
                    // private copy named as a page shows instead.
                    auto folder = std::make_shared<QTemporaryDir>();
                    const QString copy = folder->filePath(QStringLiteral("document.html"));
                    // Its pictures, style sheets and links still lead from
                    // the original, anchors in the page included.
                    const QString original = QFileInfo(path).absoluteFilePath();
                    const QByteArray base =
                        "<base href=\"" + QUrl::fromLocalFile(original).toEncoded() + "\">";
                    if (!folder->isValid() || WriteFileAtomically(copy, base + read.Bytes)) {
                        ReportLoadError(ErrorNumber::PathFileAccessError,
                                        QStringLiteral("Path/File access error"), false);
                    } else {
                        ShowInBrowser(DocumentShownAs::ServerPage, path);
                        webBrowser1_->ShowFile(copy, fragment);
                        shownFolder_ = folder;
                    }
                }
            }
            EndLoad();
        });
}

void DocumentsPart::RunConverter(int serial, const QString& path, const QString& program,
                                 const QStringList& argumentsBeforeFile,
                                 const QStringList& argumentsAfterFile,
                                 std::function<void(const Conversion&)> done)
{
    auto folder = std::make_shared<QTemporaryDir>();
    const QString suffix = QFileInfo(path).suffix();
    const QString folderPath = folder->isValid() ? folder->path() : QString();
    // The document is read and copied on the thread pool; the converter
    // then runs as a process of its own.
    struct Copied
    {
        QByteArray Source;
        std::optional<AppError> Error;
        QString CopyPath;
    };
    OffThread<Copied>(
        this,
        [path, folderPath, suffix] {
            DocumentBytes read = ReadDocumentFile(path);
            if (read.Error)
                return Copied{{}, read.Error, {}};
            QString copy;
            if (!folderPath.isEmpty()) {
                copy = QDir(folderPath).filePath(QStringLiteral("document.") + suffix.toLower());
                if (WriteFileAtomically(copy, read.Bytes))
                    copy.clear();
            }
            return Copied{std::move(read.Bytes), std::nullopt, copy};
        },
        [this, serial, folder, program, argumentsBeforeFile, argumentsAfterFile,
         done](const Copied& copied) {
            Conversion conversion;
            conversion.Folder = folder;
            conversion.Source = copied.Source;
            conversion.ReadError = copied.Error;
            if (!IsCurrent(serial) || copied.Error || copied.CopyPath.isEmpty() ||
                program.isEmpty()) {
                done(conversion);
                return;
            }
            const QStringList arguments =
                argumentsBeforeFile + QStringList{copied.CopyPath} + argumentsAfterFile;
            auto* run =
                new ConverterRun(program, arguments, folder->path(), converterTimeoutMs_, this);
            connect(run, &ConverterRun::Finished, this,
                    [run, conversion, done](const ConverterResult& result) mutable {
                        run->deleteLater();
                        conversion.Ok = result.Ok;
                        conversion.Output = result.Output;
                        done(conversion);
                    });
        });
}

void DocumentsPart::ConvertToPage(int serial, const QString& path, const QString& ext)
{
    const bool word = ext == QStringLiteral("DOC");
    // wvHtml writes its page into its working folder; wps2html prints it.
    const QString program = word ? converters_.WvHtml : converters_.Wps2Html;
    const QStringList after = word ? QStringList{QStringLiteral("document.html")} : QStringList{};
    RunConverter(serial, path, program, {}, after,
                 [this, serial, path, ext, word](const Conversion& conversion) {
                     if (!IsCurrent(serial)) {
                         EndLoad();
                         return;
                     }
                     if (conversion.ReadError) {
                         ReportLoadError(conversion.ReadError->Number,
                                         conversion.ReadError->Description, false);
                         EndLoad();
                         return;
                     }
                     const QString page =
                         QDir(conversion.Folder->path()).filePath(QStringLiteral("document.html"));
                     bool made = conversion.Ok;
                     if (made && !word)
                         made = !conversion.Output.isEmpty() &&
                                !WriteFileAtomically(page, conversion.Output);
                     if (made)
                         made = QFileInfo(page).size() > 0;
                     if (!made) {
                         // The converter is missing, failed or took too long:
                         // the document's text shows instead.
                         EndLoad();
                         ExtractText(BeginLoad(), path, ext);
                         return;
                     }
                     ShowInBrowser(DocumentShownAs::ConvertedPage, path);
                     webBrowser1_->ShowFile(page);
                     // The folder lives as long as its page shows.
                     shownFolder_ = conversion.Folder;
                     EndLoad();
                 });
}

void DocumentsPart::LoadText(const QString& WrkTextPath)
{
    const int serial = BeginLoad();
    const QString ext = GetFileExt(WrkTextPath);
    if (IsOneOf(ext, {"DOC", "WPS", "WRI", "WDB", "PDF"})) // binary: their readable text
        ExtractText(serial, WrkTextPath, ext);
    else
        LoadTextDocument(serial, WrkTextPath, ext == QStringLiteral("RTF"));
}

namespace {

// A long text shows this much of its start at once, the rest once it is
// laid out: far more than a screen holds, little enough to show at once.
constexpr qint64 kFirstScreenBytes = 64 * 1024;
// An RTF file's start also holds its font, colour and style tables.
constexpr qint64 kFirstScreenRtfBytes = 1024 * 1024;
constexpr qsizetype kFirstScreenCharacters = 32 * 1024;
// A long RTF document goes on screen in pieces of this much text after its
// start: each is laid out as it goes in, in a few milliseconds.
constexpr qsizetype kRichPieceCharacters = 8 * 1024;

// The start of a longer text up to its last line end, so that no
// character is cut and the encoding is judged on whole characters.
QByteArray WholeLines(const QByteArray& start)
{
    const qsizetype end = start.lastIndexOf('\n');
    if (end >= 0)
        return start.left(end + 1);
    // One long line: drop a character cut at the end.
    qsizetype size = start.size();
    for (int back = 0; back < 4 && size > 0; ++back) {
        const auto byte = static_cast<unsigned char>(start[size - 1]);
        if (byte < 0x80)
            break;
        --size;
        if (byte >= 0xC0)
            break;
    }
    return start.left(size);
}

// A document built on the thread pool; deleted unless a view took it (a
// newer load won, or the part is gone).
struct PreparedDocument
{
    QTextDocument* Document = nullptr;
    ~PreparedDocument()
    {
        if (Document)
            Document->deleteLater();
    }
};

struct PreparedText
{
    std::shared_ptr<PreparedDocument> Prepared = nullptr;
    std::optional<AppError> Error = std::nullopt;
    bool Whole = true;
    QString Text = {}; // a plain text's first screen, or its rest
    // What follows a long rich document's start, to be appended in turn.
    std::shared_ptr<std::vector<std::unique_ptr<QTextDocument>>> RichRest = nullptr;
};

} // namespace

void DocumentsPart::LoadTextDocument(int serial, const QString& path, bool rich)
{
    // The start of the file is read and laid out on the thread pool and
    // shows at once. The rest is read and decoded there too, then appended
    // a little at a time, so that the interface never waits: a plain
    // text's rest as text; an RTF file's whole document, once built,
    // replaces its start with a longer one, and the rest follows in pieces.
    const double dpi = DocumentTextView::LayoutDotsPerInch();
    OffThread<PreparedText>(
        this,
        [path, rich, dpi] {
            const DocumentStart start =
                ReadDocumentStart(path, rich ? kFirstScreenRtfBytes : kFirstScreenBytes);
            if (start.Error)
                return PreparedText{.Error = start.Error};
            auto prepared = std::make_shared<PreparedDocument>();
            if (rich && LooksLikeRtf(start.Bytes)) {
                prepared->Document = DocumentTextView::PrepareRichText(
                    start.Bytes, dpi, start.Whole ? 0 : kFirstScreenCharacters);
                return PreparedText{.Prepared = prepared, .Whole = start.Whole};
            }
            // An RTF file that is not one shows its text.
            QString text = DecodeText(start.Whole ? start.Bytes : WholeLines(start.Bytes));
            if (text.isNull())
                text = QLatin1String("");
            prepared->Document = DocumentTextView::PreparePlainText(text);
            return PreparedText{.Prepared = prepared, .Whole = start.Whole, .Text = text};
        },
        [this, serial, path, dpi](const PreparedText& first) {
            if (!IsCurrent(serial)) {
                EndLoad();
                return;
            }
            if (first.Error) {
                ReportLoadError(first.Error->Number, first.Error->Description, true);
                EndLoad();
                return;
            }
            const bool plain = !first.Text.isNull();
            ShowInText(path);
            text1_->ShowDocument(std::exchange(first.Prepared->Document, nullptr));
            if (first.Whole) {
                EndLoad();
                return;
            }
            wholeTextPending_ = true;
            emit FirstScreenShown();
            if (!IsCurrent(serial)) { // another load began meanwhile
                EndLoad();
                return;
            }
            const QString shown = first.Text;
            OffThread<PreparedText>(
                this,
                [path, dpi, plain, shown] {
                    const DocumentBytes read = ReadDocumentFile(path);
                    if (read.Error)
                        return PreparedText{.Error = read.Error};
                    if (!plain) {
                        SplitRichDocument split = DocumentTextView::PrepareSplitRichText(
                            read.Bytes, dpi, 2 * kFirstScreenCharacters, kRichPieceCharacters);
                        auto prepared = std::make_shared<PreparedDocument>();
                        prepared->Document = split.Start;
                        return PreparedText{
                            .Prepared = prepared,
                            .RichRest =
                                std::make_shared<std::vector<std::unique_ptr<QTextDocument>>>(
                                    std::move(split.Rest))};
                    }
                    // The rest after what shows; the whole text when the
                    // start reads otherwise now (the file changed, or a
                    // later byte made it another encoding).
                    QString whole = DecodeText(read.Bytes);
                    if (whole.startsWith(shown))
                        return PreparedText{.Whole = false, .Text = whole.mid(shown.size())};
                    return PreparedText{.Text = std::move(whole)};
                },
                [this, serial](const PreparedText& rest) {
                    if (!IsCurrent(serial)) {
                        EndLoad();
                        return;
                    }
                    if (rest.Error) {
                        // A file gone or grown past the cap meanwhile: its
                        // start stays on screen.
                        ReportLoadError(rest.Error->Number, rest.Error->Description, true);
                    } else if (rest.Prepared) {
                        text1_->ShowWholeDocument(std::exchange(rest.Prepared->Document, nullptr));
                        AppendRichRest(serial, rest.RichRest);
                        return;
                    } else {
                        if (rest.Whole) // replaces what shows
                            text1_->ShowDocument(DocumentTextView::PreparePlainText({}));
                        AppendRest(serial, std::make_shared<QString>(rest.Text));
                        return;
                    }
                    WholeTextIn();
                });
        });
}

void DocumentsPart::AppendInTurns(int serial, qsizetype from, qsizetype size,
                                  std::function<qsizetype(qsizetype)> appendFrom)
{
    if (!IsCurrent(serial)) {
        EndLoad();
        return;
    }
    // Appends for a short while, then lets the interface answer.
    constexpr qint64 kTurnNs = 15 * 1000 * 1000;
    QElapsedTimer turn;
    turn.start();
    while (from < size && turn.nsecsElapsed() < kTurnNs)
        from = appendFrom(from);
    if (from < size) {
        QTimer::singleShot(0, this, [this, serial, from, size, appendFrom = std::move(appendFrom)] {
            AppendInTurns(serial, from, size, appendFrom);
        });
        return;
    }
    WholeTextIn();
}

void DocumentsPart::AppendRest(int serial, std::shared_ptr<QString> rest)
{
    AppendInTurns(serial, 0, rest->size(), [this, rest](qsizetype from) {
        constexpr qsizetype kPiece = 64 * 1024;
        const qsizetype size = rest->size();
        qsizetype end = qMin(size, from + kPiece);
        // Never between CR and LF, nor inside a surrogate pair.
        while (end < size &&
               (rest->at(end - 1) == QLatin1Char('\r') || rest->at(end - 1).isHighSurrogate()))
            ++end;
        text1_->AppendPlainText(QStringView(*rest).mid(from, end - from));
        return end;
    });
}

void DocumentsPart::AppendRichRest(int serial, std::shared_ptr<RichPieces> pieces)
{
    // Each piece goes once it is in, so that no turn frees them all.
    AppendInTurns(serial, 0, static_cast<qsizetype>(pieces->size()),
                  [this, pieces](qsizetype from) {
                      auto& piece = pieces->at(static_cast<size_t>(from));
                      text1_->AppendRichPiece(*piece);
                      piece.reset();
                      return from + 1;
                  });
}

void DocumentsPart::WholeTextIn()
{
    wholeTextPending_ = false;
    for (const std::function<void()>& action : std::exchange(whenWhole_, {}))
        action();
    EndLoad();
}

void DocumentsPart::ExtractText(int serial, const QString& path, const QString& ext)
{
    QString program;
    QStringList before;
    if (ext == QStringLiteral("DOC")) {
        program = converters_.Antiword;
        before = {QStringLiteral("-m"), QStringLiteral("UTF-8.txt")};
    } else if (ext == QStringLiteral("WPS") || ext == QStringLiteral("WRI")) {
        program = converters_.Wps2Text;
    }
    RunConverter(serial, path, program, before, {},
                 [this, serial, path, ext](const Conversion& conversion) {
                     if (IsCurrent(serial)) {
                         if (conversion.ReadError) {
                             ReportLoadError(conversion.ReadError->Number,
                                             conversion.ReadError->Description, true);
                         } else {
                             QString text;
                             if (conversion.Ok && !conversion.Output.trimmed().isEmpty())
                                 text = DecodeText(conversion.Output);
                             else if (ext == QStringLiteral("WRI"))
                                 text = WriteFileText(conversion.Source)
                                            .value_or(PrintableText(conversion.Source));
                             else
                                 text = PrintableText(conversion.Source);
                             ShowInText(path);
                             text1_->ShowPlainText(text);
                         }
                     }
                     EndLoad();
                 });
}

// ---------------------------------------------------------------- commands

bool DocumentsPart::CurrentDocumentInBrowser(const QString& path) const
{
    return path == shownPath_ && shownAs_ != DocumentShownAs::Nothing &&
           shownAs_ != DocumentShownAs::Text;
}

void DocumentsPart::SaveCurrentDocument()
{
    const QString path = list6_->SelectedEntry();
    if (path.isEmpty())
        return;
    const bool pageInBrowser = CurrentDocumentInBrowser(path) &&
                               IsBrowserCommandType(GetFileExt(path)) &&
                               shownAs_ != DocumentShownAs::ConvertedPage;
    if (pageInBrowser)
        SaveShownPage(path);
    else if (hooks_.SaveFileAs)
        hooks_.SaveFileAs(path);
}

void DocumentsPart::SaveShownPage(const QString& path)
{
    const QFileInfo info(path);
    SaveFileRequest request;
    request.Title = QStringLiteral("Save Web Page - ") + path;
    request.Folder = info.absolutePath();
    request.FileName = info.fileName();
    request.DefaultSuffix = info.suffix();
    request.Patterns = {QStringLiteral("*.") + info.suffix()};
    const std::optional<QString> chosen = FileDialogs().GetSaveFileName(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QFileInfo target(*chosen);
    if (target.exists() && target.canonicalFilePath() == info.canonicalFilePath())
        return; // the page is its own file already
    // The page as written: the engine's own serialisation would drop the
    // file's character set and doctype.
    const DocumentBytes page = ReadDocumentFile(path);
    if (page.Error) {
        ShowMessage(ErrorText(page.Error->Number, page.Error->Description));
        return;
    }
    if (const std::optional<AppError> error = WriteFileAtomically(*chosen, page.Bytes))
        ShowMessage(ErrorText(error->Number, error->Description));
}

void DocumentsPart::PrintCurrentDocument()
{
    const QString path = list6_->SelectedEntry();
    // While the selected document is still loading, or failed to, the views
    // hold another one: nothing is printed rather than the wrong pages.
    if (path.isEmpty() || path != shownPath_)
        return;
    PrintView(!CurrentDocumentInBrowser(path));
}

void DocumentsPart::PrintView(bool textView)
{
    // The printed pages go to the program's printer with its settings, as
    // every print command of the program does.
    QPrinter* printer = hooks_.Printer ? hooks_.Printer() : nullptr;
    if (!printer) {
        ShowMessage(ErrorText(kPrinterError, QStringLiteral("Printer error")));
        emit PrintEnded(false);
        return;
    }
    if (textView) {
        if (wholeTextPending_) {
            // The whole text is printed, once it is all there.
            whenWhole_.push_back([this] { PrintView(true); });
            return;
        }
        text1_->Print(*printer);
        emit PrintEnded(true);
        return;
    }
    webBrowser1_->Print(*printer, [this](bool ok) {
        if (!ok)
            ShowMessage(ErrorText(kPrinterError, QStringLiteral("Printer error")));
        emit PrintEnded(ok);
    });
}

void DocumentsPart::ShowDocumentProperties()
{
    const QString path = list6_->SelectedEntry();
    if (path.isEmpty())
        return;
    if (CurrentDocumentInBrowser(path) && IsBrowserCommandType(GetFileExt(path))) {
        const QString text = QStringLiteral("Title: ") + PageTitle() +
                             QStringLiteral("\nAddress: ") +
                             QUrl::fromLocalFile(path).toDisplayString() + QStringLiteral("\n\n") +
                             DocumentFileFacts(path);
        ShowMessage(text, QStringLiteral("Properties"));
        return;
    }
    ShowMessage(DocumentPropertiesText(path));
}

void DocumentsPart::CopyDocumentText()
{
    if (text1_->isHidden())
        return;
    if (wholeTextPending_ && text1_->SelectedPlainText().trimmed().isEmpty()) {
        // The whole text is copied, once it is all there.
        whenWhole_.push_back([this] { CopyDocumentText(); });
        return;
    }
    QClipboard* clipboard = QApplication::clipboard();
    const QString whole = text1_->toPlainText();
    if (!whole.trimmed().isEmpty())
        clipboard->setText(whole);
    const QString selection = text1_->SelectedPlainText();
    if (!selection.trimmed().isEmpty())
        clipboard->setText(selection);
}
