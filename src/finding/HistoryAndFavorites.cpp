/*
 * Builds the history window, the favourite-list editor and the chooser on demand and links them to
 * each other and the main window through callbacks. A window counts as in use only while its
 * pointer is set and its open flag in the shared state is true; otherwise the next request builds
 * a new one. The open flags are only read here. QueryUnload() has to come before UnloadWindows(),
 * which asks nothing.
 */
#include "finding/HistoryAndFavorites.h"

#include <QWidget>

#include "finding/SelFavorites1.h"
#include "finding/Select1.h"
#include "finding/SetFavList1.h"
#include "shared/SharedState.h"
#include "shared/services/FindingServices.h"

namespace {

void Front(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

HistoryAndFavorites::HistoryAndFavorites(HistoryAndFavoritesHooks hooks, QWidget* mainWindow)
    : QObject(mainWindow), hooks_(std::move(hooks)), mainWindow_(mainWindow)
{}

HistoryAndFavorites::~HistoryAndFavorites()
{
    // The windows belong to the main window; without one they are ours.
    if (!mainWindow_) {
        delete chooser_;
        delete editor_;
        delete history_;
    }
}

Select1* HistoryAndFavorites::History() const
{
    return State().HistoryWindowOpen ? history_.data() : nullptr;
}

SetFavList1* HistoryAndFavorites::Editor() const
{
    return State().FavoriteListWindowOpen ? editor_.data() : nullptr;
}

SelFavorites1* HistoryAndFavorites::Chooser() const
{
    return State().FavoriteChooserOpen ? chooser_.data() : nullptr;
}

void HistoryAndFavorites::ProvideServices(FindingServices& services)
{
    // The slots capture this, so they must not be called once this object is gone.
    services.ShowHistoryWindow = [this] { ShowHistoryWindow(); };
    services.AddToHistory = [this](const QString& path) { AddToHistory(path); };
    // A rename never loads the history window: with none there it is dropped.
    services.FileRenamed = [this](const QString& from, const QString& to) {
        if (history_)
            history_->RenameEntry(from, to);
    };
    services.ShowFavoriteListDialog = [this] { ShowFavoriteListDialog(); };
    services.ShowFavoriteListEditor = [this] { ShowFavoriteListEditor(); };
    services.ShowFavoriteChooser = [this] { ShowFavoriteChooser(); };
    services.QueryUnloadFavoriteLists = [this] { return QueryUnload(); };
    services.UnloadHistoryAndFavorites = [this] { UnloadWindows(); };
}

Select1* HistoryAndFavorites::LoadHistoryWindow()
{
    // A window closed for good goes when the event loop deletes it; until
    // then it is no longer the one in use.
    if (history_ && State().HistoryWindowOpen)
        return history_;
    HistoryHooks hooks;
    hooks.DisplayFile = hooks_.DisplayFile;
    // Asked once, as the window is built: a window built before the slide show keeps an empty
    // AddFile until it is built anew.
    if (hooks_.SlideShowBuilt && hooks_.SlideShowBuilt())
        hooks.AddFile = hooks_.AddFile;
    hooks.ClearViewedFiles = hooks_.ClearViewedFiles;
    hooks.ReleaseSelectTool = [this] {
        if (!hooks_.SetToolState)
            return;
        // Named so that it lives to the end of the lambda and spans the SetToolState call.
        const ToolStateGuard guard;
        hooks_.SetToolState(QStringLiteral("ID_Select"), 0);
    };
    hooks.ShowFavoriteChooser = [this] { ShowFavoriteChooser(); };
    hooks.UnloadFavoriteChooser = [this] {
        if (chooser_)
            chooser_->close();
    };
    // This may replace the pointer to a closed window still waiting for its deletion.
    history_ = new Select1(std::move(hooks), mainWindow_);
    return history_;
}

void HistoryAndFavorites::ShowHistoryWindow()
{
    Select1* window = LoadHistoryWindow();
    if (State().HistoryWindowActive)
        Front(window);
    else
        window->show();
}

void HistoryAndFavorites::AddToHistory(const QString& path)
{
    // The open flag must be true for a loaded but hidden window too, or each file shown would
    // build another Select1.
    LoadHistoryWindow()->AddShownFile(path);
}

void HistoryAndFavorites::ShowFavoriteListDialog()
{
    // Set before the editor is built or activated, so that both paths of ShowFavoriteListEditor()
    // run with it already true.
    State().FavoriteListFromPictures = true;
    ShowFavoriteListEditor();
}

void HistoryAndFavorites::ShowFavoriteListEditor()
{
    if (editor_ && State().FavoriteListWindowOpen) {
        Front(editor_);
        // Giving it the focus activates it, also where no window manager
        // reports the activation.
        editor_->Form_Activate();
        return;
    }
    FavoriteEditorHooks hooks;
    hooks.MainListFolder = hooks_.MainListFolder;
    editor_ = new SetFavList1(std::move(hooks), mainWindow_);
    editor_->show();
}

void HistoryAndFavorites::ShowFavoriteChooser()
{
    if (chooser_ && State().FavoriteChooserOpen) {
        Front(chooser_);
        return;
    }
    ChooserHooks hooks;
    hooks.DisplayFile = hooks_.DisplayFile;
    // Passed as a question, not a pointer: the history window can close and be rebuilt during the
    // chooser's life, and History() gives the current one or null.
    hooks.HistoryWindow = [this] { return History(); };
    hooks.SetMainListFolder = hooks_.SetMainListFolder;
    hooks.SetSlideListFolder = hooks_.SetSlideListFolder;
    if (hooks_.SlideShowBuilt && hooks_.SlideShowBuilt())
        hooks.AddFile = hooks_.AddFile;
    hooks.ImagingErrorText = hooks_.ImagingErrorText;
    hooks.Clock = hooks_.ChooserClock;
    hooks.StartDrag = hooks_.StartDrag;
    chooser_ = new SelFavorites1(std::move(hooks), mainWindow_);
    chooser_->show();
}

bool HistoryAndFavorites::QueryUnload()
{
    // With no editor in use the answer is true at once; the order of the tests keeps a null
    // editor_ from being called.
    return !editor_ || !State().FavoriteListWindowOpen || editor_->QueryUnload();
}

void HistoryAndFavorites::UnloadWindows()
{
    // Closing a window deletes it; the pointers clear themselves.
    const SharedState& state = State();
    // state is a reference, so each test below sees its flag as the earlier closes left it.
    if (history_ && state.HistoryWindowOpen)
        history_->close();
    if (editor_ && state.FavoriteListWindowOpen)
        editor_->Unload();
    if (chooser_ && state.FavoriteChooserOpen)
        chooser_->close();
}
