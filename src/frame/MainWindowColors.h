#pragma once

#include <QList>
#include <array>
#include <functional>

#include "shared/ColorScheme.h"
#include "shared/OptionsRecord.h"

class QWidget;

// The look the colour step gives the thumbnail view.
struct ThumbnailViewLook
{
    ColorValue BackColor = 0;       // the view: ThumbWindowBackColor
    ColorValue TextColor = 0;       // the captions: ThumbTextColor
    ColorValue ThumbBackColor = 0;  // behind each thumbnail: ThumbBackColor
    ColorValue WindowTextColor = 0; // the view's own text: ThumbWindowTextColor
    bool Bold = false;

    bool operator==(const ThumbnailViewLook&) const = default;
};

// The main window's controls that take the colour scheme, grouped by the
// step that paints them. Each part of the main window fills in what it has;
// a control left null is skipped.
struct MainWindowColorTargets
{
    // Service pair.
    QWidget* Skarnel1 = nullptr;
    // Tab pair (a QTabWidget paints its tab bar).
    QWidget* TabStrip1 = nullptr;
    // Menu pair: the menu bar, every band and their menus.
    QList<QWidget*> ToolBarComp1;

    // Find tab and Slide Show tab shell views.
    QWidget* Splitter1 = nullptr; // background only
    QWidget* PTxShTree1 = nullptr;
    QWidget* PTxShList1 = nullptr;
    QWidget* PTxShList2 = nullptr;
    // The file list's option switch, given FileListOption.
    std::function<void(bool)> SetFileListOption;

    // The thumbnail view: its look is read first and set only when it
    // differs, so an unchanged scheme leaves the view alone.
    std::function<ThumbnailViewLook()> ThumbnailLook;
    std::function<void(const ThumbnailViewLook&)> SetThumbnailLook;

    // Panels: Service pair.
    std::array<QWidget*, 7> Frame1{}; // 0 Pictures ... 5 Internet, 6 Tools (3 Slide Show)
    QWidget* Frame2 = nullptr;        // Music player panel
    std::array<QWidget*, 2> Frame3{}; // play-list panels: 0 Videos, 1 Music
    QWidget* Frame4 = nullptr;        // Music
    QWidget* Frame5 = nullptr;        // Pictures
    QWidget* Frame6 = nullptr;        // Slide Show

    // Labels: Service pair, MusicLabel1 the Music pair.
    QWidget* Label1 = nullptr; // Pictures
    QList<QWidget*> Label2;    // Slide Show and Tools
    QList<QWidget*> Label4;    // Tools
    QWidget* Label3 = nullptr; // Slide Show
    QWidget* MusicLabel1 = nullptr;

    QWidget* Text1 = nullptr; // Documents rich-text view: a fixed light grey
    QList<QWidget*> Text4;    // the options page's number boxes: Entry pair
    QWidget* Text5 = nullptr; // Pictures help field: PictureBackColor
    QWidget* Text6 = nullptr; // Documents help field: DocumentBackColor

    // Lists: List pair.
    QWidget* List1 = nullptr;
    QWidget* List3 = nullptr; // pictures viewed
    QList<QWidget*> List4;    // video play lists
    QList<QWidget*> List5;    // music play lists
    QWidget* List6 = nullptr; // documents viewed
    QList<QWidget*> List7;    // slide-show pictures and music

    // Check boxes of the Slide Show, Music and Videos tabs.
    QWidget* CHKFRAME = nullptr;
    QWidget* CHKMUSICLOOP = nullptr;
    QWidget* CHKMUSICPLAYLIST = nullptr;
    QWidget* CHKVIDEOLOOP = nullptr;
    QWidget* CHKVIDEOPLAYLIST = nullptr;

    // Slide Show tab.
    QList<QWidget*> RDEFFECT;
    QWidget* CMBFILTER = nullptr;
    QWidget* CMBSSPASS = nullptr;
    QWidget* CMBSSTIME = nullptr;
    QWidget* SSPaintBtn = nullptr;
    QWidget* SSTransitionEffectBtn = nullptr;

    // Tools tab.
    QList<QWidget*> ToolsCheckBoxes; // text colour only
    QList<QWidget*> ToolsComboBoxes; // List pair
    QList<QWidget*> ToolsButtons;    // Button pair
};

// Paints the main window's controls from scheme and applies the bold-font
// and file-list options. Runs at start-up and after Apply; every step runs
// whatever the steps before it did.
void ApplyWindowColors(const MainWindowColorTargets& targets, const ColorScheme& scheme,
                       const OptionsRecord& options);
