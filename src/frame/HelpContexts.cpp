/*
 * Maps help context numbers and tab indexes to page names and shows those pages in a single
 * reusable window. Each Show method first gets the window from OpenWindow, then selects the page,
 * then calls Present to bring it forward. Context requests from elsewhere arrive through a handler
 * that is registered for the lifetime of ProgramHelp.
 */
#include "frame/HelpContexts.h"

#include "components/window/HelpWindow.h"
#include "frame/MainTabs.h"
#include "shared/HelpPage.h"
#include "shared/ProgramFiles.h"
#include "shared/SharedState.h"

const QList<HelpTopic>& HelpTopics()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<HelpTopic> topics = {
        {HelpPictureAddresses, QStringLiteral("pictureaddresses.html"), QStringLiteral("GetURL1")},
        {HelpChooseFavorites, QStringLiteral("choosefavorites.html"),
         QStringLiteral("SelFavorites1")},
        {HelpHistory, QStringLiteral("history.html"), QStringLiteral("Select1")},
        {HelpRename, QStringLiteral("rename.html"), QStringLiteral("Rename1")},
        {HelpProperties, QStringLiteral("properties.html"), QStringLiteral("ProPert1")},
        {HelpPrint, QStringLiteral("print.html"), QStringLiteral("PrntPict1")},
        {HelpVideos, QStringLiteral("videos.html"), QStringLiteral("Videos tab, List4")},
        {HelpMusic, QStringLiteral("music.html"), QStringLiteral("Music tab, List5")},
        {HelpPictures, QStringLiteral("pictures.html"), QStringLiteral("Pictures tab, Text5")},
        {HelpImageEditor, QStringLiteral("imageeditor.html"), QStringLiteral("EdtImage1")},
        {HelpColorEditor, QStringLiteral("coloreditor.html"), QStringLiteral("EdtColors1")},
        {HelpDocuments, QStringLiteral("documents.html"), QStringLiteral("Documents tab, Text6")},
        {HelpSlideShow, QStringLiteral("slideshow.html"),
         QStringLiteral("Slide Show tab, SSHelpBtn")},
        {HelpNewSize, QStringLiteral("newsize.html"), QStringLiteral("NewSize1")},
        {HelpFavoriteLists, QStringLiteral("favoritelists.html"), QStringLiteral("SetFavList1")},
        {HelpTools, QStringLiteral("tools.html"), QStringLiteral("Tools tab, OptHelpBtn")},
        {HelpAbout, QStringLiteral("about.html"), QStringLiteral("About1")},
    };
    return topics;
}

QString HelpPageForContext(int context)
{
    // The first match wins, so a context number should appear once in the table. HelpRename, for
    // example, gives "rename.html".
    for (const HelpTopic& topic : HelpTopics())
        if (topic.Context == context)
            return topic.Page;
    return kHelpContentsPage;
}

// Find and Internet name their pages here because the topic table has no entry for them; the other
// tabs go through their context number, which keeps each page name in one place.
QString HelpPageForTab(int tabIndex)
{
    switch (tabIndex) {
    case FindTab:
        return QStringLiteral("find.html");
    case PicturesTab:
        return HelpPageForContext(HelpPictures);
    case VideosTab:
        return HelpPageForContext(HelpVideos);
    case MusicTab:
        return HelpPageForContext(HelpMusic);
    case SlideTab:
        return HelpPageForContext(HelpSlideShow);
    case DocumentsTab:
        return HelpPageForContext(HelpDocuments);
    case InternetTab:
        return QStringLiteral("internet.html");
    case ToolsTab:
        return HelpPageForContext(HelpTools);
    default:
        return kHelpContentsPage;
    }
}

ProgramHelp::ProgramHelp(std::function<QString()> helpFolder) : helpFolder_(std::move(helpFolder))
{
    // The handler captures this, so it must not outlive the object; the destructor takes it out
    // again.
    SetContextHelpHandler([this](int context) { ShowHelpContext(context); });
}

ProgramHelp::~ProgramHelp()
{
    // Removed before the window closes, so a context request can no longer reach this object and
    // open a new window.
    SetContextHelpHandler({});
    CloseHelp();
}

HelpWindow* ProgramHelp::OpenWindow()
{
    // WA_DeleteOnClose destroys the window when the user closes it and the QPointer then turns
    // null, so the next request builds a new one. The help folder is looked up only at that point,
    // and a change to it has no effect on a window already open.
    if (!window_) {
        const QString folder = helpFolder_
                                   ? helpFolder_()
                                   : ProgramFile(State().ProgramFolder, QStringLiteral("\\Help"));
        window_ = new HelpWindow(folder, kHelpContentsPage);
        window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window_;
}

// Needs a window, so OpenWindow must come first. Raising and activating matter when the window is
// already open behind others, where show() alone changes nothing.
void ProgramHelp::Present()
{
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void ProgramHelp::ShowHelpContents()
{
    OpenWindow()->ShowContents();
    Present();
}

void ProgramHelp::ShowHelpSearch()
{
    OpenWindow()->ShowSearch();
    Present();
}

void ProgramHelp::ShowHelpContext(int context)
{
    OpenWindow()->ShowPage(HelpPageForContext(context));
    Present();
}

void ProgramHelp::ShowHelpForTab(int tabIndex)
{
    OpenWindow()->ShowPage(HelpPageForTab(tabIndex));
    Present();
}

void ProgramHelp::CloseHelp()
{
    // Deleting a null pointer does nothing and the QPointer clears itself, so this may be called
    // with no window open or twice in a row, as when the destructor follows an explicit call.
    delete window_.data();
}
