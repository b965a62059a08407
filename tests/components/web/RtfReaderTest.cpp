/*
 * Feeds RTF source to ReadRtf and checks the QTextDocument it fills: text, tables, fonts, indents,
 * and in one test the drawn pixels. Besides a normal letter it covers code pages, damaged and cut
 * input, extreme numbers, deep nesting and huge tables. RTF gives lengths in twips, 1440 to the
 * inch, while the document holds them in pixels, here at 96 to the inch, so an expected length is
 * twips / 15.
 */
#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

#include "components/web/RtfReader.h"

namespace {

// A letter as a word processor writes it: a greeting, a bordered table of
// two rows, then two paragraphs after the table in other fonts, the first
// with a first-line indent.
const QByteArray kLetter = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
                           "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                           "{\\f1\\fmodern\\fcharset0 Courier New;}"
                           "{\\f2\\fswiss\\fcharset0{\\*\\panose 020b0604020202020204}Arial;}}\n"
                           "{\\colortbl;\\red0\\green0\\blue255;}\n"
                           "{\\*\\generator Writer 1.0;}{\\info{\\title Hidden title}}\n"
                           "\\pard\\plain\\f0\\fs24 Dear Sir,\\par\n"
                           "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\cellx2880\\cellx5760\n"
                           "\\pard\\intbl\\f2 Item\\cell Price\\cell\\row\n"
                           "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\cellx2880\\cellx5760\n"
                           "\\pard\\intbl Apples\\cell 3\\cell\\row\n"
                           "\\pard\\plain\\fi720\\f0\\fs24 First paragraph after the table.\\par\n"
                           "\\pard\\plain\\qc\\f1\\fs20\\cf1 Second paragraph.\\par\n"
                           "}";

// The cursor stands at the end of the first match, and charFormat tells the format of the
// character before it, so the answer is that of the match's last character. When the text is
// missing the test fails but runs on with a default format.
QTextCharFormat FormatOf(QTextDocument& document, const QString& text)
{
    const QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    return found.charFormat();
}

// childFrames holds only the frames directly under the root, so a table inside another table's
// cell would not be listed.
QList<QTextTable*> Tables(QTextDocument& document)
{
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.append(table);
    return tables;
}

} // namespace

TEST(RtfReader, DrawsALettersTableFontsAndIndentsAsWritten)
{
    QTextDocument document;
    ReadRtf(kLetter, document);

    // One table of two rows and two columns holding only its cells.
    const QList<QTextTable*> tables = Tables(document);
    ASSERT_EQ(tables.size(), 1);
    QTextTable* table = tables.first();
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    // Selects from the first to the last position inside the cell, so the text of its neighbours
    // stays out.
    auto cellText = [table](int row, int column) {
        QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
        cursor.setPosition(table->cellAt(row, column).lastCursorPosition().position(),
                           QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    EXPECT_EQ(cellText(0, 0), "Item");
    EXPECT_EQ(cellText(0, 1), "Price");
    EXPECT_EQ(cellText(1, 0), "Apples");
    EXPECT_EQ(cellText(1, 1), "3");
    EXPECT_GT(table->format().border(), 0);
    // Cell widths from the row definition: 2880 twips are two inches.
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // 2880 / 15 = 192. The \cellx numbers are right edges, not widths: the second column runs from
    // 2880 to 5760 and is as wide as the first.
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 192.0);

    // The paragraphs after the table stand below it, outside it.
    for (const QString& text : {QString("First paragraph"), QString("Second paragraph")}) {
        const QTextCursor found = document.find(text);
        ASSERT_FALSE(found.isNull());
        EXPECT_EQ(found.currentTable(), nullptr) << text.toStdString();
        // lastPosition is the last place inside the table, so anything greater lies after it.
        EXPECT_GT(found.position(), table->lastPosition());
    }
    EXPECT_EQ(document.find("Dear Sir").currentTable(), nullptr);

    // Each run in its own font and size; the font's kind picks a face.
    EXPECT_EQ(FormatOf(document, "Dear Sir").fontFamilies().toStringList(),
              QStringList{"Times New Roman"});
    EXPECT_EQ(FormatOf(document, "Item").fontFamilies().toStringList(), QStringList{"Arial"});
    const QTextCharFormat first = FormatOf(document, "First paragraph");
    const QTextCharFormat second = FormatOf(document, "Second paragraph");
    EXPECT_EQ(first.fontFamilies().toStringList(), QStringList{"Times New Roman"});
    EXPECT_EQ(second.fontFamilies().toStringList(), QStringList{"Courier New"});
    // \fs counts half points: \fs24 is 12 points and \fs20 is 10.
    EXPECT_DOUBLE_EQ(first.fontPointSize(), 12.0);
    EXPECT_DOUBLE_EQ(second.fontPointSize(), 10.0);
    // \cf1 is the blue entry, because the lone semicolon that opens the colour table takes index
    // 0.
    EXPECT_EQ(second.foreground().color(), QColor(0, 0, 255));
    // QFontInfo tells of the face the system really picked, so this holds for a substitute too
    // when the named font is not installed.
    EXPECT_TRUE(QFontInfo(second.font()).fixedPitch());
    EXPECT_FALSE(QFontInfo(first.font()).fixedPitch());

    // 720 twips of first-line indent are half an inch; \qc centres.
    const QTextBlock firstBlock = document.find("First paragraph").block();
    // 720 / 15 = 48.
    EXPECT_DOUBLE_EQ(firstBlock.blockFormat().textIndent(), 48.0);
    const QTextBlock secondBlock = document.find("Second paragraph").block();
    // \pard sets the paragraph's format back, so the first paragraph's indent must not carry over.
    EXPECT_DOUBLE_EQ(secondBlock.blockFormat().textIndent(), 0.0);
    EXPECT_EQ(secondBlock.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // What the header tables and the document information hold never shows.
    EXPECT_FALSE(document.toPlainText().contains("Hidden title"));
    EXPECT_FALSE(document.toPlainText().contains("Writer"));
    // These are the first digits of the \panose group, which sits inside the font table ahead of a
    // font's name.
    EXPECT_FALSE(document.toPlainText().contains("020b"));
}

TEST(RtfReader, DrawsTheIndentAndTheTableWhereTheyAre)
{
    // Drawn, the indented line starts right of the unindented one and the
    // table's border shows between the greeting and the paragraphs.
    QTextDocument document;
    ReadRtf(kLetter, document);
    document.setTextWidth(600);
    // The cast cuts off the fraction of the height, and the added row keeps the last line inside
    // the image.
    QImage image(600, static_cast<int>(document.size().height()) + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before any pixel is read.
        QPainter painter(&image);
        document.drawContents(&painter);
    }
    // Goes column by column from the left, so the x returned is the leftmost dark pixel between
    // the two rows. Only greys below 128 count, which leaves out the faint edges of smoothed
    // letters; -1 means that the band is blank.
    auto firstInk = [&image](int top, int bottom) {
        for (int x = 0; x < image.width(); ++x)
            for (int y = top; y < bottom; ++y)
                if (qGray(image.pixel(x, y)) < 128)
                    return x;
        return -1;
    };
    // The document is drawn at the origin and unscaled, so the layout's coordinates are the
    // image's pixel rows.
    auto rowsOf = [&document](const QString& text) {
        const QRectF rect =
            document.documentLayout()->blockBoundingRect(document.find(text).block());
        return std::pair(static_cast<int>(rect.top()), static_cast<int>(rect.bottom()));
    };
    const auto [greetingTop, greetingBottom] = rowsOf("Dear Sir");
    const auto [indentTop, indentBottom] = rowsOf("First paragraph");
    const int greetingX = firstInk(greetingTop, greetingBottom);
    const int indentX = firstInk(indentTop, indentBottom);
    ASSERT_GE(greetingX, 0);
    // The indent is 48 pixels. Asking for 40 allows for the different blank space to the left of
    // the letters D and F.
    EXPECT_GE(indentX - greetingX, 40);
    EXPECT_GT(indentTop, greetingBottom + 20); // the table lies between them
}

TEST(RtfReader, ReadsTextInItsCodePageAndLeavesOutWhatIsNotText)
{
    struct Case
    {
        const char* body;
        const char* expected; // UTF-8
    };
    const Case cases[] = {
        {"caf\\'e9 \\'80", "café €"},
        {"\\uc1\\u8364?\\u-3937? and \\uc0\\u233 x", "€\xef\x82\x9f and éx"},
        {"{\\f1 \\'c4\\'e0}", "Да"}, // the font's character set, not the document's
        {"\\ldblquote q\\rdblquote\\~\\emdash\\tab", "“q”\xc2\xa0—\t"},
        {"a{\\v hidden}b{\\*\\unknown x}c{\\pict\\pngblip 89504e47}d", "abcd"},
        {"{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}}", "shown"},
        {"a\\bin2 }{b", "ab"},
        {"one\\line two\\par three", "one\xe2\x80\xa8two\xe2\x80\xa9three"},
        {"\\{braces\\} \\\\", "{braces} \\"},
    };
    for (const Case& c : cases) {
        // Each body goes into the same header: code page 1252 for the document, and a font f1 with
        // the Russian character set 204, which a body can switch to.
        const QByteArray rtf = QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 "
                                          "Arial;}{\\f1\\fcharset204 Arial Cyr;}}") +
                               c.body + "}";
        QTextDocument document;
        ReadRtf(rtf, document);
        // Raw: the non-breaking space, line and paragraph ends as read.
        EXPECT_EQ(document.toRawText(), QString::fromUtf8(c.expected)) << c.body;
    }
}

TEST(RtfReader, ShowsWhatADamagedOrCutFileHolds)
{
    const struct
    {
        QByteArray rtf;
        const char* expected;
    } cases[] = {
        // Cut inside a table row and inside a group.
        {"{\\rtf1 before\\par\\trowd\\cellx1000\\pard\\intbl cell one\\cell cell two", "cell one"},
        {"{\\rtf1 {\\b open group", "open group"},
        {"{\\rtf1 stray}} braces}", "stray"},
        {"{\\rtf1 \\'zz bad hex\\u", "bad hex"},
    };
    for (const auto& c : cases) {
        QTextDocument document;
        ReadRtf(c.rtf, document);
        // Looks for the text inside the result and does not compare the whole, so what the reader
        // makes of the damaged part itself is left open.
        EXPECT_TRUE(document.toPlainText().contains(c.expected))
            << c.rtf.constData() << " -> " << document.toPlainText().toStdString();
    }

    // The first screen of a long file stops early.
    QByteArray longFile = "{\\rtf1 ";
    for (int i = 0; i < 10000; ++i)
        longFile += "Paragraph " + QByteArray::number(i) + "\\par\n";
    longFile += "}";
    QTextDocument start;
    ReadRtf(longFile, start, RtfReadOptions{96.0, 1000});
    EXPECT_TRUE(start.toPlainText().startsWith("Paragraph 0\nParagraph 1\n"));
    // The whole text is about 149000 characters. The bound lies somewhat above the limit of 1000,
    // so the reader need not stop at the exact character.
    EXPECT_LT(start.characterCount(), 1200);
    QTextDocument whole;
    ReadRtf(longFile, whole);
    EXPECT_TRUE(whole.toPlainText().contains("Paragraph 9999"));
}

TEST(RtfReader, ExtremeTwipsValuesAreClampedAsRead)
{
    // The smallest whole number as exact line spacing, and cell edges from
    // the smallest to the largest: no value may wrap round into a negative
    // height or width.
    QTextDocument document;
    // A negative \sl asks for exact spacing of that size, but 2147483648 does not fit into a
    // 32-bit int, so turning the sign round without a clamp would overflow.
    ReadRtf("{\\rtf1 \\pard\\sl-2147483648 Spaced\\par"
            "\\trowd\\cellx-2147483648\\cellx2147483647\\pard\\intbl A\\cell B\\cell\\row}",
            document);
    const QTextBlockFormat spaced = document.find(QStringLiteral("Spaced")).blockFormat();
    EXPECT_EQ(spaced.lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_GT(spaced.lineHeight(), 0);
    // 22 inches at 96 pixels, 2112 in all, is the most a line height may come to.
    EXPECT_LE(spaced.lineHeight(), 96 * 22);

    const QList<QTextTable*> tables = Tables(document);
    ASSERT_EQ(tables.size(), 1);
    const QList<QTextLength> widths = tables[0]->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // The first edge lies as far left as an edge can, so its column has no width, and must not get
    // a negative one.
    EXPECT_EQ(widths[0].rawValue(), 0);
    EXPECT_GT(widths[1].rawValue(), 0);
    // This width is the gap between two clamped edges, which may lie at opposite ends, so it may
    // be twice the single bound: 4224 pixels.
    EXPECT_LE(widths[1].rawValue(), 2 * 96 * 22);
}

TEST(RtfReader, GroupsNestedBeyondTheLimitStillReadAndCloseInPlace)
{
    QByteArray rtf = "{\\rtf1 {\\b Bold ";
    // The 5000 opening braces are matched by as many closing ones. A reader that stops storing
    // groups at some depth must still count them, or the closing braces would end the bold group
    // too early.
    rtf += QByteArray(5000, '{') + "{\\i deep}" + QByteArray(5000, '}');
    rtf += " still bold} plain}";
    QTextDocument document;
    ReadRtf(rtf, document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Bold deep still bold plain"));
    EXPECT_TRUE(FormatOf(document, "deep").fontItalic());
    EXPECT_EQ(FormatOf(document, "still bold").fontWeight(), QFont::Bold);
    // Normal weight returns only if exactly the brace after "still bold" closed the bold group.
    EXPECT_EQ(FormatOf(document, "plain").fontWeight(), QFont::Normal);
}

TEST(RtfReader, HugeTablesGoInAsPartsOfBoundedRowsAndColumns)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        int cells;
        QString last; // the text of the last cell
    };
    // Many two-cell rows; and one row of cells that never ends with \row,
    // with more cell edges than any row holds.
    QByteArray rows;
    // 1000 rows of two cells give the 2000 cells expected, the last being r999b.
    for (int row = 0; row < 1000; ++row)
        rows += "\\trowd\\cellx1000\\cellx2000\\pard\\intbl r" + QByteArray::number(row) +
                "a\\cell r" + QByteArray::number(row) + "b\\cell\\row\n";
    QByteArray oneRow = "\\trowd";
    // Edges run from 0 to 49990 in steps of 10, one for each of the 5000 cells.
    for (int cell = 0; cell < 5000; ++cell)
        oneRow += "\\cellx" + QByteArray::number(cell * 10);
    oneRow += "\\pard\\intbl ";
    for (int cell = 0; cell < 5000; ++cell)
        oneRow += "c" + QByteArray::number(cell) + "\\cell ";
    const Case cases[] = {{"rows", rows, 2000, QStringLiteral("r999b")},
                          {"one row", oneRow, 5000, QStringLiteral("c4999")}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        ReadRtf("{\\rtf1 " + c.body + "\\pard After\\par}", document);
        int cells = 0;
        QStringList texts;
        for (QTextTable* table : Tables(document)) {
            // With these bounds 1000 rows need at least 16 tables, as 15 hold only 960. One table
            // has at most 64 * 63 = 4032 cells, so the 5000 cells of the single row need at least
            // two.
            EXPECT_LE(table->rows(), 64);
            EXPECT_LE(table->columns(), 63);
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    QTextCursor cursor = cell.firstCursorPosition();
                    cursor.setPosition(cell.lastCursorPosition().position(),
                                       QTextCursor::KeepAnchor);
                    // A table is a full grid, so a part with too few cells to fill its last row
                    // has empty ones there; only cells with text are counted.
                    if (!cursor.selectedText().isEmpty()) {
                        texts.append(cursor.selectedText());
                        ++cells;
                    }
                }
        }
        // Every cell is there, in the order written, and the text after it.
        EXPECT_EQ(cells, c.cells);
        // Stops the test before last() is called on an empty list.
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.last(), c.last);
        // The \par that closes the text must not leave an empty paragraph behind, or the text
        // would end in a newline.
        EXPECT_TRUE(document.toPlainText().endsWith(QStringLiteral("After")));
    }
}
