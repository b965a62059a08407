#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The compound file container (storages and streams in one file, as OLE2
// documents hold them): reading a stream by its path, and writing a tree of
// storages and streams. Plain functions of bytes, callable from any thread.
// Reading checks every sector number, chain and size against the file, so
// a damaged or looping file gives nullopt, never a crash or a huge
// allocation.

// Whether the leading bytes carry the container's signature.
bool LooksLikeCompoundFile(const QByteArray& leading);

class CompoundFileReader
{
public:
    // False (and every look-up empty) when the bytes are not a sound
    // container.
    explicit CompoundFileReader(const QByteArray& bytes);
    bool Ok() const { return ok_; }

    // The bytes of the stream at path (storage names, then the stream's
    // name); names compare without case and without the leading control
    // character property-set streams have ("\005Image Contents" is found as
    // "Image Contents"). nullopt when there is none or it is damaged.
    std::optional<QByteArray> Stream(const QStringList& path) const;
    // The names of the storages and streams directly inside the storage at
    // path (empty for the root), as stored.
    QStringList Children(const QStringList& path) const;

private:
    struct Entry
    {
        QString Name;
        int Type = 0; // 1 storage, 2 stream, 5 root
        quint32 Left = 0, Right = 0, Child = 0, Start = 0;
        quint64 Size = 0;
    };
    std::optional<QByteArray> Chain(quint32 start, quint64 size, bool mini) const;
    std::optional<quint32> Find(const QStringList& path) const;
    QList<quint32> ChildEntries(quint32 storage) const;

    QByteArray bytes_;
    bool ok_ = false;
    int sectorSize_ = 512;
    quint32 miniCutoff_ = 4096;
    QList<quint32> fat_;
    QList<quint32> miniFat_;
    QList<Entry> entries_;
    QByteArray miniStream_;
};

// A storage or stream to write. The root is a storage whose name is not
// stored; a class id (16 bytes) may be given to any storage.
struct CompoundNode
{
    QString Name;
    bool IsStorage = false;
    QByteArray ClassId; // 16 bytes, or empty
    QByteArray Data;    // a stream's bytes
    QList<CompoundNode> Children;
};

// The container holding root's tree (version 3, 512-byte sectors; streams
// under 4096 bytes in the mini stream, as readers expect).
QByteArray WriteCompoundFile(const CompoundNode& root);
