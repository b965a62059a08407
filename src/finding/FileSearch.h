#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "components/window/WaitCursor.h"
#include "finding/FolderListing.h"
#include "finding/FolderWalk.h"

class FindingPart;
class QThreadPool;

// What the search calls in the main window.
struct FileSearchHooks
{
    std::function<void(const QString& toolId, bool enabled)> SetToolEnabled;
    // Sets a tool's state with no command run (the Find tool going up).
    std::function<void(const QString& toolId, int state)> SetToolState;
    // Sets a tool's state and runs its command, as a click would: the
    // search ticks the filter tool of its file type this way.
    std::function<void(const QString& toolId, int state)> SetToolStateAndRun;
    std::function<void()> Repaint;
};

// The file search: Find (the find dialog, then a walk) and Find Next (a
// walk with the patterns already chosen). A walk runs off the UI thread
// from the start the tree's selection set (State().TreeTopNode) to the next
// folder holding a match, which the Find tab then shows; the next walk goes
// on after it. One walk runs at a time; the search tools are disabled
// meanwhile and Esc stops it at once.
class FileSearch : public QObject
{
    Q_OBJECT

public:
    FileSearch(FindingPart& finding, FileSearchHooks hooks,
               std::shared_ptr<const FolderSource> folders = {}, QObject* parent = nullptr);
    ~FileSearch() override;

    // Commands of the dispatcher.
    void FindFileRoutine();
    void FindNext();

    void StartSearch();
    // Starts the walk; it reports its end through searchEnded.
    void SearchFunction();

    // Esc: stops a running walk; does nothing otherwise.
    void CancelSearch();
    bool Running() const { return static_cast<bool>(job_); }

    // Threads reading folders ahead of the walk; -1 for one per core.
    void SetReadAheadThreads(int threads) { readAheadThreads_ = threads; }

signals:
    // A walk ended: found, at the end of the list, stopped or cancelled.
    void searchEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Job;

    WalkSettings Settings() const;
    bool Ask(const std::shared_ptr<Job>& job, const QString& text);
    void Finish(const std::shared_ptr<Job>& job, const WalkOutcome& outcome);
    void EndRun();
    void SetSearchToolsEnabled(bool enabled);
    void ShowFoundFolder(const QString& folder);

    FindingPart& finding_;
    FileSearchHooks hooks_;
    std::shared_ptr<const FolderSource> folders_;
    QThreadPool* pool_;
    std::shared_ptr<Job> job_;
    std::optional<WaitCursor> busy_;
    int readAheadThreads_ = -1;
    // A walk is under way; the last walk was cancelled.
    bool RUNSEARCH_FLG = false;
    bool CANCELSEARCH_FLG = false;
};
