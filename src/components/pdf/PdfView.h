#pragma once

#include "components/web/PdfViews.h"

class QPdfDocument;

// Qt PDF's side of PdfViews.h: a PDF view over Qt's PDF library.

// The factory of these views. The module hands it out; a program that
// links the library gives it to UsePdfViews.
PdfViewFactory& LinkedPdfViews();

// Renders every page of a PDF document onto printer; false when nothing
// could be printed.
bool PrintPdfDocument(QPdfDocument& document, QPrinter& printer);
