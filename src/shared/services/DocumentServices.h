#pragma once

#include "shared/services/Procedures.h"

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
