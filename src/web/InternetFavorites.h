#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

#include "shared/Services.h"
#include "web/IntFavorites1.h"

class QWidget;

// What the favourites need of the main window. An empty hook is skipped.
struct InternetFavoritesHooks
{
    QWidget* Parent = nullptr; // the favourites window's owner
    // The Favorites folder; FavoritesRootFolder() when empty.
    QString RootFolder;
    // The browser's page: its address and the title the engine gives.
    std::function<QUrl()> PageAddress;
    std::function<QString()> PageTitle;
    std::function<void(const QString& address)> NavigateTo;
};

// Opens the favourites window IntFavorites1, one at a time, to browse or to
// add the browser's page, and fills the documents slots that do so.
class InternetFavorites
{
public:
    explicit InternetFavorites(InternetFavoritesHooks hooks) : hooks_(std::move(hooks)) {}

    // Takes the browser's page as PageURL and PageTitle (the main window's
    // caption when the page has no title of its own) and shows the window
    // in add mode.
    void AddPageToInternetFavorites();
    // Shows the window in the mode FavoritesMode holds, or brings it to the
    // front when it is open.
    void ShowInternetFavorites();
    void UnloadWindow();

    IntFavorites1* Window() const { return window_; }

    void ProvideServices(DocumentServices& services);

private:
    InternetFavoritesHooks hooks_;
    QPointer<IntFavorites1> window_;
};
