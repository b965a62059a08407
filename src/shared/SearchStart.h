#pragma once

#include <QString>

// Where the next file search starts walking: the top of the folder tree, a
// folder, or the Network node. The folder itself is searched first.
struct SearchStart
{
    enum class Kind {
        Top,         // the first root
        Folder,      // Path, at its first place in the tree
        NetworkNode, // the Network node, or Path under it when Path is set
    };
    Kind Where = Kind::Top;
    QString Path;
    // For a folder: the root it is walked under, when the search itself set
    // the start; "" takes the path's first place in the tree.
    QString Root;

    static SearchStart Top() { return {}; }
    static SearchStart Folder(const QString& path, const QString& root = {})
    {
        return {Kind::Folder, path, root};
    }
    static SearchStart Network(const QString& path = {}) { return {Kind::NetworkNode, path, {}}; }

    bool operator==(const SearchStart&) const = default;
};
