#pragma once

#include <QString>
#include <functional>

#include "shared/Services.h"

class ToolBarComponent;

// What the tab steps read and drive in the pages of the main window. An
// empty hook is a page that is not built: its step is skipped, and a
// caption it would give is left as it was.
struct TabChangeHooks
{
    // Lays the window out again (Form_Resize).
    Procedure Form_Resize;
    // The Pictures page's own step: shows or hides the picture view.
    Procedure PicturesTabSelected;
    // The Slide Show page's file list follows the Find tab's folder.
    Procedure SlideTabSelected;
    // The texts the caption names, by tab.
    std::function<QString()> FindSelectedPath; // empty: nothing selected
    std::function<QString()> PictureFile;      // LOADPICTURE_FILE
    Procedure FocusPictureView;
    std::function<QString()> VideoFile;
    std::function<QString()> MusicFile;
    // The text view's file, or the page title while the browser view shows.
    std::function<QString()> DocumentTitle;
    std::function<QString()> InternetPageTitle;
    std::function<QString()> SlideShowFile; // CURSLIDESHOW_FILE
};

// The steps of a change of the selected tab: before it, the toolbar bands
// of the new tab, the player captions, the Internet address band, the play
// lists saved and the tab left remembered; after it, the window's layout
// (except for the Slide Show and Tools pages, which lay out themselves) and
// the window caption.
class TabChange
{
public:
    TabChange(ToolBarComponent& toolbar, ProgramServices& services, TabChangeHooks hooks);

    // selectedIndex is the tab still selected: the one being left.
    void TabStrip1_TabChange(const QString& newKey, int selectedIndex);
    void TabStrip1_Click(const QString& key);
    // The Documents caption's text changed after its tab showed (a page's
    // title comes in after the load): the caption follows on that tab.
    void DocumentCaptionChanged(const QString& selectedKey);

private:
    void ShowBandsOf(const QString& key);
    void FirstInternetVisit();
    void SetCaptionAfter(const QString& text);

    ToolBarComponent& toolbar_;
    ProgramServices& services_;
    TabChangeHooks hooks_;
};
