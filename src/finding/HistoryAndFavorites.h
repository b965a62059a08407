#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;
class Select1;
class SelFavorites1;
class SetFavList1;
struct FindingServices;

// What the history window and the favourite-list windows need of the main
// window and the other parts.
struct HistoryAndFavoritesHooks
{
    std::function<void(const QString& path)> DisplayFile;
    std::function<void(const QString& path)> AddFile; // the slide show's
    // Whether the slide show is there to take files.
    std::function<bool()> SlideShowBuilt;
    std::function<void()> ClearViewedFiles;
    // Sets a toolbar tool's state without running its command.
    std::function<void(const QString& toolId, int state)> SetToolState;
    std::function<QString()> MainListFolder;
    std::function<void(const QString& folder)> SetMainListFolder;
    std::function<void(const QString& folder)> SetSlideListFolder;
    std::function<QString(int code)> ImagingErrorText;
    // For tests: the chooser's clock and drag.
    std::function<qint64()> ChooserClock;
    std::function<void(QWidget* source, class QMimeData* data)> StartDrag;
};

// Opens and keeps the history window Select1, the favourite-list editor
// SetFavList1 and the chooser SelFavorites1, each created on first use and
// owned by the main window; fills their slots in FindingServices.
class HistoryAndFavorites : public QObject
{
    Q_OBJECT

public:
    HistoryAndFavorites(HistoryAndFavoritesHooks hooks, QWidget* mainWindow);
    ~HistoryAndFavorites() override;

    void ProvideServices(FindingServices& services);

    // ID_Select: loads the window when needed and shows it; it also gets the
    // focus while it is in use.
    void ShowHistoryWindow();
    // Records a file shown, loading the history window hidden when needed.
    void AddToHistory(const QString& path);
    // The editor opened from a picture: it selects the picture shown.
    void ShowFavoriteListDialog();
    void ShowFavoriteListEditor();
    void ShowFavoriteChooser();

    // At program end: the editor's question about unsaved changes; false
    // keeps the program open.
    bool QueryUnload();
    // Closes every one of these windows that is open, without questions.
    void UnloadWindows();

    // The windows while they are loaded, else null.
    Select1* History() const;
    SetFavList1* Editor() const;
    SelFavorites1* Chooser() const;

private:
    Select1* LoadHistoryWindow();

    HistoryAndFavoritesHooks hooks_;
    QPointer<QWidget> mainWindow_;
    QPointer<Select1> history_;
    QPointer<SetFavList1> editor_;
    QPointer<SelFavorites1> chooser_;
};
