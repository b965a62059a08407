#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <array>

#include "components/files/ShellTree.h"
#include "components/files/ThumbnailBuilder.h"
#include "finding/FindingHooks.h"

class QSplitter;
class QWidget;
class ShellFileList;
class ThumbnailView;

// The Find tab: the folder tree and file list, the file tools and the
// thumbnail view. It owns the tab's page with its controls; the main window
// places the page and calls the commands below from its dispatcher.
class FindingPart : public QObject
{
    Q_OBJECT

public:
    explicit FindingPart(FindingHooks hooks, QObject* parent = nullptr);
    // With the mounts and home folder the folder tree shows (tests).
    FindingPart(FindingHooks hooks, MountSource mounts, QString homeFolder,
                QObject* parent = nullptr);
    ~FindingPart() override;

    // The Find tab's page: Splitter1 (PTxShTree1 and PTxShList1) and ImagList1.
    QWidget* Page() const { return page_; }

    QSplitter* Splitter1 = nullptr;
    ShellTree* PTxShTree1 = nullptr;
    ShellFileList* PTxShList1 = nullptr;
    ThumbnailView* ImagList1 = nullptr;

    // Commands of the dispatcher.
    void GoUpOneFolder();
    void ShowListLargeIcons();
    void ShowListSmallIcons();
    void ShowListIconList();
    void ShowListDetails();
    void CollapseFolderTree();
    void ToggleThumbnails();

    // Event handlers of the tree and the list (connected here; callable).
    void ShowSelectedFolderCaption();
    void RefreshForNewFolder();
    void SelectListItem();
    void SelectClickedListItem();
    void OpenListItem();
    void AcceptListRequest(bool& answer);

    // Moves the file list to folder, as a folder change: the tree follows
    // and RefreshForNewFolder runs. False when folder is no folder.
    bool ChangeListFolder(const QString& folder);
    // The full path of the item selected in the file list; empty for none.
    QString SelectedItemPath() const;
    // The program wrote path: the file list shows it at once when it lists
    // the file's folder, without waiting for the folder's watch.
    void ShowWrittenFile(const QString& path);

    void FillPictureListFromFolder();
    // On unless path names an existing plain file that is not hidden.
    static bool IsFolderPath(const QString& path);

    // File tools.
    void EnableFileTools();
    void DisableFileTools();

    // Thumbnails.
    // Starts a build for the file list's folder and the current filter;
    // false when it did not start or ended at once without thumbnails.
    bool BuildThumbnails();
    void ShowThumbnailView();
    void ShowExplorerView();
    void OpenClickedThumbnail(int position);
    void ResetThumbDragMode();
    void ResetThumbDragModeAlt();
    bool ThumbnailBuildRunning() const;

    // Worker threads of the thumbnail builds; 0 means one per core.
    void SetThumbnailThreads(int threads);

    bool ThumbStopRequested = false;
    // The thumbnail view shows a finished (or stopped) build.
    bool ThumbnailsComplete = false;
    int ThumbCount = 0;
    std::array<int, 11> ThumbBitsTable{32, 24, 16, 8, 7, 6, 5, 4, 3, 2, 1};

signals:
    // A thumbnail build has ended (also when stopped or left; not when a
    // new build replaced it).
    void thumbnailBuildEnded();
    // The thumbnail view has taken in a change of its folder's files.
    void thumbnailsFollowed();

private:
    void Setup();
    void NodeSearch();
    void SelectItemSteps();
    void OpenRoutedFile(const QString& path);
    void OnTreeNodeSelected(int index);
    void OnListFolderChanged(const QString& folder);
    void OnListItemsChanged();
    void StartGeneration(const QList<int>& types);
    // A job's box, depth and background from the options.
    ThumbnailJob ThumbnailJobSettings() const;
    void FollowFolder();
    void ReceiveFollowingThumbnail(const QString& path, const QImage& image, int status);
    void ReceiveThumbnail(const QImage& image, const QString& path, int status);
    void AddThumbnailItem(const QString& path, const QImage& image);
    bool FinishBuild();
    void EndBuildSteps();
    void CancelRunningBuild();
    void SetStopToolPicture(const QString& file);
    void SetBusy(bool busy);

    FindingHooks hooks_;
    QPointer<QWidget> page_;
    ThumbnailBuilder* builder_ = nullptr;
    // Makes the thumbnails of files that came into the folder shown.
    ThumbnailBuilder* followBuilder_ = nullptr;
    QString buildFolder_;
    int buildFilter_ = -1;
    int lastThumbFilter_ = -1;
    int thumbsSkipped_ = 0;          // files of this build that gave no thumbnail
    QSet<QString> thumbsFailed_;     // not tried again while the folder shows
    QHash<QString, int> thumbOrder_; // the view's order of the folder's files
    bool thumbsWhole_ = false;       // the last build ran to its end
    bool followPending_ = false;     // the folder changed during a build
    bool busy_ = false;
};
