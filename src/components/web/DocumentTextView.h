#pragma once

#include <QStackedWidget>
#include <QString>
#include <QTextCursor>
#include <memory>
#include <vector>

class QPlainTextEdit;
class QPrinter;
class QTextDocument;
class QTextEdit;

// A long rich document read for showing a piece at a time: its start, and
// what follows in pieces of about the size asked for that never cut a
// paragraph or a table.
struct SplitRichDocument
{
    QTextDocument* Start = nullptr;
    std::vector<std::unique_ptr<QTextDocument>> Rest;
};

// The read-only text view of the Documents tab: plain text in the sans
// font at 8 points, or rich text with the document's own fonts. Rich text
// never reaches outside the view: pictures and other resources a document
// names are not loaded. Plain text shows in an editor that lays out only
// the lines on screen, so a text of any length scrolls, and moves to its
// end, at once; rich text in one that lays out its tables and formats.
class DocumentTextView : public QStackedWidget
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
    // Shows a prepared document, plain or rich, and owns it.
    void ShowDocument(QTextDocument* document);
    // Replaces the first screen of a document by the whole of it, or by
    // the start of it that SplitRichText left: the same text stays at the
    // top of the view and the selection stays.
    void ShowWholeDocument(QTextDocument* document);
    // A whole rich document read ahead, on any thread, as PrepareRichText,
    // but split so that it goes on screen a piece at a time: laying out
    // megabytes of rich text at once would hold the interface. Show its
    // Start (at least startCharacters long) with ShowWholeDocument, then
    // give each piece of its Rest in turn to AppendRichPiece.
    static SplitRichDocument PrepareSplitRichText(const QByteArray& rtf, double dotsPerInch,
                                                  qsizetype startCharacters,
                                                  qsizetype pieceCharacters);
    // Adds the next piece split off the rich document on screen at its
    // end; the view and the selection stay where they are.
    void AppendRichPiece(const QTextDocument& piece);
    // Adds text at the end of the plain text on screen; the view and the
    // selection stay where they are.
    void AppendPlainText(QStringView text);
    void ShowRichText(const QString& html);
    // The selected text as plain text; empty without a selection.
    QString SelectedPlainText() const;
    void ClearSelection();
    // Prints the whole text.
    void Print(QPrinter& printer) const;

    // The document on screen and the editing calls of the editor showing it.
    QTextDocument* document() const;
    QString toPlainText() const;
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor& cursor);
    void moveCursor(QTextCursor::MoveOperation operation,
                    QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    void selectAll();
    QWidget* viewport() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool PlainShown() const;
    void GiveInitialFont();
    // Puts document into editor (rich or plain), deleting the one it held.
    template <typename Editor> void SetDocument(Editor* editor, QTextDocument* document);

    QTextEdit* rich_;
    QPlainTextEdit* plain_;
    // The empty text the view starts with gets its font when first shown
    // or written to: laying out even an empty line loads the font, which
    // start-up need not wait for on a tab not shown.
    bool initialFontPending_ = true;
};
