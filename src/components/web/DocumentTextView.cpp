/*
 * Shows read-only text by switching between two editors in a stack, one for plain text and one for
 * rich. Documents are prepared away from the screen, possibly on a worker thread, handed to the
 * interface thread, and then taken over by SetDocument, which parents them to the view and retires
 * the one before. Calls on the selection and the cursor go to whichever editor is current. A long
 * rich text can arrive in stages: a short first screen, then the start of a split document, then
 * its pieces in order.
 */
#include "components/web/DocumentTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>

#include "components/web/RtfReader.h"

namespace {

// Refuses every resource a rich-text document names (pictures, style
// sheets), so a document cannot make the view read other files.
class ClosedTextDocument : public QTextDocument
{
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// A document made on another thread for the view; nothing may be added
// to it on the making thread afterwards.
void HandToInterfaceThread(QTextDocument& document)
{
    // moveToThread works only from the thread the object lives in, so this is the maker's last
    // step. Without an application object the document stays where it is.
    if (QCoreApplication::instance())
        document.moveToThread(QCoreApplication::instance()->thread());
}

// The document has no parent, so the caller owns it. It is still on the making thread, because
// PrepareSplitRichText goes on to cut it.
QTextDocument* ReadRichText(const QByteArray& rtf, double dotsPerInch, qsizetype maxTextCharacters)
{
    auto* read = new ClosedTextDocument;
    // Switched off before the reading, so that no undo steps are stored for the inserted text.
    read->setUndoRedoEnabled(false);
    RtfReadOptions options;
    options.DotsPerInch = dotsPerInch;
    options.MaxTextCharacters = maxTextCharacters;
    ReadRtf(rtf, *read, options);
    return read;
}

QFont DocumentTextFont()
{
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

DocumentTextView::DocumentTextView(QWidget* parent)
    : QStackedWidget(parent), rich_(new QTextEdit(this)), plain_(new QPlainTextEdit(this))
{
    // Put in before the undo switch below, which acts on the document the editor holds at that
    // moment.
    rich_->setDocument(new ClosedTextDocument(this));
    rich_->setAcceptRichText(false);
    rich_->setUndoRedoEnabled(false);
    plain_->setUndoRedoEnabled(false);
    for (QAbstractScrollArea* editor :
         {static_cast<QAbstractScrollArea*>(rich_), static_cast<QAbstractScrollArea*>(plain_)}) {
        editor->setFrameShape(QFrame::NoFrame);
        addWidget(editor);
    }
    rich_->setReadOnly(true);
    plain_->setReadOnly(true);
    const auto selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    // Set after setReadOnly, which puts interaction flags of its own in place.
    rich_->setTextInteractionFlags(selectable);
    plain_->setTextInteractionFlags(selectable);
    setCurrentWidget(plain_);
    setFocusProxy(plain_);
}

// The result has no parent and belongs to the caller until ShowDocument takes it. Its layout class
// is also the mark by which ShowDocument picks the plain editor.
QTextDocument* DocumentTextView::PreparePlainText(const QString& text)
{
    auto* prepared = new QTextDocument;
    // Lays out only what is on screen, whatever the length of the text.
    prepared->setDocumentLayout(new QPlainTextDocumentLayout(prepared));
    prepared->setDefaultFont(DocumentTextFont());
    prepared->setUndoRedoEnabled(false);
    prepared->setPlainText(text);
    HandToInterfaceThread(*prepared);
    return prepared;
}

QTextDocument* DocumentTextView::PrepareRichText(const QByteArray& rtf, double dotsPerInch,
                                                 qsizetype maxTextCharacters)
{
    QTextDocument* prepared = ReadRichText(rtf, dotsPerInch, maxTextCharacters);
    HandToInterfaceThread(*prepared);
    return prepared;
}

double DocumentTextView::LayoutDotsPerInch()
{
    // Text documents lay out for the screen's logical resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

// The stack's current widget is the record of which editor is in use; the forwarding methods below
// ask here instead of keeping a flag.
bool DocumentTextView::PlainShown() const
{
    return currentWidget() == plain_;
}

template <typename Editor>
void DocumentTextView::SetDocument(Editor* editor, QTextDocument* document)
{
    // The editor deletes a document of its own itself.
    const QPointer<QTextDocument> old = editor->document();
    // A parent and its child must live on the same thread, which is why a prepared document is
    // moved to the interface thread before it gets here.
    document->setParent(this);
    editor->setDocument(document);
    // A document put here comes with its font.
    if (static_cast<QWidget*>(editor) == plain_)
        initialFontPending_ = false;
    // old is null by now if the editor deleted it. A document parented to this view is deleted
    // here, unless the same one is being shown again.
    if (old && old != document && old->parent() == this)
        old->deleteLater();
    setCurrentWidget(editor);
    setFocusProxy(editor);
}

void DocumentTextView::ShowDocument(QTextDocument* prepared)
{
    if (qobject_cast<QPlainTextDocumentLayout*>(prepared->documentLayout()))
        SetDocument(plain_, prepared);
    else
        SetDocument(rich_, prepared);
    ClearSelection();
}

void DocumentTextView::ShowWholeDocument(QTextDocument* whole)
{
    const bool plain = qobject_cast<QPlainTextDocumentLayout*>(whole->documentLayout());
    // The selection and the scroll positions are read before SetDocument runs, since afterwards
    // the editors answer for the new document.
    const QTextCursor selection = textCursor();
    const int anchor = selection.anchor();
    const int position = selection.position();
    // The plain editor scrolls by lines, the rich one by pixels.
    const int topLine = plain_->verticalScrollBar()->value();
    const int top = rich_->cursorForPosition(QPoint(0, 0)).position();
    if (plain)
        SetDocument(plain_, whole);
    else
        SetDocument(rich_, whole);
    // characterCount includes the final paragraph separator, so last is the highest position a
    // cursor may take, and a shorter document pulls the selection in to it. Setting the anchor
    // first and the position second keeps the direction of the selection.
    const int last = whole->characterCount() - 1;
    QTextCursor cursor(whole);
    cursor.setPosition(qMin(anchor, last));
    cursor.setPosition(qMin(position, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // Scrolling comes after setTextCursor, which itself scrolls to bring the cursor into view.
    if (plain) {
        plain_->verticalScrollBar()->setValue(topLine);
        return;
    }
    // Lays the document out only as far as the line that was at the top.
    const QTextBlock block = whole->findBlock(qMin(top, last));
    const QRectF rect = whole->documentLayout()->blockBoundingRect(block);
    rich_->verticalScrollBar()->setValue(static_cast<int>(rect.top()));
}

// Example with a start of 1000, pieces of 500 and paragraphs ending at 600, 1200, 1500, 1900 and
// 2000: the start ends at 1200, the first piece runs from 1200 to 1900 because 1500 is only 300
// further on, and the remainder from 1900 to 2000 is the last piece.
SplitRichDocument DocumentTextView::PrepareSplitRichText(const QByteArray& rtf, double dotsPerInch,
                                                         qsizetype startCharacters,
                                                         qsizetype pieceCharacters)
{
    QTextDocument* whole = ReadRichText(rtf, dotsPerInch, 0);
    // A cut may go only at the end of a paragraph outside every table,
    // before its paragraph separator. Each piece is a small document of its
    // own, so that putting it in reads no more than itself.
    const auto slice = [whole](int from, int to) {
        QTextCursor cursor(whole);
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        auto piece = std::make_unique<QTextDocument>();
        piece->setUndoRedoEnabled(false);
        QTextCursor(piece.get()).insertFragment(cursor.selection());
        HandToInterfaceThread(*piece);
        return piece;
    };
    std::vector<std::unique_ptr<QTextDocument>> pieces;
    int startEnd = -1;
    int pieceStart = -1;
    for (auto item = whole->rootFrame()->begin(); !item.atEnd(); ++item) {
        const QTextBlock block = item.currentBlock();
        if (!block.isValid())
            continue; // a table: the paragraph after it ends it
        // The position of the paragraph's separator: a block at 50 with length 10 ends at 59.
        const int end = block.position() + block.length() - 1;
        if (startEnd < 0) {
            if (end >= startCharacters)
                startEnd = pieceStart = end;
        } else if (end - pieceStart >= pieceCharacters) {
            pieces.push_back(slice(pieceStart, end));
            pieceStart = end;
        }
    }
    const int last = whole->characterCount() - 1;
    // The pieces are copied out before the start is cut down, since slice reads from the whole
    // document. When no paragraph end but the last reaches startCharacters, the document stays
    // whole and Rest is empty.
    if (startEnd >= 0 && startEnd < last) {
        if (pieceStart < last)
            pieces.push_back(slice(pieceStart, last));
        QTextCursor rest(whole);
        rest.setPosition(startEnd);
        rest.setPosition(last, QTextCursor::KeepAnchor);
        rest.removeSelectedText();
    }
    HandToInterfaceThread(*whole);
    return {whole, std::move(pieces)};
}

// A cursor of its own does the insertion, not the editor's. The piece begins with the separator
// that the cut left to it, so its text starts a new paragraph.
void DocumentTextView::AppendRichPiece(const QTextDocument& piece)
{
    QTextCursor end(rich_->document());
    end.movePosition(QTextCursor::End);
    end.insertFragment(QTextDocumentFragment(&piece));
}

void DocumentTextView::ShowPlainText(const QString& text)
{
    ShowDocument(PreparePlainText(text));
}

// Runs once, from showEvent or AppendPlainText, whichever comes first. SetDocument clears the flag
// too, so a prepared document keeps the font it came with.
void DocumentTextView::GiveInitialFont()
{
    if (!initialFontPending_)
        return;
    initialFontPending_ = false;
    plain_->document()->setDefaultFont(DocumentTextFont());
}

void DocumentTextView::showEvent(QShowEvent* event)
{
    GiveInitialFont();
    QStackedWidget::showEvent(event);
}

void DocumentTextView::AppendPlainText(QStringView text)
{
    GiveInitialFont();
    QTextCursor end(plain_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text.toString());
}

void DocumentTextView::ShowRichText(const QString& html)
{
    // The default font applies to text for which the HTML names no font.
    rich_->document()->setDefaultFont(DocumentTextFont());
    rich_->setHtml(html);
    setCurrentWidget(rich_);
    setFocusProxy(rich_);
    ClearSelection();
}

QString DocumentTextView::SelectedPlainText() const
{
    // The cursor's text marks paragraph ends with U+2029.
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// This also moves the cursor to the start, so a text newly put in by ShowDocument or ShowRichText
// is seen from its top.
void DocumentTextView::ClearSelection()
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

void DocumentTextView::Print(QPrinter& printer) const
{
    // Printing lays out a copy of the document for the page.
    document()->print(&printer);
}

QTextDocument* DocumentTextView::document() const
{
    return PlainShown() ? plain_->document() : rich_->document();
}

QString DocumentTextView::toPlainText() const
{
    return PlainShown() ? plain_->toPlainText() : rich_->toPlainText();
}

QTextCursor DocumentTextView::textCursor() const
{
    return PlainShown() ? plain_->textCursor() : rich_->textCursor();
}

// The cursor must belong to the document on screen, such as one from textCursor() or one made on
// document().
void DocumentTextView::setTextCursor(const QTextCursor& cursor)
{
    if (PlainShown())
        plain_->setTextCursor(cursor);
    else
        rich_->setTextCursor(cursor);
}

void DocumentTextView::moveCursor(QTextCursor::MoveOperation operation, QTextCursor::MoveMode mode)
{
    if (PlainShown())
        plain_->moveCursor(operation, mode);
    else
        rich_->moveCursor(operation, mode);
}

void DocumentTextView::selectAll()
{
    if (PlainShown())
        plain_->selectAll();
    else
        rich_->selectAll();
}

// The answer changes when another kind of text is shown, so a caller should ask again after a
// switch of editors.
QWidget* DocumentTextView::viewport() const
{
    return PlainShown() ? plain_->viewport() : rich_->viewport();
}
