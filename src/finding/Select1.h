#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "components/window/DialogBase.h"

class QFrame;
class QLabel;
class QListWidget;
class QMimeData;
class QPushButton;
class QToolButton;

// What the history window calls in the main window and the other parts.
struct HistoryHooks
{
    std::function<void(const QString& path)> DisplayFile;
    // The slide show's AddFile; without it the slide-show button stays
    // disabled.
    std::function<void(const QString& path)> AddFile;
    // Removes the View menu's file entries and empties the lists of
    // pictures and documents viewed.
    std::function<void()> ClearViewedFiles;
    // Releases the ID_Select tool (a state change only, no command).
    std::function<void()> ReleaseSelectTool;
    // Brings the favourite-list chooser to the front, or shows it.
    std::function<void()> ShowFavoriteChooser;
    std::function<void()> UnloadFavoriteChooser;
};

// The history window: every file shown since the program started, shown
// again one after another, removed, handed to the slide show, and added to
// by dropping files, folders, thumbnails and favourites. Close only hides
// it; closing it for good (its close box, the slide-show button, the end of
// the program) loses the list.
class Select1 : public DialogWindowBase
{
    Q_OBJECT

public:
    explicit Select1(HistoryHooks hooks, QWidget* parent = nullptr);
    ~Select1() override;

    // Records a file shown: added at the end unless an entry already names
    // exactly that path.
    void AddShownFile(const QString& path);
    void AppendEntry(const QString& path);
    // Entries naming a renamed file take its new path (one entry a path).
    void RenameEntry(const QString& from, const QString& to);
    int EntryCount() const;
    QString Entry(int row) const;
    QStringList Entries() const;
    // Selects row (-1 for none) as a click would.
    void SelectEntry(int row);

    // Handlers.
    void Form_Activate() override;
    void List1_Click();
    void OKBtn_Click() override;
    void DeleteBtn_Click();
    void ClearBtn_Click();
    void SlideShowBtn_Click();
    void FavoriteBtn_Click();
    void CancelBtn_Click() override;
    void AddFolderFiles(const QString& folder);

    // Drops on the list and on the panel around it; true when taken.
    bool List1_DragDrop(const QMimeData* mime);
    bool Frame1_DragDrop(const QMimeData* mime);
    // Whether the list or the panel would take the data.
    bool List1_Accepts(const QMimeData* mime) const;
    bool Frame1_Accepts(const QMimeData* mime) const;

    // "*.JPG;*.JPE;..." for the 40 picture types.
    QString PicturePattern;

    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    QToolButton* DeleteBtn = nullptr;
    QToolButton* ClearBtn = nullptr;
    QPushButton* FavoriteBtn = nullptr;
    QToolButton* SlideShowBtn = nullptr;

protected:
    // Enter presses nothing.
    bool EnterPressed() override { return false; }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    // A dropped path: a folder goes to the folder question, anything else
    // is added; the first entry is then selected.
    void AddDroppedPath(const QString& path);

    HistoryHooks hooks_;
    bool firstActivation_ = true;
    bool unloaded_ = false;
};
