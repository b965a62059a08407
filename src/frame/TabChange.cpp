/*
 * Reacts to tab changes and clicks in the main window. TabStrip1_TabChange hides the old tab's
 * toolbar bands, has ShowBandsOf show the new tab's, then saves changed play lists.
 * TabStrip1_Click refreshes the layout and sets the window caption, taking its text from hooks
 * supplied by the owner. The two share no locals; what must outlast a change, such as the active
 * player and whether the Internet tab was opened, is kept in SharedState.
 */
#include "frame/TabChange.h"

#include "components/window/Toolbar.h"
#include "frame/CommandTable.h"
#include "frame/RecentFiles.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

TabChange::TabChange(ToolBarComponent& toolbar, ProgramServices& services, TabChangeHooks hooks)
    : toolbar_(toolbar), services_(services), hooks_(std::move(hooks))
{}

void TabChange::TabStrip1_TabChange(const QString& newKey, int selectedIndex)
{
    SharedState& state = State();
    {
        // The tool states changed here run no commands.
        ToolStateGuard guard;
        // Resets to the video player first, so only a change to Music leaves "1" here, set later
        // in ShowBandsOf.
        state.ActivePlayerIndex = QStringLiteral("0");
        // Stays disabled while the bands are swapped. Only tabs with a band enable it again below,
        // so on Slide and Tools the toolbar is both hidden and disabled.
        toolbar_.SetToolbarEnabled(false);
        toolbar_.SetBandVisible(AddressBand, false);
        for (int band : {FindBand, PicturesBand, PlayerBand, DocumentsBand, InternetBand}) {
            if (toolbar_.BandVisible(band))
                toolbar_.SetBandVisible(band, false);
        }
        // Must come after the hiding loop, which would otherwise hide the new tab's band again. It
        // also runs under the guard, so the SetState call in FirstInternetVisit is covered.
        ShowBandsOf(newKey);

        // The Slide Show and Tools pages have no band: the toolbar area goes.
        const bool withoutBand =
            newKey == QStringLiteral("Slide") || newKey == QStringLiteral("Tools");
        if (withoutBand) {
            toolbar_.SetAreaVisible(false);
            if (newKey == QStringLiteral("Slide"))
                CallIfProvided(hooks_.SlideTabSelected);
        } else {
            toolbar_.SetToolbarEnabled(true);
            if (!toolbar_.AreaVisible())
                toolbar_.SetAreaVisible(true);
        }
    }
    // Every change writes a play list that was changed, whichever tabs.
    CallIfProvided(services_.Media.SaveModifiedPlayLists);
    // Written last: the hooks and services called above still see the index stored by the previous
    // change.
    state.PreviousTabIndex = selectedIndex;
}

void TabChange::ShowBandsOf(const QString& key)
{
    SharedState& state = State();
    if (key == QStringLiteral("Find")) {
        toolbar_.SetBandVisible(FindBand, true);
    } else if (key == QStringLiteral("Pictures")) {
        CallIfProvided(hooks_.PicturesTabSelected);
        toolbar_.SetBandVisible(PicturesBand, true);
        // With nothing selected the menu's check marks are left alone; the timeout check below
        // runs either way.
        const QString shown = services_.List3.SelectedEntry();
        if (!shown.isEmpty())
            CheckRecentViewMenuItem(toolbar_, shown);
        CallIfProvided(services_.Pictures.CheckInternetPictureTimeout);
    } else if (key == QStringLiteral("Videos") || key == QStringLiteral("Music")) {
        const bool videos = key == QStringLiteral("Videos");
        // Videos and Music share PlayerBand, so its captions are rewritten on each change to
        // either tab.
        state.ActivePlayerIndex = videos ? QStringLiteral("0") : QStringLiteral("1");
        toolbar_.SetCaption(QStringLiteral("ID_StopVideo"),
                            videos ? QStringLiteral("Stop Video") : QStringLiteral("Stop Music"));
        toolbar_.SetCaption(QStringLiteral("ID_PlayBtn"),
                            videos ? QStringLiteral("Play Video") : QStringLiteral("Play Music"));
        toolbar_.SetBandVisible(PlayerBand, true);
    } else if (key == QStringLiteral("Documents")) {
        toolbar_.SetBandVisible(DocumentsBand, true);
        const QString shown = services_.List6.SelectedEntry();
        if (!shown.isEmpty())
            CheckRecentViewMenuItem(toolbar_, shown);
    } else if (key == QStringLiteral("Internet")) {
        toolbar_.SetBandVisible(InternetBand, true);
        // The first visit sets up the address band and may load the home page; later visits only
        // bring back the visited pages band.
        if (state.InternetTabOpened)
            CallIfProvided(services_.Documents.ShowVisitedPagesBand);
        else
            FirstInternetVisit();
    }
}

void TabChange::FirstInternetVisit()
{
    SharedState& state = State();
    toolbar_.SetBandCaption(AddressBand,
                            QStringLiteral("Enter Web Site Page Location or Select Visited Page"));
    toolbar_.SetBandVisible(AddressBand, false);
    toolbar_.SetState(QStringLiteral("ID_IntVisited"), 0);
    // Set even when the home page is skipped below, so a first visit with a CurrentURL already
    // present still counts and this setup isn't repeated.
    state.InternetTabOpened = true;
    // A page asked for on the way here (the About box's link) is not
    // replaced by the home page.
    if (state.CurrentURL.isEmpty())
        CallIfProvided(services_.Documents.BrowserHome);
}

void TabChange::TabStrip1_Click(const QString& key)
{
    // The page that now shows may have missed resizes while it was hidden.
    if (key != QStringLiteral("Tools") && key != QStringLiteral("Slide"))
        CallIfProvided(hooks_.Form_Resize);
    if (key == QStringLiteral("Tools")) {
        MainWindow().SetCaption(kProgramTitle +
                                QStringLiteral(" - Set Window and Program Colors and Options"));
        return;
    }
    if (key == QStringLiteral("Slide")) {
        // Without the hook the caption stays as it was.
        if (hooks_.SlideShowFile)
            MainWindow().SetCaption(kProgramTitle +
                                    QStringLiteral(" - Set Picture Slide Show with Music - ") +
                                    hooks_.SlideShowFile());
        return;
    }
    if (key == QStringLiteral("Find")) {
        if (!hooks_.FindSelectedPath)
            return;
        // Nothing selected in the Find list fails the step: the caption
        // stays as it was.
        const QString path = hooks_.FindSelectedPath();
        if (!path.isEmpty())
            SetCaptionAfter(path);
        return;
    }
    // Points at the chosen hook instead of copying it. It stays null for an unlisted key, and the
    // hook itself may be unset, hence the double test before the call.
    const std::function<QString()>* text = nullptr;
    if (key == QStringLiteral("Pictures"))
        text = &hooks_.PictureFile;
    else if (key == QStringLiteral("Videos"))
        text = &hooks_.VideoFile;
    else if (key == QStringLiteral("Music"))
        text = &hooks_.MusicFile;
    else if (key == QStringLiteral("Documents"))
        text = &hooks_.DocumentTitle;
    else if (key == QStringLiteral("Internet"))
        text = &hooks_.InternetPageTitle;
    if (text && *text)
        SetCaptionAfter((*text)());
    // Comes after the caption and doesn't depend on PictureFile being provided.
    if (key == QStringLiteral("Pictures"))
        CallIfProvided(hooks_.FocusPictureView);
}

// Does nothing unless Documents is the selected tab, so a title change in the background can't
// overwrite another tab's caption.
void TabChange::DocumentCaptionChanged(const QString& selectedKey)
{
    if (selectedKey == QStringLiteral("Documents") && hooks_.DocumentTitle)
        SetCaptionAfter(hooks_.DocumentTitle());
}

// Empty text leaves the program title followed by " - ". The Find branch filters out empty paths
// before calling, while the other callers pass theirs on.
void TabChange::SetCaptionAfter(const QString& text)
{
    // An empty text (no picture, no file in the player) still names the
    // tab's state: a caption left from the tab before would misname it.
    MainWindow().SetCaption(kProgramTitle + QStringLiteral(" - ") + text);
}
