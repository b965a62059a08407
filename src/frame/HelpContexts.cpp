#include "frame/HelpContexts.h"

#include "components/window/HelpWindow.h"
#include "frame/MainTabs.h"
#include "shared/ProgramFiles.h"
#include "shared/SharedState.h"

const QList<HelpTopic>& HelpTopics()
{
    static const QList<HelpTopic> topics = {
        {4, QStringLiteral("pictureaddresses.html"), QStringLiteral("GetURL1")},
        {8, QStringLiteral("choosefavorites.html"), QStringLiteral("SelFavorites1")},
        {9, QStringLiteral("history.html"), QStringLiteral("Select1")},
        {14, QStringLiteral("rename.html"), QStringLiteral("Rename1")},
        {17, QStringLiteral("properties.html"), QStringLiteral("ProPert1")},
        {18, QStringLiteral("print.html"), QStringLiteral("PrntPict1")},
        {19, QStringLiteral("videos.html"), QStringLiteral("Videos tab, List4")},
        {20, QStringLiteral("music.html"), QStringLiteral("Music tab, List5")},
        {21, QStringLiteral("pictures.html"), QStringLiteral("Pictures tab, Text5")},
        {22, QStringLiteral("imageeditor.html"), QStringLiteral("EdtImage1")},
        {23, QStringLiteral("coloreditor.html"), QStringLiteral("EdtColors1")},
        {24, QStringLiteral("documents.html"), QStringLiteral("Documents tab, Text6")},
        {26, QStringLiteral("slideshow.html"), QStringLiteral("Slide Show tab, SSHelpBtn")},
        {27, QStringLiteral("newsize.html"), QStringLiteral("NewSize1")},
        {28, QStringLiteral("favoritelists.html"), QStringLiteral("SetFavList1")},
        {29, QStringLiteral("tools.html"), QStringLiteral("Tools tab, OptHelpBtn")},
        {30, QStringLiteral("about.html"), QStringLiteral("About1")},
    };
    return topics;
}

QString HelpPageForContext(int context)
{
    for (const HelpTopic& topic : HelpTopics())
        if (topic.Context == context)
            return topic.Page;
    return kHelpContentsPage;
}

QString HelpPageForTab(int tabIndex)
{
    switch (tabIndex) {
    case FindTab:
        return QStringLiteral("find.html");
    case PicturesTab:
        return HelpPageForContext(21);
    case VideosTab:
        return HelpPageForContext(19);
    case MusicTab:
        return HelpPageForContext(20);
    case SlideTab:
        return HelpPageForContext(26);
    case DocumentsTab:
        return HelpPageForContext(24);
    case InternetTab:
        return QStringLiteral("internet.html");
    case ToolsTab:
        return HelpPageForContext(29);
    default:
        return kHelpContentsPage;
    }
}

ProgramHelp::ProgramHelp(std::function<QString()> helpFolder) : helpFolder_(std::move(helpFolder))
{
    SetContextHelpHandler([this](int context) { ShowHelpContext(context); });
}

ProgramHelp::~ProgramHelp()
{
    SetContextHelpHandler({});
    CloseHelp();
}

HelpWindow* ProgramHelp::OpenWindow()
{
    if (!window_) {
        const QString folder = helpFolder_
                                   ? helpFolder_()
                                   : ProgramFile(State().ProgramFolder, QStringLiteral("\\Help"));
        window_ = new HelpWindow(folder, kHelpContentsPage);
        window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    return window_;
}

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
    delete window_.data();
}
