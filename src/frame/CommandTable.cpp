/*
 * Describes the main toolbar as data and loads it into a ToolBarComponent. Three lists hold the
 * tools, the bands and the menus; the Defined functions build each on first use and hand out the
 * same list from then on. BuildCommandTable walks them: it creates the tools, fills the menus and
 * bands by identifier, and binds the shortcut keys last. Keys have no field of their own:
 * ToolTipKey reads them from the end of the tooltip, so editing a tooltip can change a key. An
 * identifier ties a tool's row to its places and must be spelled the same wherever it stands.
 */
#include "frame/CommandTable.h"

#include <QIcon>
#include <QRegularExpression>

#include "components/window/IconsOnDemand.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Aliases for the rows of MakeTools, equal to the enumerators they name. The kind is handed to
// AddTool when the tool is created, while the other fields follow through setters.
constexpr ToolKind kButton = ToolKind::Button;
constexpr ToolKind kState = ToolKind::StateButton;
constexpr ToolKind kDropDown = ToolKind::DropDown;
constexpr ToolKind kStateDropDown = ToolKind::StateDropDown;
constexpr ToolKind kCombo = ToolKind::Combo;
constexpr ToolKind kLabel = ToolKind::Label;
constexpr ToolKind kMenu = ToolKind::Menu;

// Goes to ID_IntURLEnter through SetPrompt, since a row has no field for a prompt; that tool's
// caption and tooltip are separate texts. The blank at the end is part of the prompt.
const QString kAddressPrompt = QStringLiteral("Enter Web Site Page Location (URL): ");

// Identifier, caption, kind, category, group, tooltip, picture, state.
std::vector<ToolDefinition> MakeTools()
{
    // Fields are matched by position, so a row without a group still needs {} before its tooltip;
    // leaving it out would move the tooltip into the group and the picture name into the tooltip.
    // The state may be left off the end: only ID_ViewNormal gives one, 1, and the other rows take
    // the member's default. _L1 makes a view of the literal and reads each byte as one character,
    // so a letter outside ASCII in a UTF-8 source would come out as several. Row order is the
    // order in which the tools are created.
    return {
        // The menu bar.
        {"ID_mnuFile"_L1, "&File"_L1, kMenu, "Menu"_L1, {}, {}, {}},
        {"ID_mnuEdit"_L1, "&Edit"_L1, kMenu, "Menu"_L1, {}, {}, {}},
        {"ID_mnuView"_L1, "&View"_L1, kMenu, "Menu"_L1, {}, {}, {}},
        {"ID_mnuSlideShow"_L1, "&Slide Show"_L1, kMenu, "Menu"_L1, {}, {}, {}},
        {"ID_mnuUtilities"_L1, "&Utilities"_L1, kMenu, "Menu"_L1, {}, {}, {}},
        {"ID_mnuHelp"_L1, "&Help"_L1, kMenu, "Menu"_L1, {}, {}, {}},
        {"ID_Separator"_L1, "Separator"_L1, kButton, "General"_L1, {}, {}, {}},
        {"ID_Separator2"_L1, "Separator2"_L1, kButton, "General"_L1, {}, {}, {}},
        {"ID_FilterName"_L1,
         "Filter Name"_L1,
         kLabel,
         "Menu"_L1,
         {},
         "Name of current Filter Used"_L1,
         {}},
        {"ID_Date"_L1, "Date"_L1, kLabel, "Menu"_L1, {}, {}, {}},
        {"ID_Time"_L1, "Time"_L1, kLabel, "Menu"_L1, {}, {}, {}},

        // File menu.
        {"ID_mnuOpenFile"_L1,
         "&Open File"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Open File"_L1,
         "open"_L1},
        {"ID_mnuOpenFilelnterent"_L1,
         "Open File located on the Internet"_L1,
         kButton,
         "FileMenu"_L1,
         {},
         "Open File on the Internet"_L1,
         "open-internet"_L1},
        {"ID_mnuOpenOLE"_L1,
         "Open File with another Application"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Open Picture or File with another Program as specified by Windows Explorer"_L1,
         "open-with"_L1},
        {"ID_mnuCloseFile"_L1,
         "Close File"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Close Open File"_L1,
         "close-file"_L1},
        {"ID_mnuSelectFiles"_L1,
         "Select Files"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Select Files"_L1,
         "history"_L1},
        {"ID_mnuSelectFavoriteList"_L1,
         "Select Favorite List"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Select List of Favoriye Pictures or Multimedia Files"_L1,
         "favorites-list"_L1},
        {"ID_mnuCreateFavoriteList"_L1,
         "Create Favorite List"_L1,
         kButton,
         "FileMenu"_L1,
         {},
         "Create or Change Favorite Lists"_L1,
         "favorites-edit"_L1},
        {"ID_mnuFileBackPrevious"_L1,
         "Go Back to Previous Tab"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Go Back to previous Tab"_L1,
         "previous-tab"_L1},
        {"ID_mnuFindFiles"_L1,
         "Find Files"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Find Files"_L1,
         "find"_L1},
        {"ID_mnuFindNextFolderwithFiles"_L1,
         "Find Next Folder with File Type"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Find the next Folder with the file or file type searching for"_L1,
         "find-next"_L1},
        {"ID_mnuTwainAcquirePicture"_L1,
         "Twain Acquire Picture"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Load Picture from Twain Supported Source"_L1,
         {}},
        {"ID_mnuTwainSelectSource"_L1,
         "Twain Select Source"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Select Source to Acquire Picture"_L1,
         {}},
        {"ID_mnuFileCreateNewFolder"_L1,
         "Create New Folder"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Create new Folder"_L1,
         "new-folder"_L1},
        {"ID_mnuSaveFileAs"_L1,
         "Save File As"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Save File with a different Name or Folder Location"_L1,
         "save-as"_L1},
        {"ID_mnuRenameFile"_L1,
         "Rename File"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Rename File"_L1,
         "rename"_L1},
        {"ID_mnuDeleteFile"_L1,
         "Delete File"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Delete Highlighted File"_L1,
         "delete"_L1},
        {"ID_mnuConvertFiles"_L1,
         "Convert Files"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Convert File to another File Type"_L1,
         "convert"_L1},
        {"ID_mnuProperties"_L1,
         "Properties"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Display File Properties"_L1,
         "properties"_L1},
        {"ID_mnuPrintFiles"_L1,
         "Print Files"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Print the Selected File"_L1,
         "print"_L1},
        {"ID_mnuSetUpPrinter"_L1,
         "Set Up Printer"_L1,
         kLabel,
         "FileMenu"_L1,
         {},
         "Printer Setup and Selection"_L1,
         {}},
        {"ID_mnuExit"_L1, "Exit"_L1, kLabel, "FileMenu"_L1, {}, "Exit the Skarnel"_L1, "exit"_L1},

        // Edit menu.
        {"ID_mnuCopy"_L1,
         "Copy"_L1,
         kLabel,
         "EditMenu"_L1,
         {},
         "Copy Picture to the ClipBoard"_L1,
         "copy"_L1},
        {"ID_mnuPaste"_L1,
         "Paste"_L1,
         kLabel,
         "EditMenu"_L1,
         {},
         "Paste Picture from the ClipBoard"_L1,
         "paste"_L1},
        {"ID_mnuImageReset"_L1,
         "Reset to Original"_L1,
         kLabel,
         "EditMenu"_L1,
         {},
         "Reset Picture back to Original"_L1,
         "reset"_L1},
        {"ID_mnuRemoveRed-Eye"_L1,
         "Remove Red-Eye"_L1,
         kButton,
         "EditMenu"_L1,
         {},
         "Remove Red Eye from Photograph"_L1,
         "red-eye"_L1},
        {"ID_mnuBrightness"_L1,
         "Picture Brightness"_L1,
         kButton,
         "EditMenu"_L1,
         {},
         "Change Picture Brightness"_L1,
         "brightness"_L1},
        {"ID_mnuContrast"_L1,
         "Picture Contrast"_L1,
         kButton,
         "EditMenu"_L1,
         {},
         "Change Picture Contrast"_L1,
         "contrast"_L1},

        // View menu.
        {"ID_mnuCollapseExplorerTreeList"_L1,
         "Collapse ExplorerTree List"_L1,
         kLabel,
         "General"_L1,
         {},
         "Collapse the Expanded Device,Disk,Folder Tree List"_L1,
         "collapse"_L1},

        // Slide Show menu.
        {"ID_mnuRunSlideShow"_L1,
         "Run Slide Show"_L1,
         kLabel,
         "SlideShowMenu"_L1,
         {},
         "Run Slide Show on Selected Pictures"_L1,
         "slideshow-run"_L1},
        {"ID_mnuCreateSlideShow"_L1,
         "Create Slide Show"_L1,
         kButton,
         "SlideShowMenu"_L1,
         {},
         "Create Custom Slide Show"_L1,
         "slideshow-create"_L1},
        {"ID_mnuRunSlideShowonCurrentFolder"_L1,
         "Run Slide Show on Current Folder"_L1,
         kLabel,
         "SlideShowMenu"_L1,
         {},
         "Run Slide Show on current Folder"_L1,
         "slideshow-folder"_L1},

        // Utilities menu.
        {"ID_mnuCreateandChangeFavoriteLists"_L1,
         "Create and Change Favorite Lists"_L1,
         kLabel,
         "UtilitiesMenu"_L1,
         {},
         "Select Files for lists that can be loaded for viewing"_L1,
         "favorites-edit"_L1},
        {"ID_mnuSetColorsforSkarnel"_L1,
         "Set Colors for Skarnel"_L1,
         kLabel,
         "UtilitiesMenu"_L1,
         {},
         "Set colors for windows and window components"_L1,
         "colors"_L1},
        {"ID_mnuSetSkarnelOptions"_L1,
         "Set Skarnel Options"_L1,
         kLabel,
         "UtilitiesMenu"_L1,
         {},
         "Set various Functional and Window Options for the Skarnel"_L1,
         "options"_L1},
        {"ID_mnuUtilitiesSetComputer"_L1,
         "Set Computer Name"_L1,
         kLabel,
         "UtilitiesMenu"_L1,
         {},
         "Select Computer Name for Identification on Local Area Network"_L1,
         {}},

        // Help menu.
        {"ID_mnuHelpTableofContents"_L1,
         "Help Table of Contents"_L1,
         kLabel,
         "HelpMenu"_L1,
         {},
         "Help Table of Contents"_L1,
         "help-contents"_L1},
        {"ID_mnuHelpSearch"_L1,
         "Search for Help Topics"_L1,
         kLabel,
         "HelpMenu"_L1,
         {},
         "Search for Help Topics in the Help Text"_L1,
         {}},
        {"ID_mnuViewQuickTips"_L1,
         "View Quick Tips"_L1,
         kButton,
         "HelpMenu"_L1,
         {},
         "View Quick Tips"_L1,
         "tips"_L1},
        {"ID_mnuHelpAbout"_L1,
         "About the Lumivex"_L1,
         kLabel,
         "HelpMenu"_L1,
         {},
         "Read About the Lumivex"_L1,
         "about"_L1},

        // Find tab.
        {"ID_Find"_L1,
         "Find Files"_L1,
         kState,
         "ToolOpen"_L1,
         {},
         "Find Pictures and Multimedia Files - F2"_L1,
         "find"_L1},
        {"ID_FindNext"_L1,
         "Find Next"_L1,
         kButton,
         "ToolOpen"_L1,
         {},
         "Find Next File Location"_L1,
         "find-next"_L1},
        {"ID_Select"_L1,
         "Select"_L1,
         kState,
         "ToolOpen"_L1,
         {},
         "Select File to View or Play"_L1,
         "history"_L1},
        {"ID_Print"_L1,
         "Print"_L1,
         kState,
         "ToolOpen"_L1,
         {},
         "Print Highlighted File"_L1,
         "print"_L1},
        {"ID_Collapse"_L1,
         "Collapse"_L1,
         kButton,
         "ToolOpen"_L1,
         {},
         "Collapse Device/Folder Tree View - Shift+Del"_L1,
         "collapse"_L1},
        {"ID_UpFolder"_L1,
         "Up Folder"_L1,
         kButton,
         "ToolOpen"_L1,
         {},
         "Move up one Folder - Shift+Ins"_L1,
         "up-folder"_L1},
        {"ID_ThumbNails"_L1,
         "ThumbNails"_L1,
         kButton,
         "ToolOpen"_L1,
         {},
         "View Picture ThumbNails - Ctrl+Ins"_L1,
         "thumbnails"_L1},
        {"ID_Stop"_L1,
         "ThumbNails"_L1,
         kButton,
         "ToolOpen"_L1,
         {},
         "Stop ThumbNail Loading - Shift+Ctrl+F1"_L1,
         "stop"_L1},
        {"ID_ViewBtn"_L1,
         "View"_L1,
         kDropDown,
         "ToolOpen"_L1,
         {},
         "View Files using Large Icons, Small Icons, Icon Lists, or File Details"_L1,
         "view-list"_L1},
        {"ID_FilterBtn"_L1,
         "Filter"_L1,
         kStateDropDown,
         "ToolOpen"_L1,
         {},
         "Filter Files by File Types and Groups - Ctrl H"_L1,
         "filter"_L1},
        {"ID_HelpOpen"_L1,
         "Help"_L1,
         kButton,
         "ToolOpen"_L1,
         {},
         "Help with Finding and Opening Files"_L1,
         "help"_L1},

        // File-list view pop-up.
        {"ID_mnuViewDropDownMenu"_L1, "mnuViewDropDown"_L1, kMenu, "ToolOpenView"_L1, {}, {}, {}},
        {"ID_LargeIcons"_L1, "Large Icons"_L1, kState, "ToolOpenView"_L1, "Icon Type"_L1,
         "View Files using Large Icons"_L1, "view-large"_L1},
        {"ID_SmallIcons"_L1, "Small Icons"_L1, kState, "ToolOpenView"_L1, "Icon Type"_L1,
         "View Files using Small Icons"_L1, "view-small"_L1},
        {"ID_ListIcons"_L1, "List Icons"_L1, kState, "ToolOpenView"_L1, "Icon Type"_L1,
         "View Icons using List of Icons"_L1, "view-list"_L1},
        {"ID_Details"_L1, "Details"_L1, kState, "ToolOpenView"_L1, "Icon Type"_L1,
         "View File showing Details"_L1, "view-details"_L1},

        // Filter pop-up: its entries are added at start-up.
        {"ID_mnuFileFilterDropDown"_L1, "mnuFileFilter"_L1, kMenu, "ToolOpenFilter"_L1, {}, {}, {}},

        // Pictures tab.
        {"ID_Back"_L1,
         "Back"_L1,
         kButton,
         "ToolPicture"_L1,
         {},
         "Go Back to Previous Picture - Shift F7"_L1,
         "back"_L1},
        {"ID_Forward"_L1,
         "Forward"_L1,
         kButton,
         "ToolPicture"_L1,
         {},
         "Go to next Picture - Shift F8"_L1,
         "forward"_L1},
        {"ID_ViewImage"_L1,
         "View"_L1,
         kDropDown,
         "ToolPicture"_L1,
         {},
         "View Picture Options - Shift F9"_L1,
         "view-picture"_L1},
        {"ID_PrintImage"_L1,
         "Print Image"_L1,
         kButton,
         "ToolPicture"_L1,
         {},
         "Print Picture - Shift F10"_L1,
         "print"_L1},
        {"ID_Resize"_L1,
         "Resize"_L1,
         kButton,
         "ToolPicture"_L1,
         {},
         "Resize the Picture - Ctrl J"_L1,
         "resize"_L1},
        {"ID_EditImage"_L1, "Edit Image"_L1, kState, "ToolPicture"_L1, "Edit"_L1,
         "Edit Image - Ctrl K"_L1, "edit-image"_L1},
        {"ID_EditColors"_L1, "Edit Colors"_L1, kState, "ToolPicture"_L1, "Edit"_L1,
         "Edit Picture Colors - Ctrl M"_L1, "colors"_L1},
        {"ID_SaveImage"_L1,
         "Save Image"_L1,
         kButton,
         "ToolPicture"_L1,
         {},
         "Save Picture"_L1,
         "save"_L1},
        {"ID_PicFavorites"_L1,
         "Favorites"_L1,
         kButton,
         "ToolPicture"_L1,
         {},
         "Add Current Picture to Favorite List - Ctrl N"_L1,
         "favorites-add"_L1},
        {"ID_HelpImage"_L1,
         "Help"_L1,
         kButton,
         "ToolPicture"_L1,
         {},
         "Help with Picture Viewer and Editor"_L1,
         "help"_L1},

        // Picture view-mode pop-up.
        {"ID_mnuImageViewDropDown"_L1, "ImageView"_L1, kMenu, "ToolPictureView"_L1, {}, {}, {}},
        {"ID_ViewNormal"_L1, "Normal"_L1, kState, "ToolPictureView"_L1, "ToolStretch"_L1,
         "View Picture as Normal Size"_L1, "view-normal"_L1, 1},
        {"ID_ViewStretch"_L1, "Stretch Image to Window"_L1, kState, "ToolPictureView"_L1,
         "ToolStretch"_L1, "Stretch Picture into Window Frame"_L1, "view-stretch"_L1},
        {"ID_ViewZoom"_L1, "Zoom"_L1, kState, "ToolPictureView"_L1, "ToolStretch"_L1,
         "Zoom in on Image"_L1, "zoom"_L1},
        {"ID_ViewSnap"_L1, "Snap Image to Window"_L1, kButton, "ToolPictureView"_L1,
         "ToolStretch"_L1, "Snap Picture into Frame Size"_L1, "snap"_L1},
        {"ID_ViewFitImage"_L1, "Fit Image to Window"_L1, kState, "ToolPictureView"_L1,
         "ToolStretch"_L1, "Fit Image to Window"_L1, "fit"_L1},
        {"ID_ViewMagnify"_L1,
         "Magnify"_L1,
         kState,
         "ToolPictureView"_L1,
         {},
         "Magnify Areas of Picture"_L1,
         "magnify"_L1},
        {"ID_ViewPan"_L1,
         "Pan Image"_L1,
         kState,
         "ToolPictureView"_L1,
         {},
         "Pan View of image"_L1,
         "pan"_L1},

        // Videos and Music tabs.
        {"ID_PlayBtn"_L1, "Play Video"_L1, kState, "Player"_L1, "Player"_L1,
         "Play Video or Music - Ctrl Q"_L1, "play"_L1},
        {"ID_Pause"_L1, "Pause"_L1, kState, "Player"_L1, "Player"_L1,
         "Pause Video or Music from Playing - Ctrl U"_L1, "pause"_L1},
        {"ID_StopVideo"_L1, "Stop Video"_L1, kState, "Player"_L1, "Player"_L1,
         "Stop Video or Music from Playing - Ctrl Z"_L1, "stop-media"_L1},
        {"ID_Sound"_L1,
         "Sound Control"_L1,
         kState,
         "Player"_L1,
         {},
         "Control Sound Volume Display for Video or Music Player - Ctrl F10"_L1,
         "volume"_L1},
        {"ID_Tracker"_L1,
         "Tracker Control"_L1,
         kState,
         "Player"_L1,
         {},
         "Video or Music File Position Control - Ctrl F11"_L1,
         "tracker"_L1},
        {"ID_Status"_L1,
         "Status"_L1,
         kState,
         "Player"_L1,
         {},
         "Display Media Player Status - Ctrl F12"_L1,
         "status"_L1},
        {"ID_ListToggle"_L1,
         "Use File"_L1,
         kState,
         "Player"_L1,
         {},
         "Toggle between Play List and Individual Files"_L1,
         "playlist"_L1},
        {"ID_PlayHelp"_L1,
         "Help"_L1,
         kState,
         "Player"_L1,
         {},
         "Display Help with Video and Music Player"_L1,
         "help"_L1},

        // Documents tab.
        {"ID_TxtBack"_L1,
         "Backward"_L1,
         kButton,
         "ToolText"_L1,
         {},
         "Go Back one Page - Shift F1"_L1,
         "back"_L1},
        {"ID_TxtForward"_L1,
         "Forward"_L1,
         kButton,
         "ToolText"_L1,
         {},
         "Move Forward one Page - Shift F2"_L1,
         "forward"_L1},
        {"ID_TxtPrint"_L1,
         "Print Page"_L1,
         kButton,
         "ToolText"_L1,
         {},
         "Print current Document or Text - Shift F3"_L1,
         "print"_L1},
        {"ID_TxtSave"_L1,
         "Save"_L1,
         kButton,
         "ToolText"_L1,
         {},
         "Save Text Page - Shift F4"_L1,
         "save"_L1},
        {"ID_TxtProperties"_L1,
         "Properties"_L1,
         kButton,
         "ToolText"_L1,
         {},
         "View Text or Document Properties - Shift F5"_L1,
         "properties"_L1},
        {"ID_TxtHelp"_L1,
         "Help"_L1,
         kButton,
         "ToolText"_L1,
         {},
         "Help with Text and Document Display"_L1,
         "help"_L1},

        // Internet tab.
        {"ID_IntBack"_L1,
         "Back"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Move Back to Previous Page - Ctrl F1"_L1,
         "back"_L1},
        {"ID_IntForward"_L1,
         "Forward"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Move Forward one Page - Ctrl F2"_L1,
         "forward"_L1},
        {"ID_IntHome"_L1,
         "Home"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Display current Home Web Page - Ctrl F3"_L1,
         "home"_L1},
        {"ID_IntStop"_L1,
         "Stop"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Stop Loading Web Page - Ctrl F4"_L1,
         "stop"_L1},
        {"ID_IntRefresh"_L1,
         "Refresh"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Refresh Current Web Page - Ctrl F5"_L1,
         "refresh"_L1},
        {"ID_IntPrint"_L1,
         "Print"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Print Web Page - Ctrl F6"_L1,
         "print"_L1},
        {"ID_IntSave"_L1,
         "Save"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Save current Web Page - Ctrl F7"_L1,
         "save"_L1},
        {"ID_IntProperties"_L1,
         "Properties"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Display Web page Properties - Ctrl F9"_L1,
         "properties"_L1},
        {"ID_IntFavorites"_L1,
         "Favorites"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Display Favorite Internet Web Pages - Shift+Ctrl+F9"_L1,
         "favorites"_L1},
        {"ID_IntAddFavorite"_L1,
         "Add"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Add Current Web Page to Internet Favorites - Shift+Ctrl+F10"_L1,
         "favorites-add"_L1},
        {"ID_IntVisited"_L1,
         "Visited"_L1,
         kState,
         "ToolInternet"_L1,
         {},
         "Enter Web Site Page Address or Select from Visited Web Pages - Shift+Ctrl+F11"_L1,
         "visited"_L1},
        {"ID_IntHelp"_L1,
         "Help"_L1,
         kButton,
         "ToolInternet"_L1,
         {},
         "Display Help with Internet Tab"_L1,
         "help"_L1},

        // Address bar.
        {"ID_IntURLEnter"_L1,
         "Enter Web Site Address or Select from Visited Sites"_L1,
         kCombo,
         "ToolInternetURL"_L1,
         {},
         "Enter the Web Site Page Location (URL) or Select Web Page from Previously Visited "
         "Sites and Press Enter"_L1,
         {}},
        {"ID_IntGo"_L1,
         "Go to Web Site"_L1,
         kButton,
         "ToolInternetURL"_L1,
         {},
         "Go to Web Site Page"_L1,
         "go"_L1},

        // Placed nowhere.
        {"ID_mnuCut"_L1, "Cut"_L1, kLabel, "Menu"_L1, {}, "Cut"_L1, {}},
    };
}

// Builds the bands in the order in which BuildCommandTable adds them. Each starts with its name,
// followed by identifiers from MakeTools, first place to last. A tool may stand in a band more
// than once: MenuBar1 names ID_Separator2 five times, yet the tool has one row and gets one
// SetBlank call. A tool may also stand in no band and no menu, as ID_mnuCut does.
std::vector<PlacementDefinition> MakeBands()
{
    // A view without text marks a separator. BuildCommandTable tests each entry with isEmpty and
    // appends a separator in its place, so a tool's identifier must not be empty. ID_Separator and
    // ID_Separator2 are something else: tools with rows of their own, shown as gaps. ToolBarText
    // uses both, with ID_Separator before and after sep to widen the space.
    const QLatin1StringView sep;
    return {
        {"MenuBar1"_L1,
         {"ID_mnuFile"_L1, "ID_mnuEdit"_L1, "ID_mnuView"_L1, "ID_mnuSlideShow"_L1,
          "ID_mnuUtilities"_L1, "ID_mnuHelp"_L1, "ID_Separator"_L1, "ID_Separator2"_L1,
          "ID_Separator2"_L1, "ID_FilterName"_L1, "ID_Separator2"_L1, "ID_Separator2"_L1,
          "ID_Separator"_L1, "ID_Date"_L1, "ID_Separator"_L1, "ID_Separator2"_L1, "ID_Time"_L1}},
        {"ToolBarOpn1"_L1,
         {"ID_Find"_L1, "ID_FindNext"_L1, "ID_Select"_L1, "ID_Print"_L1, "ID_Collapse"_L1,
          "ID_UpFolder"_L1, "ID_ThumbNails"_L1, "ID_Stop"_L1, "ID_ViewBtn"_L1, "ID_FilterBtn"_L1,
          sep, "ID_HelpOpen"_L1}},
        {"ToolBarPict"_L1,
         {"ID_Back"_L1, "ID_Forward"_L1, sep, "ID_ViewImage"_L1, "ID_PrintImage"_L1, sep,
          "ID_Resize"_L1, "ID_EditImage"_L1, "ID_EditColors"_L1, "ID_SaveImage"_L1,
          "ID_PicFavorites"_L1, sep, "ID_HelpImage"_L1}},
        {"ToolBarPlay"_L1,
         {"ID_PlayBtn"_L1, "ID_Pause"_L1, "ID_StopVideo"_L1, sep, "ID_Sound"_L1, "ID_Tracker"_L1,
          "ID_Status"_L1, "ID_ListToggle"_L1, sep, "ID_PlayHelp"_L1}},
        {"ToolBarText"_L1,
         {"ID_TxtBack"_L1, "ID_TxtForward"_L1, "ID_Separator"_L1, sep, "ID_Separator"_L1,
          "ID_TxtPrint"_L1, "ID_TxtSave"_L1, "ID_TxtProperties"_L1, "ID_Separator"_L1, sep,
          "ID_Separator"_L1, "ID_Separator"_L1, "ID_TxtHelp"_L1}},
        {"ToolBarInternet"_L1,
         {"ID_IntBack"_L1, "ID_IntForward"_L1, "ID_IntHome"_L1, sep, "ID_IntStop"_L1,
          "ID_IntRefresh"_L1, "ID_IntPrint"_L1, "ID_IntSave"_L1, "ID_IntProperties"_L1, sep,
          "ID_IntFavorites"_L1, "ID_IntAddFavorite"_L1, "ID_IntVisited"_L1, sep, "ID_IntHelp"_L1}},
        {"ToolBarURLEnter"_L1, {"ID_IntURLEnter"_L1, "ID_IntGo"_L1}},
    };
}

// Builds the content of each menu under its owner, a tool of kind kMenu. The six owners of the
// menu bar also stand in MenuBar1; the three pop-ups stand in no band. Unusual spellings such as
// ID_mnuOpenFilelnterent and ID_mnuRemoveRed-Eye match their rows in MakeTools letter for letter,
// so change them in both places or not at all. CommandDispatcher goes by these identifiers as
// well.
std::vector<PlacementDefinition> MakeMenus()
{
    // Marks a separator as in MakeBands; the five in ID_mnuFile split that menu into six blocks.
    // An empty list is not the same as an empty entry: the {} of ID_mnuFileFilterDropDown appends
    // nothing, while a single sep there would append a separator.
    const QLatin1StringView sep;
    return {
        {"ID_mnuFile"_L1,
         {"ID_mnuOpenFile"_L1,
          "ID_mnuOpenFilelnterent"_L1,
          "ID_mnuOpenOLE"_L1,
          "ID_mnuCloseFile"_L1,
          "ID_mnuSelectFiles"_L1,
          "ID_mnuSelectFavoriteList"_L1,
          "ID_mnuCreateFavoriteList"_L1,
          "ID_mnuFileBackPrevious"_L1,
          sep,
          "ID_mnuFindFiles"_L1,
          "ID_mnuFindNextFolderwithFiles"_L1,
          sep,
          "ID_mnuTwainAcquirePicture"_L1,
          "ID_mnuTwainSelectSource"_L1,
          sep,
          "ID_mnuFileCreateNewFolder"_L1,
          "ID_mnuSaveFileAs"_L1,
          "ID_mnuRenameFile"_L1,
          "ID_mnuDeleteFile"_L1,
          "ID_mnuConvertFiles"_L1,
          "ID_mnuProperties"_L1,
          sep,
          "ID_mnuPrintFiles"_L1,
          "ID_mnuSetUpPrinter"_L1,
          sep,
          "ID_mnuExit"_L1}},
        {"ID_mnuEdit"_L1,
         {"ID_mnuCopy"_L1, "ID_mnuPaste"_L1, sep, "ID_mnuImageReset"_L1, "ID_mnuRemoveRed-Eye"_L1,
          "ID_mnuBrightness"_L1, "ID_mnuContrast"_L1}},
        {"ID_mnuView"_L1, {"ID_mnuCollapseExplorerTreeList"_L1}},
        {"ID_mnuSlideShow"_L1,
         {"ID_mnuRunSlideShow"_L1, "ID_mnuCreateSlideShow"_L1,
          "ID_mnuRunSlideShowonCurrentFolder"_L1}},
        {"ID_mnuUtilities"_L1,
         {"ID_mnuCreateandChangeFavoriteLists"_L1, "ID_mnuSetColorsforSkarnel"_L1,
          "ID_mnuSetSkarnelOptions"_L1, sep, "ID_mnuUtilitiesSetComputer"_L1}},
        {"ID_mnuHelp"_L1,
         {"ID_mnuHelpTableofContents"_L1, "ID_mnuHelpSearch"_L1, "ID_mnuViewQuickTips"_L1, sep,
          "ID_mnuHelpAbout"_L1}},
        {"ID_mnuViewDropDownMenu"_L1,
         {"ID_LargeIcons"_L1, "ID_SmallIcons"_L1, "ID_ListIcons"_L1, "ID_Details"_L1}},
        {"ID_mnuFileFilterDropDown"_L1, {}},
        {"ID_mnuImageViewDropDown"_L1,
         {"ID_ViewNormal"_L1, "ID_ViewStretch"_L1, "ID_ViewZoom"_L1, "ID_ViewSnap"_L1,
          "ID_ViewFitImage"_L1, "ID_ViewMagnify"_L1, sep, "ID_ViewPan"_L1}},
    };
}

} // namespace

// The list is a local static: the first call builds it, C++ lets just one thread do so, and it
// lasts until the program ends, so callers may keep the reference. It is const and holds starting
// values. A state or caption changed in the toolbar later is not written back to these rows.
const std::vector<ToolDefinition>& DefinedTools()
{
    static const std::vector<ToolDefinition> tools = MakeTools();
    return tools;
}

// Built once and shared in the same way as the tools. Owner holds the band's name here, which
// BuildCommandTable passes to AddBand; it is not a tool identifier and has no row in MakeTools.
const std::vector<PlacementDefinition>& DefinedBands()
{
    static const std::vector<PlacementDefinition> bands = MakeBands();
    return bands;
}

// Built once and shared like the other two lists. Here Owner is the identifier of a tool, unlike
// the Owner of a band, which is why BuildCommandTable creates the tools before it fills the menus.
const std::vector<PlacementDefinition>& DefinedMenus()
{
    static const std::vector<PlacementDefinition> menus = MakeMenus();
    return menus;
}

// Turns the picture name of a row into the icon of the matching file: open-internet becomes
// :/tools/open-internet.svg. Qt looks up a path that starts with :/ in its compiled-in resources,
// not on disk, so they must be registered first; BuildCommandTable does that before it asks for a
// picture. Rows may share a name, as the help buttons of the tabs do with help.
QIcon ToolPicture(QLatin1StringView name)
{
    // An empty name stands for a tool without a picture, such as ID_mnuSetUpPrinter, and gives a
    // null icon. Without this test the path would be :/tools/.svg.
    if (name.isEmpty())
        return QIcon();
    // Most tools sit in bands and menus not shown at start.
    return PictureFileOnDemand(QStringLiteral(":/tools/") + name + QStringLiteral(".svg"));
}

// Reads a shortcut from the text after the last " - " of a tooltip: modifiers, if there are some,
// then one key name, divided by blanks or plus signs. "Stop ThumbNail Loading - Shift+Ctrl+F1"
// gives Ctrl+Shift+F1, "Resize the Picture - Ctrl J" gives Ctrl+J, and "Save Picture" gives an
// empty sequence. Spelling and case count, and text that is not understood gives an empty
// sequence, not part of a key. The function sees one tooltip at a time, so the rows themselves
// have to keep their keys distinct.
QKeySequence ToolTipKey(QStringView toolTip)
{
    // The blanks around the dash belong to the search, so a hyphen inside a word does not count,
    // and the last match wins when the description has a dash of its own. A description must not
    // end in a dash and a single capital letter unless a key is meant: " - A" would bind the bare
    // A.
    const qsizetype dash = toolTip.lastIndexOf(u" - ");
    if (dash < 0)
        return {};
    // Static, so the pattern is compiled once and not again for each tooltip.
    static const QRegularExpression separators(QStringLiteral("[ +]"));
    // 3 is the length of the " - " just found. The tooltips use both separators, as in "Shift F7"
    // and "Shift+Del". Skipping empty parts lets "Ctrl + F5" split into Ctrl and F5 as well, where
    // the blanks around the plus sign would otherwise add empty words.
    const QStringList words =
        toolTip.mid(dash + 3).toString().split(separators, Qt::SkipEmptyParts);
    // A tooltip that ends right after the dash leaves no words, and words.last() below needs at
    // least one.
    if (words.isEmpty())
        return {};
    Qt::KeyboardModifiers modifiers;
    // The last word is the key, so the loop stops one short of it; for "F2" the body does not run
    // and the key stands without modifiers. The flags are or-ed together, so Shift+Ctrl and
    // Ctrl+Shift come out the same. An unknown word cancels the whole key, since skipping it would
    // bind a shorter combination than the tooltip shows: "Meta F5" would become plain F5.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == QLatin1StringView("Shift"))
            modifiers |= Qt::ShiftModifier;
        else if (words[i] == QLatin1StringView("Ctrl"))
            modifiers |= Qt::ControlModifier;
        else if (words[i] == QLatin1StringView("Alt"))
            modifiers |= Qt::AltModifier;
        else
            return {};
    }
    const QString& name = words.last();
    int key = 0;
    bool number = false;
    // Parsed ahead of the tests whatever the name is: "F12" gives 12 with number true, while "Del"
    // gives 0 with number false, which matters to the F branch alone.
    const int function = name.mid(1).toInt(&number);
    // Names that start with F are told apart by length: "F7" has two characters and becomes Key_F1
    // + 6, which is Key_F7, while a lone "F" falls through to the letters. Qt numbers F1 to F12
    // and A to Z without gaps, so adding an offset is enough; J gives Key_A + 9. "F13", a small
    // letter or a digit ends in the last branch and yields no key, so the starting 0 of key is not
    // passed on.
    if (name == QLatin1StringView("Del"))
        key = Qt::Key_Delete;
    else if (name == QLatin1StringView("Ins"))
        key = Qt::Key_Insert;
    else if (name.size() > 1 && name.front() == u'F' && number && function >= 1 && function <= 12)
        key = Qt::Key_F1 + function - 1;
    else if (name.size() == 1 && name.front() >= u'A' && name.front() <= u'Z')
        key = Qt::Key_A + (name.front().unicode() - u'A');
    else
        return {};
    // Each branch that gets here has put a Qt::Key value into key, so the cast names a real key.
    // The result is a single chord, not several strokes typed one after another.
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key)));
}

// Fills a toolbar from the three lists in an order where each step finds what it names: first the
// tools, then the menus and bands that refer to them, then the keys. Nothing is cleared
// beforehand, so call it once for a toolbar; a second run would append the entries of the menus
// and bands again. The function has to stay outside a namespace, because Q_INIT_RESOURCE declares
// a function that must be found in the global one.
void BuildCommandTable(ToolBarComponent& toolbar)
{
    // The pictures are compiled into this static library; make sure they are
    // linked in and registered.
    Q_INIT_RESOURCE(icons);

    // AddTool comes first, as the setters address the tool by the identifier it introduces. The
    // state goes last, when kind and group are in place: ID_ViewNormal gets its 1 as a member of
    // ToolStretch, the group it shares with the stretch, zoom, snap and fit tools.
    for (const ToolDefinition& definition : DefinedTools()) {
        const QString id = definition.Id;
        toolbar.AddTool(id, definition.Kind);
        toolbar.SetCaption(id, definition.Caption);
        toolbar.SetCategory(id, definition.Category);
        toolbar.SetGroup(id, definition.Group);
        toolbar.SetToolTip(id, definition.ToolTip);
        toolbar.SetPicture(id, ToolPicture(definition.Picture));
        toolbar.SetState(id, definition.State);
    }
    // The spacer tools of the bands show as gaps.
    toolbar.SetBlank(QStringLiteral("ID_Separator"), true);
    toolbar.SetBlank(QStringLiteral("ID_Separator2"), true);
    toolbar.SetPrompt(QStringLiteral("ID_IntURLEnter"), kAddressPrompt);

    // With the menus done before the bands, the menu tools of MenuBar1 already have their entries
    // when they are placed in it. Entries are appended one by one, so the order in the list is the
    // order in the menu.
    for (const PlacementDefinition& menu : DefinedMenus()) {
        for (QLatin1StringView entry : menu.Entries) {
            if (entry.isEmpty())
                toolbar.AppendSeparatorToMenu(menu.Owner);
            else
                toolbar.AppendToMenu(menu.Owner, entry);
        }
    }
    for (const PlacementDefinition& band : DefinedBands()) {
        // A band is filled through the index that AddBand returns, whereas a menu is filled
        // through its owner's identifier. Taking the returned value, and not a counter of this
        // loop, keeps the entries in the right band even if the toolbar already had others.
        const int index = toolbar.AddBand(band.Owner);
        for (QLatin1StringView entry : band.Entries) {
            if (entry.isEmpty())
                toolbar.AppendSeparatorToBand(index);
            else
                toolbar.AppendToBand(index, entry);
        }
    }
    // A second pass over the rows, once the menus and bands are filled. The key is read from the
    // tooltip, not cut out of it: SetToolTip received the full text above, so the user still sees
    // the shortcut there.
    for (const ToolDefinition& definition : DefinedTools()) {
        // ToolTipKey takes a UTF-16 view, and a Latin-1 text has to become a QString to be viewed
        // that way. The temporary lives to the end of this statement, which is long enough because
        // the returned sequence keeps no reference to the text.
        const QKeySequence key = ToolTipKey(QString(definition.ToolTip));
        // An empty sequence means that the tooltip names no key. SetKey is then skipped, so this
        // pass leaves the tool's key as it is: ID_UpFolder gets Shift+Ins, while ID_ViewBtn gets
        // no call.
        if (!key.isEmpty())
            toolbar.SetKey(definition.Id, key);
    }
}
