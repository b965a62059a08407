// The PDF view as a module the program loads with the first PDF file.

#include <QtGlobal>

#include "components/pdf/PdfView.h"

extern "C" Q_DECL_EXPORT PdfViewFactory* LumivexPdfViews()
{
    return &LinkedPdfViews();
}
