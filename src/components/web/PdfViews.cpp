#include "components/web/PdfViews.h"

#include "components/web/ProgramModules.h"

namespace {

// Made on first use: a test's linked view is handed over before main.
ModuleFactory<PdfViewFactory>& PdfModule()
{
    static ModuleFactory<PdfViewFactory> module(
        kPdfViewsModule, kPdfViewsEntry, QStringLiteral("The PDF view could not be loaded: "));
    return module;
}

} // namespace

void UsePdfViews(PdfViewFactory* factory)
{
    PdfModule().UseLinked(factory);
}

void UsePdfViewsModule(const QString& path)
{
    PdfModule().UsePath(path);
}

PdfViewFactory* PdfViews(QString* error)
{
    return PdfModule().Get(error);
}
