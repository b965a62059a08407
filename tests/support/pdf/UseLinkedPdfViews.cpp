// Test programs that show PDF files link the PDF view instead of loading
// its module; this hands the linked view to the documents view before main
// runs.

#include "components/pdf/PdfView.h"

namespace {
const bool useLinkedPdfViews = [] {
    UsePdfViews(&LinkedPdfViews());
    return true;
}();
} // namespace
