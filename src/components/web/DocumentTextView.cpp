#include "components/web/DocumentTextView.h"

#include <QCoreApplication>
#include <QFont>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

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
