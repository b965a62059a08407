/*
 * Holds the fixed table of the eight main-window tabs and hands it out by reference.
 */
#include "frame/MainTabs.h"

const std::array<MainTab, 8>& MainTabs()
{
    // Built on the first call and kept from then on, so the returned reference stays valid. The
    // count 8 also stands in the header: a ninth entry does not compile until both are raised,
    // while a removed one leaves a blank tab with index 0 at the end.
    static const std::array<MainTab, 8> tabs = {{
        {FindTab, QStringLiteral("Find"), QStringLiteral("Find and Open"),
         QStringLiteral("Find and Open Files")},
        {PicturesTab, QStringLiteral("Pictures"), QStringLiteral("Pictures"),
         QStringLiteral("View Selected Pictures")},
        {VideosTab, QStringLiteral("Videos"), QStringLiteral("Videos"),
         QStringLiteral("Play Selected Videos")},
        {MusicTab, QStringLiteral("Music"), QStringLiteral("Music"),
         QStringLiteral("Play Selected Music Files")},
        {SlideTab, QStringLiteral("Slide"), QStringLiteral("Slide Show"),
         QStringLiteral("Set up and Run Slide Show")},
        {DocumentsTab, QStringLiteral("Documents"), QStringLiteral("Documents"),
         QStringLiteral("View Selected Text and Documents")},
        {InternetTab, QStringLiteral("Internet"), QStringLiteral("Internet"),
         QStringLiteral("Surf the Internet")},
        {ToolsTab, QStringLiteral("Tools"), QStringLiteral("Tools"),
         QStringLiteral("Set up Program Options and Colors")},
    }};
    return tabs;
}
