#pragma once

#include <QByteArray>
#include <QStackedWidget>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "shared/AppError.h"

class DocumentEngine;
class PdfEngine;
class QPrinter;

// The browser view for documents from disk: a web view in the document
// profile, or a PDF view in its place for PDF files, which needs neither
// scripts nor plug-ins. Each view and its module start on first use; when
// the web engine cannot be loaded, a text saying why shows in its place.
class DocumentBrowserView : public QStackedWidget
{
    Q_OBJECT

public:
    explicit DocumentBrowserView(QWidget* parent = nullptr);
    ~DocumentBrowserView() override;

    // Shows the file at path, at the anchor fragment names when it names
    // one. The page reads its pictures, style sheets and frames from any
    // readable regular file (DocumentRequestRules). Loading goes on after
    // this returns.
    void ShowFile(const QString& path, const QString& fragment = {});
    // Shows a PDF file; the error when it cannot be opened, or when the PDF
    // view cannot be loaded (its description says why). The PDF view and
    // its module start with the first file.
    std::optional<AppError> ShowPdf(const QString& path);

    bool ShowsPdf() const;
    // Empty while a page is on its way: until its title comes in or its
    // load ends, the title the engine holds is the page before's.
    QString Title() const;
    QUrl Address() const;

    // The page's HTML as the engine holds it, handed to done.
    void PageHtml(std::function<void(const QString&)> done);
    // Prints what the view shows; done(true) once the pages went out.
    void Print(QPrinter& printer, std::function<void(bool)> done);

    // The engine's web view (or the text saying why there is none),
    // created on first use.
    QWidget* WebView();
    bool HasWebView() const { return webView_ != nullptr; }
    // The pages of the PDF document held; 0 before the first one.
    int PdfPageCount() const;

signals:
    void LoadFinished(bool ok);
    // The user followed a link in the page to a file on this machine
    // (address may name an anchor); the view still shows its page.
    void LocalLinkFollowed(const QUrl& address);
    // Title() may give another text: the page's title came in, or a PDF
    // file shows.
    void TitleChanged();

private:
    std::unique_ptr<DocumentEngine> engine_;
    QWidget* webView_ = nullptr;
    std::unique_ptr<PdfEngine> pdf_;
    QString pdfPath_;
    bool titlePending_ = false;
};
