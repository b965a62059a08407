#include "components/web/DocumentTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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

QFont DocumentTextFont()
{
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

DocumentTextView::DocumentTextView(QWidget* parent) : QTextEdit(parent)
{
    setDocument(new ClosedTextDocument(this));
    setReadOnly(true);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QTextDocument* DocumentTextView::PreparePlainText(const QString& text)
{
    auto* prepared = new ClosedTextDocument;
    prepared->setDefaultFont(DocumentTextFont());
    prepared->setUndoRedoEnabled(false);
    prepared->setPlainText(text);
    if (QCoreApplication::instance())
        prepared->moveToThread(QCoreApplication::instance()->thread());
    return prepared;
}

QTextDocument* DocumentTextView::PrepareRichText(const QByteArray& rtf, double dotsPerInch,
                                                 qsizetype maxTextCharacters)
{
    auto* prepared = new ClosedTextDocument;
    prepared->setUndoRedoEnabled(false);
    RtfReadOptions options;
    options.DotsPerInch = dotsPerInch;
    options.MaxTextCharacters = maxTextCharacters;
    ReadRtf(rtf, *prepared, options);
    if (QCoreApplication::instance())
        prepared->moveToThread(QCoreApplication::instance()->thread());
    return prepared;
}

double DocumentTextView::LayoutDotsPerInch()
{
    // Text documents lay out for the screen's logical resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

void DocumentTextView::ShowWholeDocument(QTextDocument* whole)
{
    const int top = cursorForPosition(QPoint(0, 0)).position();
    const QTextCursor selection = textCursor();
    const int anchor = selection.anchor();
    const int position = selection.position();
    QTextDocument* old = document();
    whole->setParent(this);
    setDocument(whole);
    if (old && old != whole)
        old->deleteLater();
    const int last = whole->characterCount() - 1;
    QTextCursor cursor(whole);
    cursor.setPosition(qMin(anchor, last));
    cursor.setPosition(qMin(position, last), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    // Lays the document out only as far as the line that was at the top.
    const QTextBlock block = whole->findBlock(qMin(top, last));
    const QRectF rect = whole->documentLayout()->blockBoundingRect(block);
    verticalScrollBar()->setValue(static_cast<int>(rect.top()));
}

void DocumentTextView::ShowDocument(QTextDocument* prepared)
{
    QTextDocument* old = document();
    prepared->setParent(this);
    setDocument(prepared);
    if (old && old != prepared)
        old->deleteLater();
    ClearSelection();
}

void DocumentTextView::ShowPlainText(const QString& text)
{
    document()->setDefaultFont(DocumentTextFont());
    setCurrentFont(DocumentTextFont());
    setPlainText(text);
    ClearSelection();
}

void DocumentTextView::ShowRichText(const QString& html)
{
    document()->setDefaultFont(DocumentTextFont());
    setHtml(html);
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

void DocumentTextView::ClearSelection()
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

void DocumentTextView::Print(QPrinter& printer) const
{
    document()->print(&printer);
}
