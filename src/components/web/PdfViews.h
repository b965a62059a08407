#pragma once

#include <QString>
#include <memory>

class QPrinter;
class QWidget;

// The PDF view, behind a plain interface. It is a module of its own
// (tolvanex-pdf.so beside the program), loaded when the first PDF file is
// shown: the program starts without Qt's PDF libraries. Nothing here moves
// QObject types across the module's edge.

enum class PdfLoadResult {
    Loaded,
    FileNotFound,
    PasswordProtected,
    Unreadable, // not a PDF file, or one the library cannot read
};

// A PDF document shown page under page, fitted to the view's width.
class PdfEngine
{
public:
    virtual ~PdfEngine() = default;
    virtual QWidget* Widget() = 0;
    // Opens the file at path; a file that fails leaves the document shown.
    virtual PdfLoadResult Load(const QString& path) = 0;
    // The title the document's metadata gives; empty when it gives none.
    virtual QString Title() const = 0;
    virtual int PageCount() const = 0;
    // Renders every page onto printer; false when nothing could be printed.
    virtual bool Print(QPrinter& printer) = 0;
};

class PdfViewFactory
{
public:
    // The view's widget is a child of parent; the engine object owns it.
    virtual std::unique_ptr<PdfEngine> MakePdfView(QWidget* parent) = 0;

protected:
    virtual ~PdfViewFactory() = default;
};

// The PDF views: the module loaded on the first call (from the program's
// folder unless UsePdfViewsModule named another file), or the factory given
// to UsePdfViews. Null when the module cannot be loaded; error then says
// why.
PdfViewFactory* PdfViews(QString* error = nullptr);

// A PDF view linked into this program instead of the module (tests).
void UsePdfViews(PdfViewFactory* factory);
// Loads the module from path (tests run outside the program's folder).
void UsePdfViewsModule(const QString& path);

// The module's file name and the function it exports.
inline constexpr char kPdfViewsModule[] = "tolvanex-pdf.so";
inline constexpr char kPdfViewsEntry[] = "LumivexPdfViews";
