#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the main window and the Find tab call in the other parts of the
// program. Each part fills the slots of the procedures it has built when the
// main window composes it; an empty slot means the part does not provide
// that procedure in this build, and the tools that would call it stay
// disabled. Procedures report their own failures in message boxes.

using Procedure = std::function<void()>;
using PathProcedure = std::function<void(const QString&)>;
using PlayerProcedure = std::function<void(int playerIndex)>; // 0 video, 1 music

// A hidden list of the main window: full paths in the order added, one of
// them selected (List3, the pictures viewed; List6, the documents viewed).
struct ViewedFileList
{
    QStringList Entries;
    int ListIndex = -1; // the selected entry, -1 for none

    int ListCount() const { return static_cast<int>(Entries.size()); }
    // The selected entry, or "" when none is selected.
    QString SelectedEntry() const
    {
        return ListIndex >= 0 && ListIndex < ListCount() ? Entries.at(ListIndex) : QString();
    }
    // Entry index, or "" beyond either end.
    QString EntryAt(int index) const
    {
        return index >= 0 && index < ListCount() ? Entries.at(index) : QString();
    }
    void Clear()
    {
        Entries.clear();
        ListIndex = -1;
    }
};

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
    Procedure CopyPicture;      // the shown picture to the clipboard
    Procedure PrintPicture;     // shows the print window
    Procedure ShowProperties;   // shows the properties window
    Procedure RenameFile;       // shows the rename window for CurrentFile
    Procedure EditImage;        // shows the effects window
    Procedure EditColors;       // shows the colours window
    Procedure ShowPrinterSetup; // the printer set-up dialog of the print engine
    Procedure UnloadWindows;    // closes every picture window that is open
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
    Procedure BrowserPrint;      // gives the browser the focus and prints its page
    Procedure BrowserSaveAs;     // saves the browser's page under a new name
    Procedure BrowserProperties; // the properties of the browser's page
    Procedure ShowPictureAddressWindow;
    Procedure ShowInternetFavorites;
    // The text shown in the Documents tab's text view to the clipboard, as
    // plain text; nothing while that view is hidden or empty.
    Procedure CopyDocumentText;
    Procedure UnloadWindows;
};

// Finding files: the Find tab's tree, file list and thumbnails, the search
// and its dialog, the history window and the favourite lists. A window
// procedure brings its window to the front when it is open and shows it
// otherwise.
struct FindingServices
{
    Procedure FindFileRoutine; // the find dialog, then the search
    Procedure FindNext;
    Procedure ShowHistoryWindow; // Select1
    Procedure CollapseFolderTree;
    Procedure GoUpOneFolder;
    Procedure ToggleThumbnails;
    Procedure ShowListLargeIcons;
    Procedure ShowListSmallIcons;
    Procedure ShowListIconList;
    Procedure ShowListDetails;
    // The file list's filter mask: ";"-separated patterns ("*.JPG;*.JPE").
    PathProcedure SetFileListPattern;
    Procedure ShowFavoriteListDialog; // the list editor opened from a picture
    Procedure ShowFavoriteListEditor; // SetFavList1
    Procedure ShowFavoriteChooser;    // SelFavorites1
    Procedure ChooseComputerName;
    Procedure UnloadWindows;
};

// Procedures of the main window itself. Some are built by the frame's own
// classes, some by the Tools tab (help, tips, About) and by the tab strip
// and routing; the parts of the program call them too.
struct FrameServices
{
    PathProcedure DisplayFile;                   // routes a file to the viewer of its class
    Procedure OpenWithAssociatedProgram;         // CurrentFile with the desktop's program
    std::function<void(int tabIndex)> SelectTab; // 1-based, runs the tab change
    std::function<int()> SelectedTab;            // 1-based
    Procedure GoBackToPreviousTab;
    Procedure UnloadMainWindow; // closes the main window, which runs the shutdown

    Procedure ShowHelpContents;
    Procedure ShowHelpSearch;
    // The help page of a help context number; 0 for the main window's own.
    std::function<void(int helpContext)> ShowContextHelp;
    Procedure ShowQuickTips; // QuikTip1
    Procedure ShowAbout;     // About1

    // The View menu entry of a picture or document shown (the picture
    // loader and the document list call it).
    PathProcedure AddRecentViewMenuItem;
    // The history window's Clear: the View menu's file entries go, and the
    // lists of pictures and documents viewed are emptied.
    Procedure ClearViewedFiles;
    // Sets a tool's state and runs its command, as a click on it would; for
    // the code that relies on the command running (the search start ticking
    // a filter, the picture's double-click, the magnifier).
    std::function<void(const QString& toolId, int state)> SetToolStateAndRun;
};

// One set of slots per part, owned by the main window, with the hidden
// lists that several parts share.
struct ProgramServices
{
    PictureServices Pictures;
    MediaServices Media;
    SlideShowServices SlideShow;
    DocumentServices Documents;
    FindingServices Finding;
    FrameServices Frame;

    ViewedFileList List3; // pictures viewed since start-up
    ViewedFileList List6; // documents viewed since start-up
};

// Runs slot with the arguments when the part provides it; false when not.
template <typename Slot, typename... Args> bool CallIfProvided(const Slot& slot, Args&&... args)
{
    if (!slot)
        return false;
    slot(std::forward<Args>(args)...);
    return true;
}
