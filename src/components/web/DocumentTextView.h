#pragma once

#include <QString>
#include <QTextEdit>

class QPrinter;
class QTextDocument;

// The read-only text view of the Documents tab: plain text in the sans
// font at 8 points, or rich text with the document's own fonts. Rich text
// never reaches outside the view: pictures and other resources a document
// names are not loaded.
class DocumentTextView : public QTextEdit
{
    Q_OBJECT

public:
    explicit DocumentTextView(QWidget* parent = nullptr);

    void ShowPlainText(const QString& text);
    // A plain-text document built ahead, on any thread (a long text takes
    // seconds to build); ShowDocument puts it on screen and owns it.
    static QTextDocument* PreparePlainText(const QString& text);
    // A rich-text (RTF) document read ahead, on any thread, for a device
    // of dotsPerInch; maxTextCharacters > 0 stops it after so much text
    // (the first screen of a long file).
    static QTextDocument* PrepareRichText(const QByteArray& rtf, double dotsPerInch,
                                          qsizetype maxTextCharacters = 0);
    // The pixels per inch a prepared document is laid out for here.
    static double LayoutDotsPerInch();
    void ShowDocument(QTextDocument* document);
    // Replaces the first screen of a document by the whole of it: the same
    // text stays at the top of the view and the selection stays.
    void ShowWholeDocument(QTextDocument* document);
    void ShowRichText(const QString& html);
    // The selected text as plain text; empty without a selection.
    QString SelectedPlainText() const;
    void ClearSelection();
    // Prints the whole text.
    void Print(QPrinter& printer) const;
};
