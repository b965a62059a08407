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
    void ShowDocument(QTextDocument* document);
    void ShowRichText(const QString& html);
    // The selected text as plain text; empty without a selection.
    QString SelectedPlainText() const;
    void ClearSelection();
    // Prints the whole text.
    void Print(QPrinter& printer) const;
};
