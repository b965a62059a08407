#pragma once

#include "shared/services/Procedures.h"

// Pictures and file operations.
struct PictureServices
{
    PathProcedure LoadImage; // a path, or an address while InternetPictureLoading
    // LoadImage for the first picture of a folder entered: a file the user
    // did not open himself (an EPS file is not read).
    PathProcedure LoadFolderPicture;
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
