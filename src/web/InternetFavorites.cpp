/*
 * Opens the favourites window, or brings the open one forward, and offers this to other code
 * through DocumentServices. To add a page, its address, title and mode "A" go into the shared
 * state first, because the window reads them when it is activated.
 */
#include "web/InternetFavorites.h"

#include "shared/MainWindowService.h"
#include "shared/SharedState.h"
#include "web/FavoritesFolders.h"
#include "web/IntFavorites1.h"
#include "web/InternetShortcut.h"

void InternetFavorites::AddPageToInternetFavorites()
{
    SharedState& state = State();
    const QUrl address = hooks_.PageAddress ? hooks_.PageAddress() : QUrl();
    state.PageURL = address.toString(QUrl::FullyEncoded);
    state.PageTitle = hooks_.PageTitle ? hooks_.PageTitle() : QString();
    // A title that is just the address says nothing to the user, so the main window's caption is
    // used.
    if (PageTitleIsAddress(state.PageTitle, address))
        state.PageTitle = MainWindow().Caption();
    state.FavoritesMode = QStringLiteral("A");
    ShowInternetFavorites();
}

void InternetFavorites::ShowInternetFavorites()
{
    // A closed window clears IntFavoritesOpen before it is deleted, so the pointer alone would not
    // tell that it can still be used.
    if (State().IntFavoritesOpen && window_) {
        window_->raise();
        window_->activateWindow();
        // The mode is taken on activation, which code cannot count on.
        window_->Form_Activate();
        return;
    }
    IntFavorites1::Hooks hooks;
    hooks.RootFolder = hooks_.RootFolder.isEmpty() ? FavoritesRootFolder() : hooks_.RootFolder;
    hooks.NavigateTo = hooks_.NavigateTo;
    window_ = new IntFavorites1(std::move(hooks), hooks_.Parent);
    window_->show();
}

void InternetFavorites::UnloadWindow()
{
    if (window_)
        window_->close();
}

void InternetFavorites::ProvideServices(DocumentServices& services)
{
    services.AddPageToInternetFavorites = [this] { AddPageToInternetFavorites(); };
    services.ShowInternetFavorites = [this] { ShowInternetFavorites(); };
    // Keeps the handler already set and runs it first, so other windows are still unloaded.
    services.UnloadWindows = [this, before = services.UnloadWindows] {
        if (before)
            before();
        UnloadWindow();
    };
}
