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
//
// Grouped by the part that writes them; a note says who else reads one.
// "frame" is the main window and its pages, the other names are the
// folders of the parts. The last group is written from more than one part.
struct RuntimeState
{
    // Written by finding, read there only.
    bool USEFIND_FLG = true;
    int FindOptionIndex = 0;
    // Where the next search walks from; follows the tree's selection.
    SearchStart TreeTopNode;
    bool CANCEL_FLG = false; // thumbnail run stopped
    bool ThumbnailMode = false;
    bool HistoryWindowActive = false;
    bool FavoriteListWindowOpen = false;
    bool FavoritesFromHistory = false;

    // Written by pictures.
    bool AutoShowViewerTab = true; // read by frame and web
    QString LoadedPictureFile;     // read by finding and frame
    bool ImageEditorOpen = false;
    bool ColorEditorOpen = false;

    // Written by media, read there only.
    QString NewPlayListName;
    bool VideoPlayListModified = false;
    bool MusicPlayListModified = false;
    bool PlayListEditing = false;
    bool NewPlayListCancelled = false;
    int VideoListIndex = 0;
    int MusicListIndex = 0;

    // Written by slideshow, read there only.
    bool RunSlideShowFile = false;

    // Written by web, read there only.
    QString PageURL;
    QString PageTitle;

    // Written by frame.
    int CurrentFilterIndex = 35;       // "All Files (*.*)"; read by finding
    QString EditorPictureFile;         // read by pictures
    bool RunSlideShowOnFolder = false; // read by slideshow
    bool PictureShownOnce = false;
    QString CurrentURLTitle; // read by none
    // Tabs (1-based index of the tab left last)
    int PreviousTabIndex = FindTab;
    bool ToggleBtnDragArmed = false; // read by pictures
    double ToggleBtnPressTime = 0;
    bool InternetTabOpened = false;

    // Neither written nor read by any part; start-up still resets them.
    bool FIND_ARRAY_FLG = true;
    double LoadStartTime = 0;
    QString SelectedVideoFile;
    QString SelectedMusicFile;
    bool CDPlaying = false;
    int SlideListIndex = 0;

    // Written from more than one part.
    // finding (favourites chooser), slideshow (its tab); read by finding.
    bool FavoritesForSlideShow = false;
    // finding, frame (routing), pictures, web (address window); read by all
    // of them and media.
    QString CurrentFile;
    // pictures (scan, download), frame (new picture); read by frame, pictures.
    bool AcquiredPictureUnsaved = false;
    // finding, frame, pictures, web; read by pictures.
    bool InternetPictureLoading = false;
    // pictures, frame (new picture); read by frame.
    bool InternetPictureShown = false;
    // Players: "0" the video player, "1" the music player.
    // frame (tab change), media; read by both.
    QString ActivePlayerIndex = QStringLiteral("0");
    // frame (at start-up), media; read by media.
    bool VideoListMinimized = false;
    bool PlayListOff = false;
    bool VideoPanelResizing = false;
    // frame (menu), web (favourites window); read by web.
    QString FavoritesMode;
    // frame (About box, address entry), web (browser, favourites); read by
    // frame.
    QString CurrentURL;
};

// Everything above, plus the state that lives from start-up to shutdown:
// the program folder, the options and colours, the current file and the
// flags of open windows.
struct SharedState : RuntimeState
{
    // Written by frame at start-up; read by every part.
    QString ProgramFolder;
    ColorScheme Colors;
    // On from the main window's load until the end of its first activation;
    // read by finding, pictures, slideshow and web.
    bool FirstActivationPending = false;
    bool QuickTipsOpen = false;

    // Written by finding, read there only.
    // The search's pattern list and the filter that matches it, as the
    // find dialog chose them.
    QString FILE_TYPE;
    int FindFileType = 0;
    bool FindDialogOpen = false;
    bool HistoryWindowOpen = false;
    bool FavoriteChooserOpen = false; // read by media and shared (drags)

    // Written by pictures, read there only.
    bool PrintWindowOpen = false;

    // Written by web.
    bool PictListWindowOpen = false; // read by frame
    bool IntFavoritesOpen = false;

    // Written from more than one part.
    // frame (load, option pages, tips), finding (view style); read by all.
    OptionsRecord Options;
    // finding, frame (load), pictures; read by the same.
    QString CurrentFileExt;
    // pictures, frame (new picture); read by frame and pictures.
    bool NEEDSAVE_FLG = false;
    // finding, frame (load, new picture), pictures; read by pictures.
    int CurrentPageNumber = 1;
    // The toolbar guard: -1 while code changes tool states, else 0. Set by
    // every part through ToolStateGuard and by pictures directly; read by
    // frame.
    int ToolStateUpdating = 0;
    // finding, frame (load); read by finding.
    QString LastThumbFolder;
    // finding, frame (load); read by finding.
    bool FavoriteListFromPictures = false;
};

// The one shared state of the program.
SharedState& State();

// Back to a freshly started program: every member to its start value.
// The test programs call it before each test.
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
