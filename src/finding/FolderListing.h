#pragma once

#include <QString>
#include <QStringList>

#include "finding/SearchPatterns.h"

// What the search needs of one folder, read in one pass over its entries.
struct FolderListing
{
    bool Ok = false; // false: the folder could not be opened or read
    // The folder's identity, so that a folder reached twice in one walk
    // (through a link or a bind mount) is searched once.
    quint64 Device = 0;
    quint64 Inode = 0;
    // A plain file that is not hidden (or a link to one) matches the
    // patterns.
    bool HasMatch = false;
    // The sub-folders in the tree's order; hidden ones only when shown.
    QStringList SubFolders;
    // Those of them that are links to a folder.
    QStringList LinkedSubFolders;
};

struct ListingRules
{
    SearchPatterns Patterns;
    bool ShowHidden = false;
};

// Where the search reads folders from. Called from several threads at once.
class FolderSource
{
public:
    virtual ~FolderSource() = default;
    virtual FolderListing List(const QString& folder, const ListingRules& rules) const = 0;
    // The path with every link resolved; "" when it cannot be resolved.
    virtual QString CanonicalPath(const QString& path) const = 0;
};

// The folders of this machine. The type of each entry comes from the
// listing itself; only links (and entries of unknown type) are looked at
// one by one.
class LocalFolders : public FolderSource
{
public:
    FolderListing List(const QString& folder, const ListingRules& rules) const override;
    QString CanonicalPath(const QString& path) const override;
};
