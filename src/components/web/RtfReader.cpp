/*
 * Turns RTF bytes into paragraphs and tables of a QTextDocument in one forward pass. Read splits
 * the input into braces, control words and text bytes; Control changes the state that braces save
 * and restore, while text bytes wait until FlushBytes decodes them. AddText gathers the text into
 * runs, EndParagraph sends a finished paragraph to the document or to the open cell, and EndCell
 * and EndRow build the rows that CloseTable inserts as one table. Waiting bytes must be flushed
 * before the state changes, and waiting rows before a later paragraph goes in.
 */
#include "components/web/RtfReader.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableFormat>
#include <memory>
#include <utility>

namespace {

// Limits against hostile files. Deeper groups are read in the state of the
// deepest one kept (a file of nothing but braces would otherwise take a
// state per byte); twips values beyond a page of 22 inches are clamped as
// read, so no arithmetic on them overflows; a row takes at most as many
// cells as a word processor's row holds, and its further cells start a new
// row; a long table goes in as parts of so many rows with a line of no
// height between them, so it can go on screen a piece at a time.
constexpr int kMaxGroupDepth = 256;
constexpr int kMaxTwips = 22 * 1440;
constexpr int kMaxRowCells = 63;
constexpr int kTablePartRows = 64;

// The limit is 22 * 1440 = 31680 either way, so 40000 reads as 31680 and -40000 as -31680.
int Twips(int value)
{
    return qBound(-kMaxTwips, value, kMaxTwips);
}

// The code page a font's character set stands for.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0; // the document's own
    }
}

// Gives the name by which QStringDecoder looks a code page up; 1251 takes the default branch and
// becomes "windows-1251". DecoderFor deals with a name the decoder does not know.
QByteArray CodePageName(int codePage)
{
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "EUC-KR";
    case 950:
        return "Big5";
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

// One font of the font table. CodePage 0 leaves its text to the document's own code page.
struct FontEntry
{
    QString Family;
    QFont::StyleHint Hint = QFont::AnyStyle;
    int CodePage = 0;
};

// Character formatting as a group carries it. HalfPoints 24 is 12 points; Foreground and
// Background are indexes into the colour table, not colours. AddText compares whole values to see
// where a run ends, and the defaulted comparison takes in a newly added field by itself.
struct CharState
{
    int Font = -1; // -1: the document's default font
    int HalfPoints = 24;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    bool Hidden = false;
    int Raise = 0; // 1 raised, -1 lowered
    int Foreground = 0;
    int Background = 0;
    bool operator==(const CharState&) const = default;
};

struct ParaState
{
    Qt::Alignment Align = Qt::AlignLeft;
    int FirstIndent = 0; // twips, also negative
    int LeftIndent = 0;
    int RightIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    int LineSpacing = 0; // twips; negative: exactly, positive: at least
    bool LineMultiple = false;
    bool InTable = false;
};

// Where the content of the current group goes. Text is the body, the two tables fill fonts_ and
// colors_, and Skip drops what it is given.
enum class Destination { Text, FontTable, ColorTable, Skip };

struct GroupState
{
    CharState Char;
    ParaState Para;
    Destination Dest = Destination::Text;
    int UnicodeSkip = 1;
};

struct Run
{
    QString Text;
    QTextCharFormat Format;
};

struct Paragraph
{
    QTextBlockFormat Format;
    QTextCharFormat EndFormat; // for an empty paragraph's height
    QList<Run> Runs;
};

using Cell = QList<Paragraph>;
using Row = QList<Cell>;

// Names the groups whose content is not body text. fldinst is listed and fldrslt is not, so a
// field shows its result and not its instruction. A group that opens with an unknown word and no
// \* keeps its text in the document.
bool IsSkippedDestination(const QByteArray& word)
{
    static const QByteArray skipped[] = {"stylesheet",
                                         "info",
                                         "pict",
                                         "header",
                                         "headerl",
                                         "headerr",
                                         "headerf",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "footnote",
                                         "fldinst",
                                         "object",
                                         "listtable",
                                         "listoverridetable",
                                         "revtbl",
                                         "rsidtbl",
                                         "xmlnstbl",
                                         "filetbl",
                                         "pn",
                                         "themedata",
                                         "colorschememapping",
                                         "datastore",
                                         "latentstyles",
                                         "generator",
                                         "nonshppict",
                                         "annotation",
                                         "atnauthor",
                                         "private",
                                         "userprops",
                                         "docvar",
                                         "template",
                                         "ftnsep",
                                         "ftnsepc",
                                         "aftnsep",
                                         "aftnsepc",
                                         "ftncn",
                                         "aftncn",
                                         "xe",
                                         "tc",
                                         "txe",
                                         "rxe",
                                         "bkmkstart",
                                         "bkmkend",
                                         "mmathPr"};
    for (const QByteArray& name : skipped)
        if (word == name)
            return true;
    return false;
}

// Serves one reading: the group stack, the tables and the counters are not reset, so Read is to be
// called once.
class Reader
{
public:
    // Writing starts at the end of the document, where the first paragraph takes over the last
    // block. Code page 1252 holds until the file names another.
    Reader(QTextDocument& document, const RtfReadOptions& options)
        : document_(document), options_(options), cursor_(&document)
    {
        cursor_.movePosition(QTextCursor::End);
        SetDocumentCodePage(1252);
    }

    void Read(const QByteArray& bytes)
    {
        const char* data = bytes.constData();
        const qsizetype size = bytes.size();
        qsizetype i = 0;
        // The limit is tested between tokens and counts decoded text only, so the result may pass
        // it by the bytes still waiting. The steps after the loop run in either case and close
        // what is open.
        while (i < size && !Full()) {
            const char c = data[i];
            if (c == '{') {
                FlushBytes();
                // With 300 opening braces, 256 states are saved and 44 are only counted. The first
                // 44 closing braces then lower the count, which keeps the others matched to their
                // saved states.
                if (stack_.size() < kMaxGroupDepth)
                    stack_.append(state_);
                else
                    ++groupsBeyondDepth_;
                skipCount_ = 0;
                ++i;
            } else if (c == '}') {
                // Decoded while the group's font and destination still hold; after EndGroup the
                // same bytes would be read by the outer group's rules.
                FlushBytes();
                EndGroup();
                ++i;
            } else if (c == '\\') {
                i = ReadControl(data, size, i + 1);
            } else if (c == '\r' || c == '\n') {
                // A bare line end only wraps the source and is no text; the breaks come from words
                // such as \par and \line.
                ++i;
            } else {
                TextByte(c);
                ++i;
            }
        }
        FlushBytes();
        // A file cut off inside a paragraph or a table row shows it too.
        if (!paragraph_.Runs.isEmpty() || !cells_.isEmpty() || !cell_.isEmpty())
            EndParagraph();
        // If the last paragraph was a table's, EndParagraph has just put it into cell_. The cell
        // and row that the file never closed are closed here, because CloseTable inserts only what
        // is in rows_.
        if (!cell_.isEmpty() || !cells_.isEmpty()) {
            if (!cell_.isEmpty())
                EndCell();
            EndRow();
        }
        CloseTable();
    }

private:
    // A limit of 0 or less reads the whole file.
    bool Full() const
    {
        return options_.MaxTextCharacters > 0 && textCharacters_ >= options_.MaxTextCharacters;
    }

    // An inch has 1440 twips, so 720 twips at 96 dots per inch give 48 pixels.
    double Pixels(int twips) const { return twips * options_.DotsPerInch / 1440.0; }

    // Dropping the decoders also drops any half-read character they hold from earlier bytes.
    void SetDocumentCodePage(int codePage)
    {
        documentCodePage_ = codePage;
        decoders_.clear();
    }

    QStringDecoder& DecoderFor(int codePage)
    {
        auto found = decoders_.find(codePage);
        if (found == decoders_.end()) {
            auto decoder = std::make_shared<QStringDecoder>(CodePageName(codePage).constData());
            // A code page the decoder does not know is read as Latin-1, which has a character for
            // every byte, so the text still shows.
            if (!decoder->isValid())
                decoder = std::make_shared<QStringDecoder>(QStringDecoder::Latin1);
            found = decoders_.insert(codePage, decoder);
        }
        return **found;
    }

    // Body text is read in its font's code page, or in the document's when the font has none or is
    // not in the table. Font -1 stands for the default font here as in CharFormat.
    int CurrentCodePage() const
    {
        const int font = state_.Char.Font >= 0 ? state_.Char.Font : defaultFont_;
        const auto entry = fonts_.constFind(font);
        if (entry != fonts_.constEnd() && entry->CodePage)
            return entry->CodePage;
        return documentCodePage_;
    }

    // ------------------------------------------------------------ input

    void TextByte(char c)
    {
        if (skipCount_ > 0) {
            --skipCount_;
            return;
        }
        // In the colour table only the semicolon counts here, as it ends an entry; the red, green
        // and blue values arrive as control words.
        if (state_.Dest == Destination::Skip || state_.Dest == Destination::ColorTable) {
            if (state_.Dest == Destination::ColorTable && c == ';')
                EndColor();
            return;
        }
        if (state_.Dest == Destination::FontTable) {
            if (c == ';') {
                // Moves the last bytes of the name into fontName_, which would otherwise be stored
                // without them.
                FlushBytes();
                fonts_[fontNumber_].Family = fontName_.trimmed();
                fontName_.clear();
            } else {
                pendingBytes_.append(c);
            }
            return;
        }
        // Bytes are collected rather than decoded one by one, since a character may take two: in
        // code page 932, \'82\'a0 is the single character U+3042.
        pendingBytes_.append(c);
    }

    // Decodes the waiting bytes by the state as it stands now, so a caller flushes before it
    // changes the font, the destination or the code page.
    void FlushBytes()
    {
        if (pendingBytes_.isEmpty())
            return;
        if (state_.Dest == Destination::FontTable) {
            // Font names are read in the font's own character set.
            const int codePage = fonts_.value(fontNumber_).CodePage;
            fontName_ += DecoderFor(codePage ? codePage : documentCodePage_).decode(pendingBytes_);
        } else {
            AddText(DecoderFor(CurrentCodePage()).decode(pendingBytes_));
        }
        pendingBytes_.clear();
    }

    void EndGroup()
    {
        // A font name whose semicolon is missing is stored when its group ends, but never over a
        // name already there. This needs the group's own destination, so it comes before the saved
        // state returns.
        if (state_.Dest == Destination::FontTable && !fontName_.trimmed().isEmpty() &&
            fonts_[fontNumber_].Family.isEmpty())
            fonts_[fontNumber_].Family = fontName_.trimmed();
        if (groupsBeyondDepth_ > 0) {
            --groupsBeyondDepth_;
            skipCount_ = 0;
            return;
        }
        if (stack_.isEmpty())
            return; // a stray closing brace
        const Destination leaving = state_.Dest;
        state_ = stack_.takeLast();
        // The name being read outlives a nested group, such as one for an alternative name, and is
        // dropped on leaving the font table itself.
        if (leaving == Destination::FontTable && state_.Dest != Destination::FontTable)
            fontName_.clear();
        skipCount_ = 0;
    }

    // Reads what follows a backslash, with i at the first character after it, and returns the
    // index of the next unread byte. A backslash that ends the file is dropped.
    qsizetype ReadControl(const char* data, qsizetype size, qsizetype i)
    {
        if (i >= size)
            return i;
        const char c = data[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter) {
            ++i;
            // There is no flush on this path: the byte joins those already waiting, so a two-byte
            // character written as two escapes stays whole. Two characters that do not form a hex
            // number are passed over.
            if (c == '\'') {
                if (i + 2 <= size) {
                    bool ok = false;
                    const int value = QByteArray(data + i, 2).toInt(&ok, 16);
                    i += 2;
                    if (ok)
                        TextByte(static_cast<char>(value));
                }
                return i;
            }
            // Text still waiting goes in first, or the symbol would land ahead of it.
            FlushBytes();
            switch (c) {
            case '\\':
            case '{':
            case '}':
                TextByte(c);
                break;
            case '~':
                Symbol(QChar(0x00A0));
                break;
            case '-':
                Symbol(QChar(0x00AD));
                break;
            case '_':
                Symbol(QChar(0x2011));
                break;
            case '*':
                // \* marks a group that a reader may ignore when it does not know it. Here such a
                // group is skipped whatever its word, until its closing brace brings the outer
                // destination back.
                state_.Dest = Destination::Skip;
                break;
            case '\r':
            case '\n':
                ParagraphEnd();
                break; // an escaped line end is a paragraph end
            default:
                break;
            }
            return i;
        }
        const qsizetype start = i;
        while (i < size &&
               ((data[i] >= 'a' && data[i] <= 'z') || (data[i] >= 'A' && data[i] <= 'Z')))
            ++i;
        const QByteArray word(data + start, i - start);
        bool hasValue = false;
        int value = 0;
        if (i < size && (data[i] == '-' || (data[i] >= '0' && data[i] <= '9'))) {
            const qsizetype digits = i;
            ++i;
            // A number takes at most 11 characters, the length of -2147483648. One that does not
            // fit an int, or a lone minus sign, leaves hasValue false and value 0.
            while (i < size && data[i] >= '0' && data[i] <= '9' && i - digits < 11)
                ++i;
            value = QByteArray(data + digits, i - digits).toInt(&hasValue);
        }
        // One space after a control word belongs to the word; a second one is text.
        if (i < size && data[i] == ' ')
            ++i;
        // Tested ahead of the fallback count, because the raw bytes must be jumped over even
        // there, or braces among them would open and close groups. \bin5 and its space are
        // followed by a jump of five bytes, stopped at the end of the file.
        if (word == "bin") {
            // Raw bytes follow; they are never text.
            FlushBytes();
            return qMin(size, i + qMax(0, value));
        }
        if (skipCount_ > 0 && word != "u") {
            --skipCount_;
            return i;
        }
        FlushBytes();
        Control(word, hasValue, value);
        return i;
    }

    // Applies one control word as the current destination demands, and ignores words it does not
    // know. The order of the tests matters where a prefix is matched: ulnone has to come before
    // the general test for ul. The caller has flushed the waiting bytes, so a change here touches
    // only later text.
    void Control(const QByteArray& word, bool hasValue, int value)
    {
        if (state_.Dest == Destination::Skip)
            return;
        if (state_.Dest == Destination::FontTable) {
            FontTableControl(word, value);
            return;
        }
        if (state_.Dest == Destination::ColorTable) {
            if (word == "red")
                red_ = value, colorSet_ = true;
            else if (word == "green")
                green_ = value, colorSet_ = true;
            else if (word == "blue")
                blue_ = value, colorSet_ = true;
            return;
        }
        CharState& ch = state_.Char;
        ParaState& pa = state_.Para;
        // \b and \b1 switch a property on, \b0 switches it off.
        const bool on = !hasValue || value != 0;
        // Document.
        if (word == "fonttbl") {
            state_.Dest = Destination::FontTable;
        } else if (word == "colortbl") {
            state_.Dest = Destination::ColorTable;
            // Entries are numbered by their order, so a second colour table has to start from an
            // empty list.
            colors_.clear();
        } else if (IsSkippedDestination(word)) {
            state_.Dest = Destination::Skip;
        } else if (word == "ansicpg") {
            if (hasValue && value > 0)
                SetDocumentCodePage(value);
        } else if (word == "mac") {
            SetDocumentCodePage(10000);
        } else if (word == "pc") {
            SetDocumentCodePage(437);
        } else if (word == "pca") {
            SetDocumentCodePage(850);
        } else if (word == "deff") {
            defaultFont_ = value;
        } else if (word == "uc") {
            state_.UnicodeSkip = qMax(0, value);
        } else if (word == "u" && hasValue) {
            // The number is a signed 16-bit one: 8217 is U+2019, and -4064 becomes 61472, which is
            // U+F020. A character beyond U+FFFF comes as two such words, whose halves join in the
            // text of the run.
            Symbol(QChar(static_cast<char16_t>(value < 0 ? value + 65536 : value)));
            skipCount_ = state_.UnicodeSkip;
        }
        // Characters.
        else if (word == "plain") {
            ch = CharState{};
        } else if (word == "f") {
            ch.Font = value;
        } else if (word == "fs") {
            // The size is in half points, so 21 is 10.5 points. A missing, zero or negative size
            // falls back to 12 points.
            ch.HalfPoints = hasValue && value > 0 ? value : 24;
        } else if (word == "b") {
            ch.Bold = on;
        } else if (word == "i") {
            ch.Italic = on;
        } else if (word == "strike" || word == "striked") {
            ch.Strike = on;
        } else if (word == "ulnone") {
            ch.Underline = false;
        } else if (word.startsWith("ul") && word != "ulc") {
            // The other underline styles, such as uldb, become a plain underline. ulc is left out
            // because it carries a colour and no underline.
            ch.Underline = on;
        } else if (word == "v") {
            ch.Hidden = on;
        } else if (word == "super") {
            ch.Raise = 1;
        } else if (word == "sub") {
            ch.Raise = -1;
        } else if (word == "nosupersub") {
            ch.Raise = 0;
        } else if (word == "cf") {
            ch.Foreground = value;
        } else if (word == "cb" || word == "highlight" || word == "chcbpat") {
            ch.Background = value;
        }
        // Paragraphs.
        else if (word == "pard") {
            pa = ParaState{};
        } else if (word == "par") {
            ParagraphEnd();
        } else if (word == "sect" || word == "page") {
            // Only text still open is ended here, so a break straight after \par adds no empty
            // paragraph.
            if (!paragraph_.Runs.isEmpty())
                ParagraphEnd();
        } else if (word == "line") {
            Symbol(QChar::LineSeparator);
        } else if (word == "tab") {
            Symbol(QLatin1Char('\t'));
        } else if (word == "ql") {
            pa.Align = Qt::AlignLeft;
        } else if (word == "qc") {
            pa.Align = Qt::AlignHCenter;
        } else if (word == "qr") {
            pa.Align = Qt::AlignRight;
        } else if (word == "qj") {
            pa.Align = Qt::AlignJustify;
        } else if (word == "fi") {
            pa.FirstIndent = Twips(value);
        } else if (word == "li" || word == "lin") {
            pa.LeftIndent = Twips(value);
        } else if (word == "ri" || word == "rin") {
            pa.RightIndent = Twips(value);
        } else if (word == "sb") {
            pa.SpaceBefore = Twips(value);
        } else if (word == "sa") {
            pa.SpaceAfter = Twips(value);
        } else if (word == "sl") {
            pa.LineSpacing = Twips(value);
        } else if (word == "slmult") {
            pa.LineMultiple = on;
        }
        // Tables.
        else if (word == "intbl") {
            pa.InTable = true;
        } else if (word == "trowd") {
            // A new row definition starts from nothing. A row that comes without trowd keeps the
            // edges, borders and gap of the one before it.
            rowEdges_.clear();
            rowBorders_ = false;
            rowGap_ = 0;
        } else if (word == "cellx") {
            // Edges past the 63rd are dropped, in step with the number of cells EndCell lets a row
            // have.
            if (rowEdges_.size() < kMaxRowCells)
                rowEdges_.append(Twips(value));
        } else if (word == "trgaph") {
            rowGap_ = Twips(value);
        } else if (word.startsWith("brdr") && word != "brdrnone" && word != "brdrw" &&
                   word != "brdrcf" && word != "brdrsp") {
            // The side a border belongs to is not kept: a table is drawn with all its borders or
            // with none.
            rowBorders_ = true;
        } else if (word == "cell") {
            EndCell();
        } else if (word == "row") {
            // Text after the last cell mark is not lost: it becomes one more cell of the row.
            if (!paragraph_.Runs.isEmpty())
                EndCell();
            EndRow();
        } else if (word == "nestcell") {
            // A table inside a cell is flattened into the cell's text, with a tab after each
            // nested cell and a paragraph end after each nested row.
            Symbol(QLatin1Char('\t'));
        } else if (word == "nestrow") {
            ParagraphEnd();
        }
        // Single characters.
        else if (word == "emdash") {
            Symbol(QChar(0x2014));
        } else if (word == "endash") {
            Symbol(QChar(0x2013));
        } else if (word == "bullet") {
            Symbol(QChar(0x2022));
        } else if (word == "lquote") {
            Symbol(QChar(0x2018));
        } else if (word == "rquote") {
            Symbol(QChar(0x2019));
        } else if (word == "ldblquote") {
            Symbol(QChar(0x201C));
        } else if (word == "rdblquote") {
            Symbol(QChar(0x201D));
        } else if (word == "emspace") {
            Symbol(QChar(0x2003));
        } else if (word == "enspace") {
            Symbol(QChar(0x2002));
        }
    }

    // Fills the entry of the font that the last \f word chose: \f3\froman\fcharset204 gives font 3
    // the serif hint and code page 1251. The character set should come before the name, as
    // FlushBytes decodes the name with it.
    void FontTableControl(const QByteArray& word, int value)
    {
        if (word == "f") {
            fontNumber_ = value;
            fontName_.clear();
            fonts_[value]; // an entry even without a name
        } else if (word == "froman") {
            fonts_[fontNumber_].Hint = QFont::Serif;
        } else if (word == "fswiss") {
            fonts_[fontNumber_].Hint = QFont::SansSerif;
        } else if (word == "fmodern") {
            fonts_[fontNumber_].Hint = QFont::TypeWriter;
        } else if (word == "fscript") {
            fonts_[fontNumber_].Hint = QFont::Cursive;
        } else if (word == "fdecor") {
            fonts_[fontNumber_].Hint = QFont::Decorative;
        } else if (word == "fcharset") {
            fonts_[fontNumber_].CodePage = CodePageOfCharset(value);
        } else if (word == "cpg") {
            fonts_[fontNumber_].CodePage = value;
        } else if (IsSkippedDestination(word) || word == "panose" || word == "falt") {
            state_.Dest = Destination::Skip;
        }
    }

    // Closes one entry of the colour table. In \colortbl;\red255\green0\blue0; the first semicolon
    // adds an invalid colour as entry 0, and the second adds red as entry 1. So \cf1 gives red
    // text, and \cf0 falls back to black in CharFormat.
    void EndColor()
    {
        colors_.append(colorSet_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
    }

    // ------------------------------------------------------------ output

    void Symbol(QChar c) { AddText(QString(c)); }

    // Adds decoded text to the open paragraph. Hidden text and text of another destination is
    // dropped, and does not count towards the limit on characters.
    void AddText(const QString& text)
    {
        if (state_.Dest != Destination::Text || state_.Char.Hidden || text.isEmpty())
            return;
        // An empty run list needs a new run even when the formatting is unchanged, since runState_
        // may stem from the paragraph before.
        if (paragraph_.Runs.isEmpty() || !(runState_ == state_.Char)) {
            paragraph_.Runs.append(Run{{}, CharFormat(state_.Char)});
            runState_ = state_.Char;
        }
        paragraph_.Runs.last().Text += text;
        textCharacters_ += text.size();
    }

    // Fonts and colours are looked up when a run begins, so the font and colour tables have to be
    // read before the text that uses them.
    QTextCharFormat CharFormat(const CharState& ch)
    {
        QTextCharFormat format;
        const FontEntry font = fonts_.value(ch.Font >= 0 ? ch.Font : defaultFont_);
        if (!font.Family.isEmpty())
            format.setFontFamilies(QStringList{font.Family});
        if (font.Hint != QFont::AnyStyle)
            format.setFontStyleHint(font.Hint);
        format.setFontPointSize(ch.HalfPoints / 2.0);
        format.setFontWeight(ch.Bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(ch.Italic);
        format.setFontUnderline(ch.Underline);
        format.setFontStrikeOut(ch.Strike);
        if (ch.Raise)
            format.setVerticalAlignment(ch.Raise > 0 ? QTextCharFormat::AlignSuperScript
                                                     : QTextCharFormat::AlignSubScript);
        // An index outside the table gives an invalid colour, just as an entry without values
        // does; the text is then black and the background stays unset.
        const QColor foreground = colors_.value(ch.Foreground);
        format.setForeground(foreground.isValid() ? foreground : QColor(Qt::black));
        const QColor background = colors_.value(ch.Background);
        if (background.isValid())
            format.setBackground(background);
        return format;
    }

    QTextBlockFormat BlockFormat(const ParaState& pa) const
    {
        QTextBlockFormat format;
        format.setAlignment(pa.Align);
        format.setTextIndent(Pixels(pa.FirstIndent));
        format.setLeftMargin(Pixels(pa.LeftIndent));
        format.setRightMargin(Pixels(pa.RightIndent));
        format.setTopMargin(Pixels(pa.SpaceBefore));
        format.setBottomMargin(Pixels(pa.SpaceAfter));
        // As a multiple, 240 is single spacing, so 360 gives 150 percent. Otherwise the sign
        // decides: at 96 dots per inch, -360 is exactly 24 pixels and 360 is at least 24. Zero
        // leaves the line height to the font.
        if (pa.LineSpacing != 0) {
            if (pa.LineMultiple)
                format.setLineHeight(qAbs(pa.LineSpacing) * 100.0 / 240.0,
                                     QTextBlockFormat::ProportionalHeight);
            else
                format.setLineHeight(Pixels(qAbs(pa.LineSpacing)),
                                     pa.LineSpacing < 0 ? QTextBlockFormat::FixedHeight
                                                        : QTextBlockFormat::MinimumHeight);
        }
        return format;
    }

    // A paragraph ends; where it goes depends on whether it is a table's.
    void ParagraphEnd()
    {
        FlushBytes();
        // An escaped line end gets here without passing through Control, so it may stand in a
        // skipped group or a table of fonts or colours.
        if (state_.Dest != Destination::Text)
            return;
        EndParagraph();
    }

    // Takes the paragraph's format from the state at its end, not at its start, so words such as
    // \qc count wherever they stand in the paragraph. The same holds for InTable, which decides
    // where the paragraph goes.
    void EndParagraph()
    {
        paragraph_.Format = BlockFormat(state_.Para);
        paragraph_.EndFormat = CharFormat(state_.Char);
        if (state_.Para.InTable) {
            cell_.append(std::move(paragraph_));
        } else {
            // Cells read without their row's end are a row of their own;
            // this paragraph follows the table.
            const Paragraph outside = std::exchange(paragraph_, {});
            // The new paragraph was taken out of paragraph_ beforehand, because EndCell would
            // otherwise add its text to the last open cell.
            if (!cell_.isEmpty() || !cells_.isEmpty()) {
                if (!cell_.isEmpty())
                    EndCell();
                EndRow();
            }
            // The table goes in ahead of the paragraph that follows it; the other way round the
            // two would change places.
            CloseTable();
            Emit(outside, cursor_, blockFree_);
        }
        paragraph_ = {};
    }

    void EndCell()
    {
        FlushBytes();
        // Text not ended by \par becomes the cell's last paragraph. A cell with nothing in it gets
        // one empty paragraph, which gives it a format and a height. After a closing \par neither
        // applies, and no blank line is added.
        if (!paragraph_.Runs.isEmpty() || cell_.isEmpty()) {
            paragraph_.Format = BlockFormat(state_.Para);
            paragraph_.EndFormat = CharFormat(state_.Char);
            cell_.append(std::move(paragraph_));
            paragraph_ = {};
        }
        cells_.append(std::move(cell_));
        cell_ = {};
        // The 63rd cell ends the row by itself. A row word straight after it finds cells_ empty,
        // and EndRow then adds no second row.
        if (cells_.size() >= kMaxRowCells)
            EndRow();
    }

    // A row is kept until its table part goes in whole: one table made at
    // its size, where adding rows one by one would take time for each row
    // in proportion to the table.
    void EndRow()
    {
        FlushBytes();
        if (cells_.isEmpty())
            return;
        // The first row of a part sets the edges, borders and gap for the part as a whole.
        if (rows_.isEmpty()) {
            tableEdges_ = rowEdges_;
            tableBorders_ = rowBorders_;
            tableGap_ = rowGap_;
        }
        rows_.append(std::move(cells_));
        cells_.clear();
        // A table of 200 rows goes in as parts of 64, 64, 64 and 8 rows.
        if (rows_.size() >= kTablePartRows) {
            CloseTable();
            // The line between two parts takes no height.
            QTextBlockFormat joint;
            joint.setLineHeight(0, QTextBlockFormat::FixedHeight);
            // If the table ends exactly here, the next paragraph takes this block, and its own
            // format replaces the zero height.
            cursor_.setBlockFormat(joint);
        }
    }

    // Inserts the waiting rows as one table at the end of the document. It does nothing when there
    // are none, so callers need not ask first.
    void CloseTable()
    {
        if (rows_.isEmpty())
            return;
        // The longest row, or the list of edges if that is longer, sets the number of columns.
        // Shorter rows leave their last cells empty.
        int columns = static_cast<int>(tableEdges_.size());
        for (const Row& row : rows_)
            columns = qMax(columns, static_cast<int>(row.size()));
        QTextTableFormat format;
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        format.setBorder(tableBorders_ ? 1 : 0);
        format.setBorderStyle(tableBorders_ ? QTextFrameFormat::BorderStyle_Solid
                                            : QTextFrameFormat::BorderStyle_None);
        format.setCellPadding(Pixels(tableGap_));
        format.setAlignment(Qt::AlignLeft);
        QList<QTextLength> widths;
        int left = 0;
        // Edges are measured from the left margin, so a width is the distance from the edge
        // before: edges at 1440 and 4320 give 1440 and 2880 twips, or 96 and 192 pixels at 96 dots
        // per inch. An edge that runs backwards gives a width of zero.
        for (const int edge : tableEdges_) {
            widths.append(QTextLength(QTextLength::FixedLength, Pixels(qMax(0, edge - left))));
            left = edge;
        }
        // Fixed widths are used only when there is one for each column; otherwise the layout
        // chooses them.
        if (!widths.isEmpty() && widths.size() == columns)
            format.setColumnWidthConstraints(widths);
        QTextTable* table = cursor_.insertTable(static_cast<int>(rows_.size()), columns, format);
        for (int row = 0; row < rows_.size(); ++row) {
            for (int column = 0; column < rows_[row].size(); ++column) {
                QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
                // A new cell already has an empty block, which its first paragraph takes over.
                bool free = true;
                for (const Paragraph& paragraph : rows_[row][column])
                    Emit(paragraph, cursor, free);
            }
        }
        rows_.clear();
        // The document keeps an empty block after a table: the next
        // paragraph takes it.
        cursor_.movePosition(QTextCursor::End);
        blockFree_ = true;
    }

    // Writes one paragraph at the cursor. free says that the cursor stands in an empty block
    // nobody has used: that block is taken over, where inserting another would leave a blank line
    // above. It is cleared for the paragraphs that follow.
    static void Emit(const Paragraph& paragraph, QTextCursor& cursor, bool& free)
    {
        if (free)
            cursor.setBlockFormat(paragraph.Format);
        else
            cursor.insertBlock(paragraph.Format);
        free = false;
        cursor.setBlockCharFormat(paragraph.EndFormat);
        for (const Run& run : paragraph.Runs)
            cursor.insertText(run.Text, run.Format);
    }

    QTextDocument& document_;
    RtfReadOptions options_;
    QTextCursor cursor_;
    // True while the block at cursor_ is still unused, which is so at the start and after a table.
    bool blockFree_ = true;

    GroupState state_;
    QList<GroupState> stack_;
    int skipCount_ = 0;
    // Text or font name bytes not yet decoded.
    QByteArray pendingBytes_;
    qsizetype textCharacters_ = 0;

    int documentCodePage_ = 1252;
    QHash<int, std::shared_ptr<QStringDecoder>> decoders_;
    QHash<int, FontEntry> fonts_;
    int defaultFont_ = 0;
    int fontNumber_ = 0;
    QString fontName_;
    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    // The text being read climbs through these: finished runs gather in paragraph_, finished
    // paragraphs of the open cell in cell_, finished cells of the open row in cells_, and finished
    // rows in rows_.
    Paragraph paragraph_;
    CharState runState_;
    Cell cell_;
    Row cells_;
    QList<int> rowEdges_;
    bool rowBorders_ = false;
    int rowGap_ = 0;
    QList<Row> rows_; // of the table part not yet in
    // Copied from the part's first row, since the next trowd resets the row's own values before
    // the table goes in.
    QList<int> tableEdges_;
    bool tableBorders_ = false;
    int tableGap_ = 0;
    // Open groups past kMaxGroupDepth, which have no saved state.
    int groupsBeyondDepth_ = 0;
};

} // namespace

// The match is exact and at the very first byte, so a blank or a byte order mark in front makes it
// false.
bool LooksLikeRtf(const QByteArray& bytes)
{
    return bytes.startsWith("{\\rtf");
}

// The text is added after whatever the document already holds. A fresh reader for each call means
// that nothing carries over between files.
void ReadRtf(const QByteArray& bytes, QTextDocument& document, const RtfReadOptions& options)
{
    Reader reader(document, options);
    reader.Read(bytes);
}
