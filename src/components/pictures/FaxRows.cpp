/*
 * Works out the size of a headerless fax page from its coded bits. For the width, CodedFaxWidth
 * steps a BitReader from one end-of-line code to the next, has RowWidth add up the runs of the
 * first rows through 13-bit lookup tables, and takes the commonest sum. For the height,
 * FaxEndOfLineCount goes through the whole file a byte at a time without decoding any runs.
 * RawFaxSize joins the two results.
 */
#include "components/pictures/FaxRows.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

#include "components/pictures/PictureDecoder.h"

namespace {

constexpr int kStandardWidth = 1728;
constexpr int kRowsTried = 8;
// The first rows lie well within this (a row of 1728 pixels in runs of
// one is about 1.7 KiB).
constexpr qsizetype kBytesSearched = 256 * 1024;

// A run-length code: its bits as written, the run it stands for.
struct Code
{
    // Kept as text and turned into table entries by Fill. No code may be the start of another in
    // the same table, or the later one would overwrite entries of the earlier.
    std::string_view Bits;
    // Below 64 the code ends a run; from 64 up it is a part of a run, and another code of the same
    // colour must follow.
    int Run;
};

constexpr Code kWhiteCodes[] = {
    {"00110101", 0},     {"000111", 1},       {"0111", 2},         {"1000", 3},
    {"1011", 4},         {"1100", 5},         {"1110", 6},         {"1111", 7},
    {"10011", 8},        {"10100", 9},        {"00111", 10},       {"01000", 11},
    {"001000", 12},      {"000011", 13},      {"110100", 14},      {"110101", 15},
    {"101010", 16},      {"101011", 17},      {"0100111", 18},     {"0001100", 19},
    {"0001000", 20},     {"0010111", 21},     {"0000011", 22},     {"0000100", 23},
    {"0101000", 24},     {"0101011", 25},     {"0010011", 26},     {"0100100", 27},
    {"0011000", 28},     {"00000010", 29},    {"00000011", 30},    {"00011010", 31},
    {"00011011", 32},    {"00010010", 33},    {"00010011", 34},    {"00010100", 35},
    {"00010101", 36},    {"00010110", 37},    {"00010111", 38},    {"00101000", 39},
    {"00101001", 40},    {"00101010", 41},    {"00101011", 42},    {"00101100", 43},
    {"00101101", 44},    {"00000100", 45},    {"00000101", 46},    {"00001010", 47},
    {"00001011", 48},    {"01010010", 49},    {"01010011", 50},    {"01010100", 51},
    {"01010101", 52},    {"00100100", 53},    {"00100101", 54},    {"01011000", 55},
    {"01011001", 56},    {"01011010", 57},    {"01011011", 58},    {"01001010", 59},
    {"01001011", 60},    {"00110010", 61},    {"00110011", 62},    {"00110100", 63},
    {"11011", 64},       {"10010", 128},      {"010111", 192},     {"0110111", 256},
    {"00110110", 320},   {"00110111", 384},   {"01100100", 448},   {"01100101", 512},
    {"01101000", 576},   {"01100111", 640},   {"011001100", 704},  {"011001101", 768},
    {"011010010", 832},  {"011010011", 896},  {"011010100", 960},  {"011010101", 1024},
    {"011010110", 1088}, {"011010111", 1152}, {"011011000", 1216}, {"011011001", 1280},
    {"011011010", 1344}, {"011011011", 1408}, {"010011000", 1472}, {"010011001", 1536},
    {"010011010", 1600}, {"011000", 1664},    {"010011011", 1728},
};

constexpr Code kBlackCodes[] = {
    {"0000110111", 0},
    {"010", 1},
    {"11", 2},
    {"10", 3},
    {"011", 4},
    {"0011", 5},
    {"0010", 6},
    {"00011", 7},
    {"000101", 8},
    {"000100", 9},
    {"0000100", 10},
    {"0000101", 11},
    {"0000111", 12},
    {"00000100", 13},
    {"00000111", 14},
    {"000011000", 15},
    {"0000010111", 16},
    {"0000011000", 17},
    {"0000001000", 18},
    {"00001100111", 19},
    {"00001101000", 20},
    {"00001101100", 21},
    {"00000110111", 22},
    {"00000101000", 23},
    {"00000010111", 24},
    {"00000011000", 25},
    {"000011001010", 26},
    {"000011001011", 27},
    {"000011001100", 28},
    {"000011001101", 29},
    {"000001101000", 30},
    {"000001101001", 31},
    {"000001101010", 32},
    {"000001101011", 33},
    {"000011010010", 34},
    {"000011010011", 35},
    {"000011010100", 36},
    {"000011010101", 37},
    {"000011010110", 38},
    {"000011010111", 39},
    {"000001101100", 40},
    {"000001101101", 41},
    {"000011011010", 42},
    {"000011011011", 43},
    {"000001010100", 44},
    {"000001010101", 45},
    {"000001010110", 46},
    {"000001010111", 47},
    {"000001100100", 48},
    {"000001100101", 49},
    {"000001010010", 50},
    {"000001010011", 51},
    {"000000100100", 52},
    {"000000110111", 53},
    {"000000111000", 54},
    {"000000100111", 55},
    {"000000101000", 56},
    {"000001011000", 57},
    {"000001011001", 58},
    {"000000101011", 59},
    {"000000101100", 60},
    {"000001011010", 61},
    {"000001100110", 62},
    {"000001100111", 63},
    {"0000001111", 64},
    {"000011001000", 128},
    {"000011001001", 192},
    {"000001011011", 256},
    {"000000110011", 320},
    {"000000110100", 384},
    {"000000110101", 448},
    {"0000001101100", 512},
    {"0000001101101", 576},
    {"0000001001010", 640},
    {"0000001001011", 704},
    {"0000001001100", 768},
    {"0000001001101", 832},
    {"0000001110010", 896},
    {"0000001110011", 960},
    {"0000001110100", 1024},
    {"0000001110101", 1088},
    {"0000001110110", 1152},
    {"0000001110111", 1216},
    {"0000001010010", 1280},
    {"0000001010011", 1344},
    {"0000001010100", 1408},
    {"0000001010101", 1472},
    {"0000001011010", 1536},
    {"0000001011011", 1600},
    {"0000001100100", 1664},
    {"0000001100101", 1728},
};

// The longer runs, coded alike in both colours.
constexpr Code kSharedCodes[] = {
    {"00000001000", 1792},  {"00000001100", 1856},  {"00000001101", 1920},  {"000000010010", 1984},
    {"000000010011", 2048}, {"000000010100", 2112}, {"000000010101", 2176}, {"000000010110", 2240},
    {"000000010111", 2304}, {"000000011100", 2368}, {"000000011101", 2432}, {"000000011110", 2496},
    {"000000011111", 2560},
};

// Also sets the size of a table: 8192 entries. A longer code would make the shifts in Fill
// negative.
constexpr int kPeekBits = 13; // the longest code

// Every 13-bit prefix: the code it starts with (Length 0: none).
struct Entry
{
    int Run = 0;
    int Length = 0;
};
using CodeTable = std::array<Entry, 1u << kPeekBits>;

// Enters a code under every 13-bit value that begins with it, so that one look-up finds it
// whatever bits follow. White "0111" (run 2) has value 7 and length 4: it fills the 512 entries
// from 3584 (7 << 9) to 4095.
void Fill(CodeTable& table, const Code& code)
{
    quint32 value = 0;
    for (const char bit : code.Bits)
        value = (value << 1) | (bit == '1' ? 1u : 0u);
    const int length = static_cast<int>(code.Bits.size());
    const quint32 first = value << (kPeekBits - length);
    const quint32 count = 1u << (kPeekBits - length);
    for (quint32 i = 0; i < count; ++i)
        table[first + i] = {code.Run, length};
}

template <size_t N> CodeTable MakeTable(const Code (&codes)[N])
{
    // Starts zeroed, so prefixes that no code fills keep Length 0, which RowWidth takes as
    // undecodable.
    CodeTable table{};
    for (const Code& code : codes)
        Fill(table, code);
    for (const Code& code : kSharedCodes)
        Fill(table, code);
    return table;
}

const CodeTable& WhiteTable()
{
    // Built once, at the first call, and kept for later rows.
    static const CodeTable table = MakeTable(kWhiteCodes);
    return table;
}

const CodeTable& BlackTable()
{
    static const CodeTable table = MakeTable(kBlackCodes);
    return table;
}

// Reads single bits, the top bit of a byte first. It holds a pointer into the caller's bytes and
// not a copy, so they must outlive it and stay unchanged.
class BitReader
{
public:
    // The first `size` bytes of bytes at most.
    BitReader(const QByteArray& bytes, qsizetype size)
        : data_(reinterpret_cast<const uchar*>(bytes.constData())),
          bits_(qint64(std::min(bytes.size(), size)) * 8)
    {}

    qint64 Position() const { return at_; }
    void Seek(qint64 at) { at_ = at; }
    bool AtEnd() const { return at_ >= bits_; }
    // May pass the end: AtEnd then holds, and Peek gives zeros.
    void Skip(int count) { at_ += count; }

    // The next count bits (zeros past the end), the first in the top bit.
    quint32 Peek(int count) const
    {
        quint32 value = 0;
        for (int i = 0; i < count; ++i) {
            const qint64 bit = at_ + i;
            const bool set = bit < bits_ && (data_[bit >> 3] & (0x80 >> (bit & 7))) != 0;
            value = (value << 1) | (set ? 1u : 0u);
        }
        return value;
    }

    // Past the next end-of-line code (eleven zeros or more, then a one);
    // false when there is none.
    bool SkipPastEndOfLine()
    {
        // The count may run well past eleven, so fill zeros before the code are taken with it. On
        // success the position is the first bit of the next row.
        int zeros = 0;
        while (at_ < bits_) {
            const bool set = (data_[at_ >> 3] & (0x80 >> (at_ & 7))) != 0;
            ++at_;
            if (!set) {
                ++zeros;
            } else if (zeros >= 11) {
                return true;
            } else {
                zeros = 0;
            }
        }
        return false;
    }

private:
    const uchar* data_;
    qint64 bits_;
    qint64 at_ = 0;
};

// The width of the row starting at the reader's position, read up to the
// end-of-line code that ends it; 0 for an empty row or one that does not
// decode.
int RowWidth(BitReader& reader)
{
    int width = 0;
    int runs = 0;
    // A row starts with a white run; one that starts black has a white run of 0 first.
    bool white = true;
    while (!reader.AtEnd()) {
        // No run code starts with eleven zeros, so this cannot cut a row short. The position stays
        // before the end-of-line code.
        if (reader.Peek(11) == 0) // the end-of-line code (with any fill before it)
            return width;
        // Adds up the codes of one run: a blank standard row is white 1728 and then white 0. An
        // int is enough, since at most 256 KiB are read: even white 1664, at 6 bits the densest
        // code, adds up to about 582 million.
        int run = 0;
        for (;;) {
            const Entry entry = (white ? WhiteTable() : BlackTable())[reader.Peek(kPeekBits)];
            // Also met when the end-of-line code comes inside an unfinished run, or the bits run
            // out there.
            if (entry.Length == 0)
                return 0;
            reader.Skip(entry.Length);
            run += entry.Run;
            if (entry.Run < 64) // a terminating code ends the run
                break;
        }
        width += run;
        // Runs of nothing add no width: their number is bounded too.
        if (width > DecodeLimits::MaxSide || ++runs > 2 * DecodeLimits::MaxSide)
            return 0;
        white = !white;
    }
    return 0; // no end-of-line code after it
}

} // namespace

int CodedFaxWidth(const QByteArray& bytes)
{
    BitReader reader(bytes, kBytesSearched);
    QList<int> widths;
    // A file may start with its first row or with an end-of-line code.
    qint64 start = 0;
    // One more start than rows wanted, since a file that opens with an end-of-line code gives an
    // empty row at bit 0.
    for (int row = 0; row <= kRowsTried && widths.size() < kRowsTried; ++row) {
        reader.Seek(start);
        if (const int width = RowWidth(reader); width > 0)
            widths.append(width);
        // RowWidth may have stopped anywhere in the row. Searching again from the row's start
        // finds the next row even when this one did not decode.
        reader.Seek(start);
        if (!reader.SkipPastEndOfLine())
            break;
        start = reader.Position();
    }
    if (widths.isEmpty())
        return 0;
    // The width most rows have: a damaged row does not decide.
    int best = widths.first();
    // Compares at most eight widths. On a tie the one met first stays: 1728, 1700, 1700, 1728
    // gives 1728.
    for (int width : widths)
        if (widths.count(width) > widths.count(best))
            best = width;
    return best;
}

int FaxEndOfLineCount(const QByteArray& bytes)
{
    int count = 0;
    // Carried from byte to byte, as the codes need not start on a byte boundary: 0x00 0x10 gives 8
    // zeros, then 3 more and a one, which counts as an end.
    int zeros = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<quint8>(c);
        int unread = 8;
        quint8 rest = byte;
        while (rest != 0) {
            // The leading zeros of rest include the bits already read, which were cleared; these
            // are taken off. For 0x10 before is 3, unread falls from 8 to 4 and rest becomes 0.
            const int before = std::countl_zero(rest) - (8 - unread); // zeros before the next one
            zeros += before;
            if (zeros >= 11)
                ++count;
            zeros = 0;
            unread -= before + 1;
            rest = static_cast<quint8>(rest & ((1u << unread) - 1));
        }
        // The zeros after the byte's last one belong to the next run of zeros; a zero byte adds
        // all 8.
        zeros += unread;
    }
    return count;
}

QSize RawFaxSize(const QByteArray& bytes)
{
    const int width = CodedFaxWidth(bytes);
    const int ends = FaxEndOfLineCount(bytes);
    // Each side falls back on its own: 1006 ends and no decodable row give 1728 by 1009.
    return QSize(width > 0 ? width : kStandardWidth, ends > 0 ? ends + 3 : 0);
}
