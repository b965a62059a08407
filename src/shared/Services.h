#pragma once

#include <QString>
#include <functional>

// What the main window and the Find tab call in the other parts of the
// program. Each part fills the slots of the procedures it has built when the
// main window composes it; an empty slot means the part does not provide
// that procedure in this build, and the tools that would call it stay
// disabled. Procedures report their own failures in message boxes.

using Procedure = std::function<void()>;
using PathProcedure = std::function<void(const QString&)>;
using PlayerProcedure = std::function<void(int playerIndex)>; // 0 video, 1 music

// Pictures and file operations.
struct PictureServices
{
    PathProcedure LoadImage; // a path, or an address while InternetPictureLoading
    // Asks for a new name and writes the file; true only when it was saved.
    std::function<bool(const QString& WrkFileName)> SaveFileAs;
    Procedure ShowPreviousPicture;
    Procedure ShowNextPicture;
    Procedure ViewFitImage;
    Procedure ViewNormal;
    Procedure ViewPan;
    Procedure ViewSnap;
    Procedure ViewStretch;
    Procedure ViewZoom;
    Procedure ViewMagnify;
    Procedure ResetPicture; // back to the picture as loaded
    Procedure ResizePicture;
    Procedure RemoveRedEye;
    Procedure AdjustBrightness;
    Procedure AdjustContrast;
    Procedure ShowOpenFileDialog;
    Procedure CloseCurrentFile;
    PathProcedure ConvertFile;
    Procedure DeleteCurrentFile;
    Procedure AcquireTwainPicture;
    Procedure SelectTwainSource;
    Procedure CreateNewFolder;
    Procedure ResizeImage; // fits the picture view to its page
    Procedure CheckInternetPictureTimeout;
    Procedure CopyPicture;    // the shown picture to the clipboard
    Procedure PrintPicture;   // shows the print window
    Procedure ShowProperties; // shows the properties window
    Procedure RenameFile;     // shows the rename window for CurrentFile
    Procedure EditImage;      // shows the effects window
    Procedure EditColors;     // shows the colours window
    Procedure UnloadWindows;  // closes every picture window that is open
};

// Media playback and play lists.
struct MediaServices
{
    PathProcedure LoadMediaFile;
    Procedure StopCD;
    Procedure LoadVideoPlayListNames;
    Procedure LoadMusicPlayListNames;
    Procedure MinVideoBtn_Click;
    PlayerProcedure PlayBtn_Click;
    PlayerProcedure PauseBtn_Click;
    PlayerProcedure StopBtn_Click;
    Procedure ShowSoundControls;
    Procedure ShowTracker;
    PlayerProcedure ToggleStatusBar;
    Procedure ListToggleBtn_Click;
    // Writes the open video or music play list if it was changed.
    Procedure SaveModifiedPlayLists;
};

// Slide shows.
struct SlideShowServices
{
    PathProcedure AddFile;
    Procedure ResetSlideShowSettings;
    Procedure LayoutSlideTab;
    Procedure SSFavoritesBtn_Click;
    Procedure RunSlideShow; // shows the full-screen slide-show window, modal
};

// Documents and Internet.
struct DocumentServices
{
    PathProcedure AddToDocumentList;
    PathProcedure LoadDocument;
    PathProcedure LoadText;
    Procedure ShowPreviousDocument;
    Procedure ShowNextDocument;
    Procedure SaveCurrentDocument;
    Procedure PrintCurrentDocument;
    Procedure ShowDocumentProperties;
    Procedure AddPageToInternetFavorites;
    Procedure ShowVisitedPagesBand;
    PathProcedure AddVisitedUrl;
    PathProcedure NavigateTo; // sends the Internet browser to an address
    Procedure BrowserBack;
    Procedure BrowserForward;
    Procedure BrowserHome;
    Procedure BrowserStop;
    Procedure BrowserRefresh;
    Procedure ShowPictureAddressWindow;
    Procedure ShowInternetFavorites;
    Procedure UnloadWindows;
};

// One set of slots per part, owned by the main window.
struct ProgramServices
{
    PictureServices Pictures;
    MediaServices Media;
    SlideShowServices SlideShow;
    DocumentServices Documents;
};

// Runs slot with the arguments when the part provides it; false when not.
template <typename Slot, typename... Args> bool CallIfProvided(const Slot& slot, Args&&... args)
{
    if (!slot)
        return false;
    slot(std::forward<Args>(args)...);
    return true;
}
