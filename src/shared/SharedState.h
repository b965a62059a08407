#pragma once

#include <QString>

#include "shared/ColorScheme.h"
#include "shared/OptionsRecord.h"
#include "shared/SearchStart.h"
#include "shared/TabIndex.h"

// The flags and texts that every window reads before anything has set them,
// with their start values. InitRuntimeState() puts them back to these
// values in one step at start-up; the options and colours are not touched
// by it (they come from their files).
struct RuntimeState
{
    // Search
    bool FIND_ARRAY_FLG = true;
    bool USEFIND_FLG = true;
    bool RUNSEARCH_FLG = false;
    bool CANCELSEARCH_FLG = false;
    int FindOptionIndex = 0;
    // Where the next search walks from; follows the tree's selection.
    SearchStart TreeTopNode;

    // Thumbnails
    bool CANCEL_FLG = false;
    bool ThumbnailsComplete = false;
    bool ThumbnailMode = false;

    // Filters: "All Files (*.*)"
    int CurrentFilterIndex = 35;

    // History window
    bool HistoryWindowActive = false;

    // Routing
    bool AutoShowViewerTab = true;
    bool PictureShownOnce = false;

    // Favourite lists
    bool FavoriteListWindowOpen = false;
    bool FavoritesFromHistory = false;
    bool FavoritesForSlideShow = false;

    // Current file
    QString CurrentFile;
    QString LoadedPictureFile;
    QString EditorPictureFile;

    // Pictures
    bool ImageEditorOpen = false;
    bool ColorEditorOpen = false;
    bool RedEyeMode = false;
    // The colour the main window's colour dialog last returned; it opens on it.
    ColorValue CommonDialogColor = 0;
    bool AcquiredPictureUnsaved = false;
    bool InternetPictureLoading = false;
    bool InternetPictureShown = false;
    double LoadStartTime = 0;
    QString LastSaveFolder;

    // Players: "0" the video player, "1" the music player
    QString ActivePlayerIndex = QStringLiteral("0");
    QString LastVideoFolder;
    QString LastMusicFolder;
    QString NewPlayListName;
    QString SelectedVideoFile;
    QString SelectedMusicFile;
    bool VideoPlayListModified = false;
    bool MusicPlayListModified = false;
    bool ListToggleBusy = false;
    bool PlayListEditing = false;
    bool NewPlayListCancelled = false;
    bool CDPlaying = false;
    bool MusicListMinimized = false;
    bool PlayerPanelMinimized = false;
    int VideoListIndex = 0;
    int MusicListIndex = 0;
    bool VideoListMinimized = false;
    bool PlayListOff = false;
    bool VideoPanelResizing = false;
    // On until the first click on a music list: Play does not restart the
    // music list, and the end of a music file does not step through it.
    bool MusicListUnused = true;

    // Slide show
    bool RunSlideShowOnFolder = false;
    bool RunSlideShowFile = false;
    int SlideListIndex = 0;

    // Documents and Internet
    QString FavoritesMode;
    QString CurrentURL;
    QString CurrentURLTitle;
    QString PageURL;
    QString PageTitle;

    // Tabs (1-based index of the tab left last)
    int PreviousTabIndex = FindTab;
    bool ToggleBtnDragArmed = false;
    double ToggleBtnPressTime = 0;
    bool InternetTabOpened = false;

    // Options page
    bool SearchPageShown = false;
    bool ThumbsPageShown = false;
};

// Everything above, plus the state that lives from start-up to shutdown:
// the program folder, the options and colours, the current file and the
// flags of open windows.
struct SharedState : RuntimeState
{
    QString ProgramFolder;
    OptionsRecord Options;
    ColorScheme Colors;

    QString CurrentFileExt;
    bool NEEDSAVE_FLG = false;
    int CurrentPageNumber = 1;

    // The toolbar guard: -1 while code changes tool states, else 0.
    int ToolStateUpdating = 0;
    // On from the main window's load until the end of its first activation.
    bool FirstActivationPending = false;

    QString LastThumbFolder;
    // The search's pattern list and the filter that matches it, as the
    // find dialog chose them.
    QString FILE_TYPE;
    int FindFileType = 0;
    bool QuickTipsOpen = false;
    bool FindDialogOpen = false;
    bool HistoryWindowOpen = false;
    bool FavoriteChooserOpen = false;
    bool PictListWindowOpen = false;
    bool PrintWindowOpen = false;
    bool IntFavoritesOpen = false;
    bool FavoriteListFromPictures = false;
};

// The one shared state of the program.
SharedState& State();

// Back to a freshly started program: every member to its start value.
// Tests call it between cases.
void ResetSharedState();

// Puts the run-time members back to their start values, leaving the
// options, colours, program folder and window flags as they are.
void ResetRuntimeState(SharedState& state);

// Sets ToolStateUpdating for its lifetime and restores the value it found.
class ToolStateGuard
{
public:
    ToolStateGuard();
    ~ToolStateGuard();
    ToolStateGuard(const ToolStateGuard&) = delete;
    ToolStateGuard& operator=(const ToolStateGuard&) = delete;

private:
    int previous_;
};
