#pragma once

#include <QByteArray>

class QTextDocument;

// Reads a rich-text (RTF) file into a text document as it is written: its
// fonts, sizes, bold, italic, underline, strike-out, raised and lowered
// text, colours, paragraph alignment, indents and spacing, line breaks and
// tables (cell widths from the row definitions; paragraphs outside a table
// stay outside it). Pictures, objects, headers, footers, footnotes and
// hidden text are left out; a field shows its result. Text bytes are read in
// the code page of their font, else of the document. A damaged or cut-off
// file shows what could be read. Uses no widgets and runs on any thread.
struct RtfReadOptions
{
    // Pixels per inch of the device the document is laid out for: indents,
    // spacing and cell widths are given in twips.
    double DotsPerInch = 96.0;
    // Stops once this many characters of text were read (0: no limit), for
    // a first screen of a long file.
    qsizetype MaxTextCharacters = 0;
};

// True when bytes start as a rich-text file does.
bool LooksLikeRtf(const QByteArray& bytes);

// Appends what bytes hold to document, which should be empty.
void ReadRtf(const QByteArray& bytes, QTextDocument& document, const RtfReadOptions& options = {});
