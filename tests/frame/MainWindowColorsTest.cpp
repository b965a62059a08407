#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>

#include "components/files/ThumbnailView.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "frame/ColorPage.h"
#include "frame/MainWindowColors.h"
#include "frame/OptionsPage.h"
#include "frame/Skarnel1.h"
#include "frame/ToolsTabPage.h"
#include "shared/ColorValues.h"
#include "shared/SharedState.h"

namespace {

// Reads the palette, not the painted picture. The role has to fit the control: Base for lists and
// text fields, Button for buttons, combo boxes and the tab bar, Window for the rest.
QColor Back(const QWidget* widget, QPalette::ColorRole role = QPalette::Window)
{
    return widget->palette().color(role);
}

// The text counterpart of Back: WindowText suits labels, check boxes and the tab bar, while lists
// and menus need Text.
QColor Text(const QWidget* widget, QPalette::ColorRole role = QPalette::WindowText)
{
    return widget->palette().color(role);
}

// A stand-in main window with one control of each kind the colour step
// treats differently.
struct FakeMainWindow
{
    FakeMainWindow()
    {
        for (QWidget*& panel : Frame1)
            panel = new QWidget(&Window);
        // The seventh panel is replaced by the real Tools page. This has to come before Frame1 is
        // copied into Targets, or the targets would hold the plain panel instead.
        Frame1[6] = Tools = new ToolsTabPage(&Window);
        Targets.Skarnel1 = &Window;
        Targets.TabStrip1 = Tabs = new QTabWidget(&Window);
        Tabs->addTab(new QWidget, "Find");
        Targets.ToolBarComp1 = {Bar = new QToolBar(&Window)};
        // The menu is not entered in Targets, so its colours can reach it only by way of the
        // toolbar that is its parent.
        Menu = new QMenu(Bar);
        std::copy(Frame1.begin(), Frame1.end(), Targets.Frame1.begin());
        Targets.Label1 = Label1 = new QLabel(Frame1[0]);
        Targets.MusicLabel1 = MusicLabel1 = new QLabel(Frame1[2]);
        Targets.Text1 = Text1 = new QTextEdit(Frame1[4]);
        Targets.List4 = {List4 = new QListWidget(Frame1[1])};
        Targets.CHKVIDEOLOOP = VideoLoop = new QCheckBox(Frame1[1]);
        Targets.CHKMUSICLOOP = MusicLoop = new QCheckBox(Frame1[2]);
        Targets.CMBSSTIME = SlideTime = new QComboBox(Frame1[3]);
        Targets.SSPaintBtn = Paint = new QPushButton(Frame1[3]);
        // The Tools page adds its own controls to the same Targets, which lets the tests check its
        // buttons, labels and fields together with the others.
        Tools->AddColorTargets(Targets);
    }

    // Owns the controls made above, directly or through their parents; the pointers below own
    // nothing and are valid as long as this window is.
    QMainWindow Window;
    std::array<QWidget*, 7> Frame1{};
    ToolsTabPage* Tools = nullptr;
    QTabWidget* Tabs = nullptr;
    QToolBar* Bar = nullptr;
    QMenu* Menu = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* MusicLabel1 = nullptr;
    QTextEdit* Text1 = nullptr;
    QListWidget* List4 = nullptr;
    QCheckBox* VideoLoop = nullptr;
    QCheckBox* MusicLoop = nullptr;
    QComboBox* SlideTime = nullptr;
    QPushButton* Paint = nullptr;
    MainWindowColorTargets Targets;
};

} // namespace

TEST(MainWindowColors, DefaultSchemePaintsEachPageWithItsPair)
{
    FakeMainWindow main;
    const ColorScheme scheme;
    ApplyWindowColors(main.Targets, scheme, OptionsRecord{});

    struct Page
    {
        int Index;
        ColorValue Back;
    };
    // Pictures, Videos, Music, Slide Show, Documents, Internet, Tools.
    const Page pages[] = {{0, 0xFF8080}, {1, 0xC0FFC0}, {2, 0xC0C0FF}, {3, 0x808080},
                          {4, 0x404040}, {5, 0xC000C0}, {6, 0x808080}};
    // The expected colours are written out as numbers, not read from the scheme, so a changed
    // default in ColorScheme fails here too.
    for (const Page& page : pages) {
        SCOPED_TRACE(page.Index);
        EXPECT_EQ(Back(main.Frame1.at(static_cast<size_t>(page.Index))), ToQColor(page.Back));
    }
    EXPECT_EQ(Back(&main.Window), ToQColor(0x808080));
    EXPECT_EQ(Back(main.Tabs->tabBar(), QPalette::Button), ToQColor(scheme.TabBackColor));
    EXPECT_EQ(Text(main.Tabs->tabBar()), ToQColor(0x800000));
    EXPECT_EQ(Back(main.Bar), ToQColor(scheme.MenuBackColor));
    EXPECT_EQ(Text(main.Menu, QPalette::Text), ToQColor(0xC00000));
    // Label1 sits on the Pictures panel, whose back is 0xFF8080, yet takes 0x808080. MusicLabel1
    // does match its panel, with 0xC0C0FF.
    EXPECT_EQ(Back(main.Label1), ToQColor(0x808080));
    EXPECT_EQ(Back(main.MusicLabel1), ToQColor(0xC0C0FF));
    EXPECT_EQ(Back(main.List4, QPalette::Base), ToQColor(scheme.ListBackColor));
    EXPECT_EQ(Text(main.List4, QPalette::Text), ToQColor(0x800000));
    EXPECT_EQ(Back(main.SlideTime, QPalette::Button), ToQColor(scheme.ListBackColor));
    EXPECT_EQ(Back(main.Paint, QPalette::Button), ToQColor(0xC0C0C0));
    EXPECT_EQ(Back(main.Tools->OptApplyBtn, QPalette::Button), ToQColor(0xC0C0C0));
    EXPECT_EQ(Back(main.Tools->Options->Text4[0], QPalette::Base), ToQColor(0xE0E0E0));
    EXPECT_EQ(Back(main.Tools->Label2[5]), ToQColor(0x808080));
}

TEST(MainWindowColors, ControlsWithRulesOfTheirOwn)
{
    FakeMainWindow main;
    QCheckBox* toolsBox = main.Tools->Options->CHKBOLD;
    // Read before any colours are applied, as it is the value that untouched controls must still
    // have afterwards.
    const QColor designedBack = Back(toolsBox);
    ColorScheme scheme;
    // The five values differ from one another, so a control that took the wrong field of the
    // scheme shows it. The entry and document backs are set so that the documents view can be seen
    // to follow neither: it stays 0xE0E0E0.
    scheme.EntryBackColor = 0x111111;
    scheme.DocumentBackColor = 0x222222;
    scheme.ServiceTextColor = 0x0000AA;
    scheme.VideoTextColor = 0x00BB00;
    scheme.MusicTextColor = 0xCC0000;
    ApplyWindowColors(main.Targets, scheme, OptionsRecord{});

    // The documents view keeps its light grey.
    EXPECT_EQ(Back(main.Text1, QPalette::Base), ToQColor(0xE0E0E0));
    // The options page's check boxes take the Service text, not its back.
    EXPECT_EQ(Text(toolsBox), ToQColor(0x0000AA));
    EXPECT_EQ(Back(toolsBox), designedBack);
    // The players' loop boxes: Service back, their own tab's text.
    EXPECT_EQ(Back(main.VideoLoop), ToQColor(scheme.ServiceBackColor));
    // The video box must show 0x00BB00 and the music box 0xCC0000; 0x0000AA in either would mean
    // it took the Service text, as the options page's boxes do.
    EXPECT_EQ(Text(main.VideoLoop), ToQColor(0x00BB00));
    EXPECT_EQ(Text(main.MusicLoop), ToQColor(0xCC0000));
    EXPECT_EQ(main.VideoLoop->backgroundRole(), QPalette::Window);
    // The colour swatches and the Tools frames keep their own look.
    EXPECT_EQ(Back(main.Tools->Options->SSFrame1[1]), designedBack);
}

TEST(MainWindowColors, BoldFollowsTheOptionBothWaysAndSkipsPanels)
{
    FakeMainWindow main;
    OptionsRecord options;
    options.BoldWindowFonts = true;
    ApplyWindowColors(main.Targets, ColorScheme{}, options);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             main.Label1, main.List4, main.VideoLoop, main.SlideTime, main.Paint,
             main.Tools->Options->CHKAUTOPICT, main.Tools->Options->Text4[3],
             main.Tools->OptHelpBtn, main.Tools->Colors->Label4(0)})
        EXPECT_TRUE(widget->font().bold()) << widget->metaObject()->className();
    // Panels stay plain because child widgets inherit a parent's font: a bold panel would pass
    // bold on to controls meant to stay as they are, such as the documents view checked next.
    EXPECT_FALSE(main.Frame1[0]->font().bold());
    EXPECT_FALSE(main.Text1->font().bold());

    // The same controls are coloured again with the option off, so bold has to be cleared
    // actively, not just left unset.
    options.BoldWindowFonts = false;
    ApplyWindowColors(main.Targets, ColorScheme{}, options);
    EXPECT_FALSE(main.Label1->font().bold());
    EXPECT_FALSE(main.Tools->OptHelpBtn->font().bold());
}

TEST(MainWindowColors, ThumbnailViewIsTouchedOnlyWhenItsLookDiffers)
{
    ThumbnailViewLook current;
    int sets = 0;
    MainWindowColorTargets targets;
    // The getter returns what the setter last stored, so the second call finds the look it wants
    // already in place. The count goes 1, 1, 2: first look set, same look skipped, one changed
    // colour set again.
    targets.ThumbnailLook = [&] { return current; };
    targets.SetThumbnailLook = [&](const ThumbnailViewLook& look) {
        current = look;
        ++sets;
    };
    ColorScheme scheme;
    ApplyWindowColors(targets, scheme, OptionsRecord{});
    EXPECT_EQ(sets, 1);
    EXPECT_EQ(current, (ThumbnailViewLook{0x8000, 0x800000, 0xFF8080, 0x8080FF, false}));

    ApplyWindowColors(targets, scheme, OptionsRecord{});
    EXPECT_EQ(sets, 1);

    scheme.ThumbBackColor = 0x123456;
    ApplyWindowColors(targets, scheme, OptionsRecord{});
    EXPECT_EQ(sets, 2);
    EXPECT_EQ(current.ThumbBackColor, 0x123456);
}

TEST(MainWindowColors, TheWindowsThumbnailViewTakesBoldAndIsLeftAloneWhileItsLookStands)
{
    QTemporaryDir programDir, dataDir;
    ScriptedMessages messages;
    Skarnel1 window({}, {programDir.path(), dataDir.path()});
    window.Form_Load();
    ThumbnailView* view = window.Finding().ImagList1;
    // A reference, not a copy: the later checks against scheme see the values that the test writes
    // into State().Colors.
    const ColorScheme& scheme = State().Colors;
    EXPECT_EQ(view->ThumbBackColor(), ToQColor(scheme.ThumbBackColor));
    EXPECT_FALSE(view->font().bold());

    // A system colour stands for the colour it shows.
    State().Colors.ThumbTextColor = static_cast<ColorValue>(0x80000008);
    // Form_Load has already coloured the view once, so bold and the new text colour arrive as a
    // change to a look that is in place.
    State().Options.BoldWindowFonts = true;
    window.ApplyWindowColors();
    EXPECT_TRUE(view->font().bold());
    EXPECT_EQ(view->BackColor(), ToQColor(scheme.ThumbWindowBackColor));
    EXPECT_EQ(view->TextColor(), ToQColor(static_cast<ColorValue>(0x80000008)));

    // A mark on the view's palette that applying the look would paint over
    // survives an Apply that leaves the look as it is.
    QPalette marked = view->palette();
    // The mark bypasses the look, so the view still reports the same look and the next call has no
    // reason to set it. If the look were set anyway, Base would go back to the thumbnail window's
    // back colour and the mark would be lost.
    marked.setColor(QPalette::Base, QColor(1, 2, 3));
    view->setPalette(marked);
    window.ApplyWindowColors();
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(1, 2, 3));
    EXPECT_TRUE(view->font().bold());

    // A changed look reaches the view whole.
    State().Options.BoldWindowFonts = false;
    State().Colors.ThumbBackColor = 0x123456;
    window.ApplyWindowColors();
    EXPECT_FALSE(view->font().bold());
    EXPECT_EQ(view->ThumbBackColor(), ToQColor(0x123456));
    // Only the bold option and ThumbBackColor changed, yet Base is the scheme's colour again and
    // the mark is gone: setting a look applies all its parts, not just the changed ones.
    EXPECT_EQ(view->palette().color(QPalette::Base), ToQColor(scheme.ThumbWindowBackColor));
}

TEST(MainWindowColors, MissingControlsAreSkippedAndTheRestStillRun)
{
    // The thumbnail callbacks stay unset as well, so ApplyWindowColors has to test them before
    // calling; calling an empty std::function throws.
    MainWindowColorTargets targets; // nothing built yet
    QLabel label;
    targets.Label3 = &label;
    // A null inside a list is a different case from an empty list: the loop over the list has to
    // skip the entry itself.
    targets.List7 = {nullptr};
    targets.Frame1[2] = nullptr;
    bool fileListOption = false;
    targets.SetFileListOption = [&](bool on) { fileListOption = on; };
    OptionsRecord options;
    options.FileListOption = true;

    ApplyWindowColors(targets, ColorScheme{}, options);

    // The option and the label's colour are both checked, so stopping at the first missing control
    // would fail at least one of them.
    EXPECT_TRUE(fileListOption);
    EXPECT_EQ(Back(&label), ToQColor(0x808080));
}
