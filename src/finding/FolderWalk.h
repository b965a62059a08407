#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

#include "components/files/Places.h"
#include "finding/FolderListing.h"
#include "shared/SearchStart.h"

// The file search's walk: from a start, over the folders in the order the
// folder tree shows them (the roots in turn, then each folder before its
// sub-folders, sub-folders in the tree's order), to the first folder that
// holds a file matching the patterns. Runs on any thread; the questions it
// asks are answered by the caller.

// A root of the tree: a folder (home, "/", a volume) or the Network node.
struct WalkRoot
{
    QString Path; // "" for the Network node
    QString Name;
    bool IsNetworkNode() const { return Path.isEmpty(); }
};

struct WalkSettings
{
    QList<WalkRoot> Roots;
    QList<MountEntry> Mounts;
    QString Patterns;
    bool ShowHidden = false;
    // This computer's name: its network shares are never entered.
    QString NetworkComputer;
    // After this many folders the walk asks whether to go on, and again
    // after every NextSearchCount more.
    int InitialSearchCount = 5000;
    int NextSearchCount = 500;
    SearchStart Start;
    // Threads reading folders ahead of the walk; -1 for one per core.
    int ReadAheadThreads = -1;
};

// Asked on the walk's thread; each blocks until answered. A missing
// question is answered No.
struct WalkQuestions
{
    std::function<bool()> SearchNetwork;
    std::function<bool()> ContinueSearch;
};

struct WalkOutcome
{
    enum class End {
        Found,     // FoundFolder holds matches
        EndOfList, // the last folder was passed
        Stopped,   // No to the continue question
        Cancelled,
    };
    End How = End::EndOfList;
    QString FoundFolder;
    // The found folder was the last one: the list's end was reached too.
    bool EndReached = false;
    // Where the next walk starts: after the found folder, at the folder
    // the continue question stopped before, or the top after the end.
    SearchStart Next;
    int FoldersSearched = 0;
};

WalkOutcome WalkFolders(const WalkSettings& settings, const FolderSource& source,
                        const WalkQuestions& questions, const std::atomic<bool>& cancel);
