#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "components/window/DialogBase.h"
#include "shared/FileFilters.h"

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class ShellFileList;

// What the favourite-list editor needs of the main window.
struct FavoriteEditorHooks
{
    // The current folder of the Find tab's file list.
    std::function<QString()> MainListFolder;
};

// The favourite-list editor: the user picks files from a folder view into
// the current list, orders them, and creates, saves and deletes lists. A
// list is saved when the user switches to another, creates a new one, or
// presses OK; changes are never dropped without the user saying so.
class SetFavList1 : public DialogWindowBase
{
    Q_OBJECT

public:
    // Builds the window and runs its load step (lists the names, opens the
    // first list, sets the filter).
    explicit SetFavList1(FavoriteEditorHooks hooks, QWidget* parent = nullptr);
    ~SetFavList1() override;

    // Runs on every activation: colours; the first also selects the first
    // file and asks for a name when there is no list yet; opened from the
    // Pictures tab, it selects the picture shown.
    void Form_Activate() override;
    // Whether the editor may close: with unsaved changes it asks to save
    // them (Yes, No, Cancel). False on Cancel or a failed save.
    bool QueryUnload();
    // Closes the editor without a question (after QueryUnload, or Cancel).
    void Unload();

    // Handlers.
    void CMBFILTER_Click();
    void GoUpBtn_Click();
    void RightBtn_Click();
    void AllBtn_Click();
    void DropPaths(const QStringList& paths);
    void List1_Click();
    void LefttBtn_Click();
    void UpBtn_Click();
    void DownBtn_Click();
    void ClearBtn_Click();
    void List2_Click();
    void NewBtn_Click();
    void DeleteBtn_Click();
    void OKBtn_Click() override;
    void CancelBtn_Click() override;
    // Selects a list name as a click does.
    void SelectNameRow(int row);

    // True when GetFileExt gives an extension of the file-type table and
    // path is no folder.
    static bool IsSupportedFile(const QString& path);

    // The list of the program's folder this editor works on.
    QString CurrentListPath; // the list's file; empty while no list is current
    QString CurrentListName;
    bool ListDirty = false;
    QString DefaultMediaPattern;
    std::array<QString, kFilterCount> FavFilterNames;
    std::array<QString, kFilterCount> FavFilterPatterns;

    ShellFileList* PTxShList1 = nullptr;
    QComboBox* CMBFILTER = nullptr;
    QToolButton* GoUpBtn = nullptr;
    QToolButton* RightBtn = nullptr;
    QToolButton* AllBtn = nullptr;
    QListWidget* List2 = nullptr;
    QToolButton* NewBtn = nullptr;
    QToolButton* DeleteBtn = nullptr;
    QListWidget* List1 = nullptr;
    QToolButton* LefttBtn = nullptr;
    QToolButton* UpBtn = nullptr;
    QToolButton* DownBtn = nullptr;
    QToolButton* ClearBtn = nullptr;
    std::array<QLabel*, 3> Label1{};
    QFrame* Frame1 = nullptr;

protected:
    // Out of the show itself: the first activation may ask for a name.
    void ActivateOnShow() override;
    // Enter is a shortcut of the whole window.
    bool EnterPressed() override { return false; }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void FillFilterCombo();
    void LoadFavListNames();
    QString ListsFolder() const;
    QStringList Entries() const;
    void SelectEntry(int row);
    // Opens the list called name: reads its file into List1.
    void OpenList(const QString& name);
    // Writes the current list; asks for a name first when there is none.
    // False, after a message, when it was not written (or no name was given).
    bool SaveCurrentList();
    // Asks for a new list's name; empty when none was confirmed.
    QString AskNewListName();
    QStringList KnownListNames() const;

    FavoriteEditorHooks hooks_;
    bool editorActivationPending_ = false;
    // The current list's file exists but could not be read: it is never
    // written over.
    bool currentUnreadable_ = false;
    bool closeConfirmed_ = false;
    bool unloaded_ = false;
};
