/*
 * Reads and writes compound files, which keep a tree of storages and streams in linked sectors.
 * The reader does its parsing in the constructor: the allocation table first, then the directory,
 * then the mini stream that holds small streams. Lookups then go from a path through Find to a
 * directory entry, and Chain gathers the bytes. The writer works the other way: it flattens the
 * tree, assigns sectors to everything, and only then fills in one buffer.
 */
#include "components/pictures/CompoundFile.h"

#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <functional>

#include "components/pictures/RasterWriterSupport.h"

using WriterSupport::SetLe32;

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kFreeSector = 0xFFFFFFFFu;
constexpr quint32 kFatSector = 0xFFFFFFFDu;
constexpr quint32 kNoEntry = 0xFFFFFFFFu;
constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr int kHeaderFatEntries = 109;
constexpr int kMiniSector = 64;

// Reading past the end gives 0 and not an error. As 0 is also a valid sector number, code that
// follows sector numbers checks them itself.
quint32 U32(const QByteArray& b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

quint16 U16(const QByteArray& b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}

// A name as compared: without leading control characters, folded.
QString FoldedName(const QString& name)
{
    // Only leading control characters are dropped, so a stream whose name starts with the
    // character 5 is found with or without it.
    qsizetype at = 0;
    while (at < name.size() && name.at(at).unicode() < 0x20)
        ++at;
    return name.mid(at).toCaseFolded();
}

} // namespace

bool LooksLikeCompoundFile(const QByteArray& leading)
{
    return leading.startsWith(QByteArrayView(kSignature, 8));
}

// Any early return leaves before ok_ is set at the end, and Find then refuses every path. The
// order matters: Chain needs the allocation table, and the mini stream's place is known from the
// first directory entry.
CompoundFileReader::CompoundFileReader(const QByteArray& bytes) : bytes_(bytes)
{
    // 0xFFFE is the byte order mark of a little-endian file.
    if (bytes_.size() < 512 || !LooksLikeCompoundFile(bytes_) || U16(bytes_, 0x1C) != 0xFFFE)
        return;
    const int shift = U16(bytes_, 0x1E);
    // Sectors are 512 or 4096 bytes. The mini sector shift must be 6, as the code counts on mini
    // sectors of 64 bytes.
    if ((shift != 9 && shift != 12) || U16(bytes_, 0x20) != 6)
        return;
    sectorSize_ = 1 << shift;
    // A last sector cut short is read as if filled with zeros.
    if (bytes_.size() % sectorSize_)
        bytes_.append(sectorSize_ - bytes_.size() % sectorSize_, '\0');
    // The header takes up the space of one sector, so sector 0 starts one sector size into the
    // file and the count is one lower.
    const qsizetype sectorCount = bytes_.size() / sectorSize_ - 1;
    miniCutoff_ = U32(bytes_, 0x38);

    // The sectors holding the allocation table: 109 in the header, the rest
    // in a chain of their own.
    const quint32 fatSectors = U32(bytes_, 0x2C);
    // A table cannot have more sectors than the file. Refusing here also bounds the lists and the
    // reservation below.
    if (fatSectors > quint32(sectorCount))
        return;
    QList<quint32> fatSectorList;
    for (int i = 0; i < kHeaderFatEntries && quint32(fatSectorList.size()) < fatSectors; ++i)
        fatSectorList << U32(bytes_, 0x4C + 4 * i);
    quint32 difat = U32(bytes_, 0x44);
    // The last number of such a sector links to the next one: 127 entries remain in 512 bytes,
    // 1023 in 4096.
    const int perDifat = sectorSize_ / 4 - 1;
    qsizetype steps = 0;
    while (quint32(fatSectorList.size()) < fatSectors && difat < quint32(sectorCount)) {
        // A chain longer than the file has sectors must have come round to one it already visited.
        if (++steps > sectorCount)
            return;
        const qsizetype at = qsizetype(difat + 1) * sectorSize_;
        for (int i = 0; i < perDifat && quint32(fatSectorList.size()) < fatSectors; ++i)
            fatSectorList << U32(bytes_, at + 4 * i);
        difat = U32(bytes_, at + 4 * perDifat);
    }
    // The chain ended before it had named all the sectors the header promised.
    if (quint32(fatSectorList.size()) != fatSectors)
        return;
    fat_.reserve(qsizetype(fatSectors) * (sectorSize_ / 4));
    for (const quint32 sector : fatSectorList) {
        if (sector >= quint32(sectorCount))
            return;
        const qsizetype at = qsizetype(sector + 1) * sectorSize_;
        for (int i = 0; i < sectorSize_ / 4; ++i)
            fat_ << U32(bytes_, at + 4 * i);
    }
    // The table's last sector usually has entries beyond the end of the file. Dropping them means
    // that an index inside the table is also a sector inside the file.
    if (fat_.size() > sectorCount)
        fat_.resize(sectorCount);

    // No length is known for the directory here, so its chain is followed to the end marker.
    const std::optional<QByteArray> directory = Chain(U32(bytes_, 0x30), UINT64_MAX, false);
    if (!directory || directory->size() < 128)
        return;
    for (qsizetype at = 0; at + 128 <= directory->size(); at += 128) {
        Entry entry;
        // The length is in bytes and counts the closing zero: "Root Entry" stores 22, which gives
        // 10 characters. The limits keep a damaged length within the 64-byte field and above zero.
        const int nameBytes = std::min<int>(U16(*directory, at + 64), 64);
        const int chars = std::max(nameBytes / 2 - 1, 0);
        entry.Name = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(directory->constData() + at), chars);
        entry.Type = static_cast<quint8>(directory->at(at + 66));
        entry.Left = U32(*directory, at + 68);
        entry.Right = U32(*directory, at + 72);
        entry.Child = U32(*directory, at + 76);
        entry.Start = U32(*directory, at + 116);
        entry.Size = U32(*directory, at + 120);
        // The upper half of the size is used with 4096-byte sectors; in files with 512-byte
        // sectors those bytes are ignored.
        if (sectorSize_ == 4096)
            entry.Size |= quint64(U32(*directory, at + 124)) << 32;
        entries_ << entry;
    }
    // The first entry must be the root, because Find starts every path at index 0.
    if (entries_.first().Type != 5)
        return;
    const Entry& root = entries_.first();
    // The root's own data is the mini stream, the container of the small streams. Without one, the
    // mini table stays empty.
    if (root.Size > 0) {
        const std::optional<QByteArray> mini = Chain(root.Start, root.Size, false);
        if (!mini)
            return;
        miniStream_ = *mini;
        const quint32 miniFatSectors = U32(bytes_, 0x40);
        if (miniFatSectors > 0) {
            const std::optional<QByteArray> table = Chain(U32(bytes_, 0x3C), UINT64_MAX, false);
            if (!table)
                return;
            for (qsizetype at = 0; at + 4 <= table->size(); at += 4)
                miniFat_ << U32(*table, at);
        }
    }
    ok_ = true;
}

// Collects the sectors linked from start, out of the file or the mini stream. A size of UINT64_MAX
// means up to the end marker; any other size must be reached exactly, or the result is nullopt.
std::optional<QByteArray> CompoundFileReader::Chain(quint32 start, quint64 size, bool mini) const
{
    const QList<quint32>& table = mini ? miniFat_ : fat_;
    const QByteArray& source = mini ? miniStream_ : bytes_;
    const int unit = mini ? kMiniSector : sectorSize_;
    const bool whole = size == UINT64_MAX;
    // Checked before the reservation, so a damaged size cannot ask for more memory than the source
    // itself takes.
    if (!whole && size > quint64(source.size()))
        return std::nullopt;
    QByteArray out;
    if (!whole)
        out.reserve(static_cast<qsizetype>(size));
    quint32 sector = start;
    qsizetype steps = 0;
    while (whole || quint64(out.size()) < size) {
        if (sector == kEndOfChain && whole)
            break;
        // When the size is known, an end marker that comes too early also lands here, as it is
        // larger than any index. More steps than table entries mean a loop in the chain.
        if (sector >= quint32(table.size()) || ++steps > table.size())
            return std::nullopt;
        // The mini stream has no header to skip: mini sector 3 lies at 192, while sector 3 of a
        // file with 512-byte sectors lies at 2048.
        const qsizetype at = mini ? qsizetype(sector) * unit : qsizetype(sector + 1) * unit;
        if (at + unit > source.size())
            return std::nullopt;
        out.append(source.constData() + at, unit);
        sector = table.at(sector);
    }
    // Whole units were appended: a stream of 100 bytes in the mini stream arrives as 128 and is
    // cut back.
    if (!whole)
        out.truncate(static_cast<qsizetype>(size));
    return out;
}

// Siblings form a binary tree whose top is the storage's child entry. The walk uses a list instead
// of recursion, so a deep tree cannot exhaust the stack. The result is in the order of the walk,
// not sorted by name.
QList<quint32> CompoundFileReader::ChildEntries(quint32 storage) const
{
    QList<quint32> children;
    QSet<quint32> seen;
    QList<quint32> pending{entries_.at(storage).Child};
    while (!pending.isEmpty()) {
        const quint32 index = pending.takeLast();
        // Skips absent links, links outside the directory and entries met before; the last keeps a
        // damaged tree from looping for ever.
        if (index == kNoEntry || index >= quint32(entries_.size()) || seen.contains(index))
            continue;
        seen.insert(index);
        children << index;
        pending << entries_.at(index).Left << entries_.at(index).Right;
    }
    return children;
}

std::optional<quint32> CompoundFileReader::Find(const QStringList& path) const
{
    if (!ok_)
        return std::nullopt;
    // An empty path therefore gives the root itself.
    quint32 current = 0;
    for (const QString& name : path) {
        // A stream cannot contain anything, so a path that goes on below one has no match.
        if (entries_.at(current).Type == 2)
            return std::nullopt;
        const QString wanted = FoldedName(name);
        bool found = false;
        for (const quint32 child : ChildEntries(current)) {
            if (FoldedName(entries_.at(child).Name) == wanted) {
                current = child;
                found = true;
                break;
            }
        }
        if (!found)
            return std::nullopt;
    }
    return current;
}

std::optional<QByteArray> CompoundFileReader::Stream(const QStringList& path) const
{
    const std::optional<quint32> index = Find(path);
    if (!index || entries_.at(*index).Type != 2)
        return std::nullopt;
    const Entry& entry = entries_.at(*index);
    // An empty stream has no sectors, so its start value is not looked at.
    if (entry.Size == 0)
        return QByteArray();
    // Streams below the limit lie in the mini stream and are followed through the mini table.
    return Chain(entry.Start, entry.Size, entry.Size < miniCutoff_);
}

// A path that is missing or names a stream gives an empty list. Names come as stored, including
// leading control characters.
QStringList CompoundFileReader::Children(const QStringList& path) const
{
    QStringList names;
    const std::optional<quint32> index = Find(path);
    if (!index || entries_.at(*index).Type == 2)
        return names;
    for (const quint32 child : ChildEntries(*index))
        names << entries_.at(child).Name;
    return names;
}

// --- Writing -----------------------------------------------------------------

namespace {

constexpr int kSector = 4096; // version 4
constexpr quint32 kMiniCutoff = 4096;

// A directory entry being prepared. Data points into the caller's tree, which must stay unchanged
// until the file is built. Links are positions in the entry list.
struct FlatEntry
{
    QString Name;
    int Type = 2;
    QByteArray ClassId;
    const QByteArray* Data = nullptr;
    quint32 Left = kNoEntry, Right = kNoEntry, Child = kNoEntry;
    quint32 Start = kEndOfChain;
    quint64 Size = 0;
};

// The order siblings are kept in: shorter names first, then by upper case.
bool SiblingBefore(const QString& a, const QString& b)
{
    // Length decides before the letters do: "Zed" comes before "Alpha".
    if (a.size() != b.size())
        return a.size() < b.size();
    return a.toUpper() < b.toUpper();
}

// Adds node's children to entries, as a balanced tree of siblings under
// entries[parent].
void Flatten(const CompoundNode& node, quint32 parent, QList<FlatEntry>& entries)
{
    QList<const CompoundNode*> sorted;
    for (const CompoundNode& child : node.Children)
        sorted << &child;
    std::sort(sorted.begin(), sorted.end(), [](const CompoundNode* a, const CompoundNode* b) {
        return SiblingBefore(a->Name, b->Name);
    });
    QList<quint32> indexes;
    for (const CompoundNode* child : sorted) {
        FlatEntry entry;
        entry.Name = child->Name;
        entry.Type = child->IsStorage ? 1 : 2;
        entry.ClassId = child->ClassId;
        entry.Data = child->IsStorage ? nullptr : &child->Data;
        // Positions are kept, not references, because the list grows and may move its contents.
        indexes << quint32(entries.size());
        entries << entry;
    }
    const std::function<quint32(qsizetype, qsizetype)> balance = [&](qsizetype from,
                                                                     qsizetype to) -> quint32 {
        if (from >= to)
            return kNoEntry;
        // The middle becomes the top of the subtree: of three siblings, number 1 gets 0 on its
        // left and 2 on its right. An empty range gives no link.
        const qsizetype middle = (from + to) / 2;
        const quint32 index = indexes.at(middle);
        entries[index].Left = balance(from, middle);
        entries[index].Right = balance(middle + 1, to);
        return index;
    };
    entries[parent].Child = balance(0, indexes.size());
    // Descends once the siblings are all placed and linked, so their positions are settled before
    // deeper entries are appended.
    for (qsizetype i = 0; i < sorted.size(); ++i)
        if (sorted.at(i)->IsStorage)
            Flatten(*sorted.at(i), indexes.at(i), entries);
}

// Rounds up: 0 bytes need no sector, 1 needs one and 4097 need two.
qsizetype SectorsFor(qsizetype bytes)
{
    return (bytes + kSector - 1) / kSector;
}

} // namespace

// First decides where everything goes, with the sector numbers recorded in the entries and tables,
// then allocates the file once and copies the parts into place. Gives an empty array when a name
// is too long or the tree too large.
QByteArray WriteCompoundFile(const CompoundNode& root)
{
    QList<FlatEntry> entries;
    FlatEntry rootEntry;
    rootEntry.Name = QStringLiteral("Root Entry");
    rootEntry.Type = 5;
    rootEntry.ClassId = root.ClassId;
    entries << rootEntry;
    Flatten(root, 0, entries);
    // The name field has 64 bytes, which hold 31 characters and the closing zero.
    for (const FlatEntry& entry : entries)
        if (entry.Name.size() > 31)
            return {};

    // Small streams go into the mini stream, 64 bytes a mini sector.
    QByteArray miniStream;
    QList<quint32> miniFat;
    for (FlatEntry& entry : entries) {
        // A stream of exactly 4096 bytes goes to ordinary sectors, matching the reader, which
        // looks in the mini stream for sizes below the limit.
        if (!entry.Data || entry.Data->isEmpty() || quint32(entry.Data->size()) >= kMiniCutoff)
            continue;
        entry.Size = quint64(entry.Data->size());
        entry.Start = quint32(miniFat.size());
        const qsizetype count = (entry.Data->size() + kMiniSector - 1) / kMiniSector;
        // A first stream of 150 bytes takes three mini sectors, linked 1, 2 and end, and is filled
        // up with 42 zeros.
        for (qsizetype i = 0; i < count; ++i)
            miniFat << (i + 1 < count ? entry.Start + quint32(i) + 1 : kEndOfChain);
        miniStream += *entry.Data;
        miniStream.append(count * kMiniSector - entry.Data->size(), '\0');
    }

    // The sectors in order: directory, mini table, mini stream, streams,
    // then the allocation table itself.
    QList<quint32> fat;
    // Reserves sectors in a row and links them in the table; no data is written yet. The order of
    // the calls is the order in the file. Nothing to store gives the end marker and takes no
    // sector.
    const auto allocate = [&fat](qsizetype sectors) -> quint32 {
        if (sectors == 0)
            return kEndOfChain;
        const quint32 start = quint32(fat.size());
        for (qsizetype i = 0; i < sectors; ++i)
            fat << (i + 1 < sectors ? start + quint32(i) + 1 : kEndOfChain);
        return start;
    };
    const qsizetype directorySectors = SectorsFor(entries.size() * 128);
    const quint32 directoryStart = allocate(directorySectors);
    const qsizetype miniFatSectors = SectorsFor(miniFat.size() * 4);
    const quint32 miniFatStart = allocate(miniFatSectors);
    // The root entry carries the mini stream, as the reader expects.
    entries[0].Start = allocate(SectorsFor(miniStream.size()));
    entries[0].Size = quint64(miniStream.size());
    for (FlatEntry& entry : entries) {
        if (entry.Data && quint32(entry.Data->size()) >= kMiniCutoff) {
            entry.Start = allocate(SectorsFor(entry.Data->size()));
            entry.Size = quint64(entry.Data->size());
        }
    }
    // The table has to cover its own sectors too. With 1023 others one table sector is enough;
    // with 1024 others two are needed.
    qsizetype fatSectors = 0;
    while (fatSectors * (kSector / 4) < fat.size() + fatSectors)
        ++fatSectors;
    if (fatSectors > kHeaderFatEntries)
        return {}; // beyond what the header alone lists (about 450 MB)
    const quint32 fatStart = quint32(fat.size());
    // The table's sectors are marked as such and not chained, since the header lists them one by
    // one.
    for (qsizetype i = 0; i < fatSectors; ++i)
        fat << kFatSector;

    // The header fills a whole sector of 4096 bytes. Starting from zeros also provides the padding
    // after streams and names.
    QByteArray file(kSector * (1 + fat.size()), '\0');
    // The header.
    std::copy_n(kSignature, 8, file.data());
    qToLittleEndian<quint16>(0x003E, file.data() + 0x18);
    qToLittleEndian<quint16>(4, file.data() + 0x1A);
    qToLittleEndian<quint16>(0xFFFE, file.data() + 0x1C);
    qToLittleEndian<quint16>(12, file.data() + 0x1E);
    qToLittleEndian<quint16>(6, file.data() + 0x20);
    SetLe32(file, 0x28, quint32(directorySectors));
    SetLe32(file, 0x2C, quint32(fatSectors));
    SetLe32(file, 0x30, directoryStart);
    SetLe32(file, 0x38, kMiniCutoff);
    SetLe32(file, 0x3C, miniFatSectors ? miniFatStart : kEndOfChain);
    SetLe32(file, 0x40, quint32(miniFatSectors));
    // No further list of table sectors follows, which is why the table was limited to 109 above.
    SetLe32(file, 0x44, kEndOfChain);
    for (int i = 0; i < kHeaderFatEntries; ++i)
        SetLe32(file, 0x4C + 4 * i, i < fatSectors ? fatStart + quint32(i) : kFreeSector);

    // Sector 0 follows the header, hence the added one.
    const auto sectorAt = [](quint32 sector) { return qsizetype(sector + 1) * kSector; };
    // The directory.
    for (qsizetype i = 0; i < directorySectors * kSector / 128; ++i) {
        const qsizetype at = sectorAt(directoryStart) + i * 128;
        // Unused places in the last directory sector. Their links must say "none", because a zero
        // would point to the root.
        if (i >= entries.size()) {
            SetLe32(file, at + 68, kNoEntry);
            SetLe32(file, at + 72, kNoEntry);
            SetLe32(file, at + 76, kNoEntry);
            continue;
        }
        const FlatEntry& entry = entries.at(i);
        std::copy_n(reinterpret_cast<const char*>(entry.Name.utf16()), entry.Name.size() * 2,
                    file.data() + at);
        // In bytes, with the closing zero counted: "Root Entry" gives 22.
        qToLittleEndian<quint16>(quint16((entry.Name.size() + 1) * 2), file.data() + at + 64);
        file[at + 66] = char(entry.Type);
        file[at + 67] = 1; // black
        SetLe32(file, at + 68, entry.Left);
        SetLe32(file, at + 72, entry.Right);
        SetLe32(file, at + 76, entry.Child);
        // A class id of any other length is left out, and the field stays zero.
        if (entry.ClassId.size() == 16)
            std::copy_n(entry.ClassId.constData(), 16, file.data() + at + 80);
        // An empty stream owns no sector and so gets the end marker.
        SetLe32(file, at + 116, entry.Size ? entry.Start : kEndOfChain);
        SetLe32(file, at + 120, quint32(entry.Size & 0xFFFFFFFFu));
        SetLe32(file, at + 124, quint32(entry.Size >> 32));
    }
    for (qsizetype i = 0; i < miniFat.size(); ++i)
        SetLe32(file, sectorAt(miniFatStart) + 4 * i, miniFat.at(i));
    // The rest of the last mini table sector is marked free; zeros would read as links to mini
    // sector 0.
    for (qsizetype i = miniFat.size(); i < miniFatSectors * kSector / 4; ++i)
        SetLe32(file, sectorAt(miniFatStart) + 4 * i, kFreeSector);
    if (!miniStream.isEmpty())
        std::copy_n(miniStream.constData(), miniStream.size(),
                    file.data() + sectorAt(entries[0].Start));
    // Uses the same size test as the allocation above, so exactly the streams that received
    // sectors are copied here.
    for (const FlatEntry& entry : entries)
        if (entry.Data && quint32(entry.Data->size()) >= kMiniCutoff)
            std::copy_n(entry.Data->constData(), entry.Data->size(),
                        file.data() + sectorAt(entry.Start));
    // Written last in the file, with entries beyond its last sector marked free.
    for (qsizetype i = 0; i < fatSectors * (kSector / 4); ++i)
        SetLe32(file, sectorAt(fatStart) + 4 * i, i < fat.size() ? fat.at(i) : kFreeSector);
    return file;
}
