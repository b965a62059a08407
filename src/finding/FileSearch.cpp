/*
 * Runs the search for the next folder holding a match on a pool thread and brings the result back
 * to the UI thread. The commands end in SearchFunction, which collects the settings, makes a Job
 * and starts WalkFolders; the walk's questions travel through the Job to Ask, and its outcome
 * arrives in Finish. job_ stands for the current walk: a Job that is no longer job_ is ignored, so
 * CancelSearch can return while the old thread is still winding down. State().TreeTopNode carries
 * the starting place from one walk to the next.
 */
#include "finding/FileSearch.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <condition_variable>
#include <mutex>

#include "components/dialogs/ModalDialogs.h"
#include "components/files/ShellFileList.h"
#include "components/files/ShellTree.h"
#include "finding/FindFle1.h"
#include "finding/FindingPart.h"
#include "shared/FileFilters.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

namespace {

const QString kEndOfSearch = QStringLiteral("            End of Search");
const QString kSearchCancelled = QStringLiteral("              Search Cancelled");
const QString kSearchNetwork = QStringLiteral("Do You want to Search the Network?");

const QStringList& SearchTools()
{
    static const QStringList tools = {QStringLiteral("ID_Find"), QStringLiteral("ID_FindNext"),
                                      QStringLiteral("ID_mnuFindFiles"),
                                      QStringLiteral("ID_mnuFindNextFolderwithFiles")};
    return tools;
}

// An empty std::function throws std::bad_function_call when called, so a hook the main window left
// unset is skipped here.
template <typename Hook, typename... Args> void Call(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace

// One walk, shared by the UI thread and the walk's thread. The walk asks
// its questions through it and waits for the answer; the UI thread cancels
// it, and forgets it when the search goes away.
struct FileSearch::Job
{
    std::atomic<bool> Cancel{false};
    std::mutex Mutex;
    std::condition_variable Answered;
    std::optional<bool> Answer;
    FileSearch* Owner = nullptr; // under Mutex; null once the search is gone

    void Stop()
    {
        Cancel = true;
        // Taking Mutex between setting Cancel and notifying closes a gap: the walk may have tested
        // Cancel and not yet gone to sleep, and a notification sent then would be lost.
        std::lock_guard lock(Mutex);
        Answered.notify_all();
    }

    // On the walk's thread: the UI thread asks, the walk waits.
    bool AskOnUiThread(const std::shared_ptr<Job>& self, const QString& text)
    {
        std::unique_lock lock(Mutex);
        if (!Owner || Cancel)
            return false;
        // An answer left from the previous question would satisfy the wait at once.
        Answer.reset();
        FileSearch* owner = Owner;
        // The call is only queued, so holding the lock here cannot deadlock: Reply needs Mutex,
        // and the wait below releases it. The captured self keeps the Job alive until the event is
        // handled or dropped.
        QMetaObject::invokeMethod(
            owner, [owner, self, text] { self->Reply(owner->Ask(self, text)); },
            Qt::QueuedConnection);
        Answered.wait(lock, [this] { return Answer.has_value() || Cancel; });
        return Answer.value_or(false) && !Cancel;
    }

    void Reply(bool yes)
    {
        std::lock_guard lock(Mutex);
        Answer = yes;
        Answered.notify_all();
    }
};

// The pool gets no parent: QThreadPool's destructor waits for its threads, and a child pool would
// make the deletion of this object wait for a stuck walk.
FileSearch::FileSearch(FindingPart& finding, FileSearchHooks hooks,
                       std::shared_ptr<const FolderSource> folders, QObject* parent)
    : QObject(parent), finding_(finding), hooks_(std::move(hooks)),
      folders_(folders ? std::move(folders) : std::make_shared<LocalFolders>()),
      pool_(new QThreadPool)
{
    // A walk left behind on a dead network mount keeps its thread; the
    // next walk must not wait for it.
    pool_->setMaxThreadCount(64);
}

FileSearch::~FileSearch()
{
    if (job_) {
        qApp->removeEventFilter(this);
        job_->Stop();
    }
    // Every walk still running hears that the search is gone.
    pool_->clear();
    if (pool_->waitForDone(2000))
        delete pool_;
    // else: a walk is stuck in a file system call; its pool is left to the
    // process's exit rather than blocking the program's shutdown.
}

// ---------------------------------------------------------------- commands

void FileSearch::FindFileRoutine()
{
    if (Running())
        return;
    RUNSEARCH_FLG = false;
    {
        // The inner block destroys the dialog before the walk starts; its destructor puts the Find
        // tool up and clears FindDialogOpen.
        FindFle1 dialog([this] { Call(hooks_.SetToolState, QStringLiteral("ID_Find"), 0); },
                        qApp->activeWindow());
        ModalDialogs().Run(dialog);
    }
    // The dialog clears USEFIND_FLG on loading and OK sets it, so closing it without OK starts no
    // walk.
    if (State().USEFIND_FLG) {
        busy_.emplace();
        Call(hooks_.Repaint);
        StartSearch();
    }
    State().USEFIND_FLG = true;
}

void FileSearch::FindNext()
{
    if (Running())
        return;
    SharedState& state = State();
    busy_.emplace();
    if (state.FILE_TYPE.isEmpty()) {
        state.FILE_TYPE = QStringLiteral("*.JPG");
        state.FindFileType = 0;
        Call(hooks_.SetToolStateAndRun, FileFilters().FilterNames[0], 1);
    }
    StartSearch();
    state.USEFIND_FLG = true;
}

void FileSearch::StartSearch()
{
    Call(hooks_.SetToolEnabled, QStringLiteral("ID_FindNext"), true);
    const int filter = State().FindFileType;
    if (filter >= 0 && filter < kFilterCount)
        Call(hooks_.SetToolStateAndRun, FileFilters().FilterNames[static_cast<size_t>(filter)], 1);
    SearchFunction();
}

WalkSettings FileSearch::Settings() const
{
    const SharedState& state = State();
    const ShellTreeModel* tree = finding_.PTxShTree1->TreeModel();
    WalkSettings settings;
    for (const ShellNodeInfo& root : tree->RootNodes())
        settings.Roots.append({root.FolderPath, root.Name});
    settings.ShowHidden = tree->ShowHidden();
    settings.Patterns = state.FILE_TYPE;
    settings.NetworkComputer = state.Options.NetworkComputer;
    settings.InitialSearchCount = state.Options.InitialSearchCount;
    settings.NextSearchCount = state.Options.NextSearchCount;
    settings.Start = state.TreeTopNode;
    settings.ReadAheadThreads = readAheadThreads_;
    return settings;
}

void FileSearch::SearchFunction()
{
    if (Running())
        return;
    SharedState& state = State();
    CANCELSEARCH_FLG = false;
    RUNSEARCH_FLG = true;
    finding_.PTxShList1->SetFilterMask(state.FILE_TYPE);
    if (!busy_)
        busy_.emplace();
    SetSearchToolsEnabled(false);

    auto job = std::make_shared<Job>();
    job->Owner = this;
    job_ = job;
    qApp->installEventFilter(this);

    const QString continueText = QStringLiteral("Do you want to continue the Search for - ") +
                                 state.FILE_TYPE + QStringLiteral(" ?");
    WalkQuestions questions;
    // These run on the walk's thread and hold the Job, not the FileSearch, since a walk can
    // outlive the search.
    questions.SearchNetwork = [job] { return job->AskOnUiThread(job, kSearchNetwork); };
    questions.ContinueSearch = [job, continueText] {
        return job->AskOnUiThread(job, continueText);
    };
    auto* watcher = new QFutureWatcher<WalkOutcome>(this);
    // Connected before setFuture, so even a walk that ends at once is reported. The watcher is a
    // child of this object, so its signal stops with the search.
    connect(watcher, &QFutureWatcher<WalkOutcome>::finished, this, [this, job, watcher] {
        watcher->deleteLater();
        Finish(job, watcher->result());
    });
    // Settings() is evaluated here on the UI thread, while the closure is built, so the tree and
    // the shared state are read before the walk's thread takes over.
    watcher->setFuture(
        QtConcurrent::run(pool_, [settings = Settings(), folders = folders_, questions, job] {
            return WalkFolders(settings, *folders, questions, job->Cancel);
        }));
}

// ---------------------------------------------------------------- the walk's end

bool FileSearch::Ask(const std::shared_ptr<Job>& job, const QString& text)
{
    if (job != job_ || job->Cancel)
        return false; // stopped meanwhile
    busy_.reset();    // the normal pointer while the question is open
    const bool yes = AskQuestion(text, MessageButtons::YesNo) == MessageAnswer::Yes;
    // The search may have been cancelled while the question was open; the wait cursor must then
    // stay away.
    if (job == job_)
        busy_.emplace();
    return yes;
}

void FileSearch::Finish(const std::shared_ptr<Job>& job, const WalkOutcome& outcome)
{
    if (job != job_)
        return; // stopped: what it found comes too late
    EndRun();
    SharedState& state = State();
    switch (outcome.How) {
    case WalkOutcome::End::Found:
        ShowFoundFolder(outcome.FoundFolder);
        // Stored after the folder is shown: selecting a tree node can run NodeSearch, which sets
        // TreeTopNode to that node, and the next walk would then begin at the found folder instead
        // of after it.
        state.TreeTopNode = outcome.Next;
        if (outcome.EndReached)
            ShowMessage(kEndOfSearch);
        break;
    case WalkOutcome::End::EndOfList:
        state.TreeTopNode = SearchStart::Top();
        ShowMessage(kEndOfSearch);
        break;
    case WalkOutcome::End::Stopped:
        state.TreeTopNode = outcome.Next;
        break;
    case WalkOutcome::End::Cancelled:
        break;
    }
    emit searchEnded();
}

void FileSearch::CancelSearch()
{
    if (!job_)
        return;
    // The order matters: Stop wakes a walk waiting for an answer, and EndRun drops job_, so an
    // outcome that still arrives fails the test in Finish and searchEnded is not emitted a second
    // time.
    job_->Stop();
    EndRun();
    CANCELSEARCH_FLG = true;
    ShowMessage(kSearchCancelled);
    emit searchEnded();
}

void FileSearch::EndRun()
{
    job_.reset();
    qApp->removeEventFilter(this);
    RUNSEARCH_FLG = false;
    SetSearchToolsEnabled(true);
    busy_.reset();
}

void FileSearch::SetSearchToolsEnabled(bool enabled)
{
    for (const QString& tool : SearchTools())
        Call(hooks_.SetToolEnabled, tool, enabled);
}

void FileSearch::ShowFoundFolder(const QString& folder)
{
    // The list moves as a folder change does, and the tree follows it;
    // a folder made since the tree read its parent needs the tree read again.
    finding_.ChangeListFolder(folder);
    ShellTree* tree = finding_.PTxShTree1;
    if (tree->CurrentFolderPath() != folder) {
        tree->Refresh();
        tree->SelectFolder(folder);
    }
    const QString name = tree->CurrentFolderName();
    MainWindow().SetCaption(
        name.trimmed().isEmpty() ? kProgramTitle : kProgramTitle + QStringLiteral(" - ") + name);
}

bool FileSearch::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application, so Esc works whatever widget has the focus. With a modal
    // dialog open the key belongs to that dialog. Returning true keeps the key from reaching the
    // widget.
    if (event->type() == QEvent::KeyPress && job_ &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !QApplication::activeModalWidget()) {
        CancelSearch();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
