#pragma once

#include "shared/services/Procedures.h"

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
    // Records a file shown in the history window.
    PathProcedure AddToHistory;
    // The history window's entries of a renamed file take its new path.
    RenamedProcedure FileRenamed;
    // The program wrote this file: the Find tab's file list shows it at once
    // when it lists the file's folder.
    PathProcedure ShowWrittenFile;
    // Asks to save unsaved favourite-list edits; false keeps the program open.
    std::function<bool()> QueryUnloadFavoriteLists;
    Procedure UnloadHistoryAndFavorites;
    Procedure ChooseComputerName;
    Procedure GetLocalComputerName; // start-up: the computer's own name
    Procedure UnloadWindows;
};
