#pragma once

#include <QPoint>
#include <functional>

#include "components/window/DialogBase.h"

class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Favorite Web Sites and Web Pages": the Internet shortcuts of the
// Favorites folder as a tree of folders and favourites. A double-click
// opens a favourite in the main window's browser, Delete moves it to the
// trash after asking; in add mode (FavoritesMode "A") the next click on
// the tree saves the browser's page (PageTitle, PageURL) into the folder
// clicked. The tree is read once, when the window is made.
class IntFavorites1 : public DialogBase
{
    Q_OBJECT

public:
    struct Hooks
    {
        QString RootFolder; // the Favorites folder
        // Sends the main window's browser to an address.
        std::function<void(const QString& address)> NavigateTo;
    };

    // A node's picture.
    enum Picture { Closed = 1, Globe = 2, Open = 3 };

    explicit IntFavorites1(Hooks hooks, QWidget* parent = nullptr);
    ~IntFavorites1() override;

    // Handlers, also called by code where a change must run them.
    void Form_Activate() override;
    void SelectFavoriteFolder(QTreeWidgetItem* node);
    void ShowOpenFolderImage(QTreeWidgetItem* node);
    void ShowClosedFolderImage(QTreeWidgetItem* node);
    // In add mode: saves the page into the folder at a point of the tree's
    // viewport (a folder, a favourite's folder, or the top), then leaves
    // add mode.
    void SavePageOnDrop(const QPoint& point);
    void SavePageInto(QTreeWidgetItem* node);
    void OpenSelectedFavorite();
    // Asks, then moves the favourite's file to the trash and removes its
    // node. False when the node stays.
    bool ConfirmDeleteFavorite(QTreeWidgetItem* node);
    void ToggleBtn_Click();
    void ExitBtn_Click();

    bool AddMode() const { return addMode_; }
    void LeaveAddMode();

    // The folder new favourites go to: nullptr for the top of the tree.
    QTreeWidgetItem* CurrentFolderNode() const { return currentFolder_; }
    QTreeWidgetItem* SelectedNode() const { return selected_; }
    // The current folder on disk.
    QString NewFolderPath() const;
    const QString& RootFolder() const { return hooks_.RootFolder; }

    // A node's texts from the top, joined with "/".
    static QString NodePath(const QTreeWidgetItem* node);
    static bool IsFavorite(const QTreeWidgetItem* node);
    static int NodePicture(const QTreeWidgetItem* node);
    // The node of a folder or of a favourite's file, by its path relative
    // to the Favorites folder; nullptr when there is none.
    QTreeWidgetItem* FindNode(bool favorite, const QString& relativePath) const;
    // The file or folder a node stands for.
    QString NodeFile(const QTreeWidgetItem* node) const;

    QFrame* Frame1;
    QTreeWidget* TreeView1;
    QPushButton* ToggleBtn;
    QPushButton* ExitBtn;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadFavoritesTree();
    QTreeWidgetItem* MakeTreeNode(const QString& text, bool favorite, const QString& relativePath);
    QTreeWidgetItem* AddTreeNode(QTreeWidgetItem* parent, const QString& text, bool favorite,
                                 const QString& relativePath);
    void SetPicture(QTreeWidgetItem* node, Picture picture);
    void EnterAddMode();
    bool AddPageToFavorites();
    QTreeWidgetItem* AddSavedFavoriteToTree(const QString& fileName);
    void Unload();

    Hooks hooks_;
    QTreeWidgetItem* currentFolder_ = nullptr;
    QTreeWidgetItem* selected_ = nullptr;
    bool firstActivation_ = true;
    bool toggleShowsBrowser_ = false;
    bool addMode_ = false;
    bool pressOnCurrent_ = false;
    bool unloaded_ = false;
};
