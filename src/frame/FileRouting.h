#pragma once

#include <QString>
#include <functional>

#include "components/files/AssociatedProgram.h"
#include "shared/Services.h"

// What routing a file needs of the main window.
struct RoutingHooks
{
    // Records a path in the history window, loading that window hidden
    // when it is not open.
    std::function<void(const QString&)> AddToHistory;
    std::function<void()> EnableFileTools;
    UrlOpener OpenUrl = DesktopUrlOpener();
};

// Sends every file that is to be shown to the viewer of its class: pictures
// to the picture loader, sound, video and CD tracks to the media loader,
// documents to the document or text view. A type the program does not know
// is offered to the desktop's associated program.
class FileRouter
{
public:
    FileRouter(const ProgramServices& services, RoutingHooks hooks);

    void DisplayFile(const QString& WrkFileName);

    // Opens CurrentFile with the desktop's associated program.
    void OpenWithAssociatedProgram();

    // On only while a document is being routed.
    bool IsDocumentType() const { return isDocumentType_; }

private:
    void RouteDocument(const QString& path);

    const ProgramServices& services_;
    RoutingHooks hooks_;
    bool isDocumentType_ = false;
};
