// The keys the toolbar's tooltips name ("Go to next Picture - Shift F8")
// click their tools on the composed main window: through the toolbar's
// click and the dispatcher, with their guards, on the tab whose band shows
// the tool.

#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "frame/CommandTable.h"
#include "frame/Skarnel1.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"

namespace {

// Puts a recorder in a part's slot: running the slot notes its name.
struct Recorder
{
    QStringList& Ran;
    QString Name;

    template <typename Slot> void operator()(Slot& slot) const
    {
        slot = [&ran = Ran, name = Name](auto&&...) { ran << name; };
    }
};

struct KeyedTool
{
    const char* Id;
    const char* Key; // as the tooltip promises it
    int Tab;         // a tab whose band shows the tool
    // The slot the tool's command runs, by name; none for a drop-down tool,
    // whose key opens its drop-down menu instead.
    const char* SlotName;
    std::function<void(ProgramServices&, const Recorder&)> Slot;
    const char* DropDownMenu = nullptr;
};

#define SLOT_OF(part, name) #name, [](ProgramServices & s, const Recorder& r) { r(s.part.name); }

// clang-format off
const std::vector<KeyedTool>& KeyedTools()
{
    static const std::vector<KeyedTool> tools = {
        {"ID_Find", "F2", FindTab, SLOT_OF(Finding, FindFileRoutine)},
        {"ID_Collapse", "Shift+Del", FindTab, SLOT_OF(Finding, CollapseFolderTree)},
        {"ID_UpFolder", "Shift+Ins", FindTab, SLOT_OF(Finding, GoUpOneFolder)},
        {"ID_ThumbNails", "Ctrl+Ins", FindTab, SLOT_OF(Finding, ToggleThumbnails)},
        {"ID_Stop", "Shift+Ctrl+F1", FindTab, SLOT_OF(Finding, ToggleThumbnails)},
        {"ID_FilterBtn", "Ctrl+H", FindTab, nullptr, {}, "ID_mnuFileFilterDropDown"},
        {"ID_Back", "Shift+F7", PicturesTab, SLOT_OF(Pictures, ShowPreviousPicture)},
        {"ID_Forward", "Shift+F8", PicturesTab, SLOT_OF(Pictures, ShowNextPicture)},
        {"ID_ViewImage", "Shift+F9", PicturesTab, nullptr, {}, "ID_mnuImageViewDropDown"},
        {"ID_PrintImage", "Shift+F10", PicturesTab, SLOT_OF(Pictures, PrintPicture)},
        {"ID_Resize", "Ctrl+J", PicturesTab, SLOT_OF(Pictures, ResizePicture)},
        {"ID_EditImage", "Ctrl+K", PicturesTab, SLOT_OF(Pictures, EditImage)},
        {"ID_EditColors", "Ctrl+M", PicturesTab, SLOT_OF(Pictures, EditColors)},
        {"ID_PicFavorites", "Ctrl+N", PicturesTab, SLOT_OF(Finding, ShowFavoriteListDialog)},
        {"ID_PlayBtn", "Ctrl+Q", VideosTab, SLOT_OF(Media, PlayBtn_Click)},
        {"ID_Pause", "Ctrl+U", VideosTab, SLOT_OF(Media, PauseBtn_Click)},
        {"ID_StopVideo", "Ctrl+Z", MusicTab, SLOT_OF(Media, StopBtn_Click)},
        {"ID_Sound", "Ctrl+F10", VideosTab, SLOT_OF(Media, ShowSoundControls)},
        {"ID_Tracker", "Ctrl+F11", VideosTab, SLOT_OF(Media, ShowTracker)},
        {"ID_Status", "Ctrl+F12", MusicTab, SLOT_OF(Media, ToggleStatusBar)},
        {"ID_TxtBack", "Shift+F1", DocumentsTab, SLOT_OF(Documents, ShowPreviousDocument)},
        {"ID_TxtForward", "Shift+F2", DocumentsTab, SLOT_OF(Documents, ShowNextDocument)},
        {"ID_TxtPrint", "Shift+F3", DocumentsTab, SLOT_OF(Documents, PrintCurrentDocument)},
        {"ID_TxtSave", "Shift+F4", DocumentsTab, SLOT_OF(Documents, SaveCurrentDocument)},
        {"ID_TxtProperties", "Shift+F5", DocumentsTab, SLOT_OF(Documents, ShowDocumentProperties)},
        {"ID_IntBack", "Ctrl+F1", InternetTab, SLOT_OF(Documents, BrowserBack)},
        {"ID_IntForward", "Ctrl+F2", InternetTab, SLOT_OF(Documents, BrowserForward)},
        {"ID_IntHome", "Ctrl+F3", InternetTab, SLOT_OF(Documents, BrowserHome)},
        {"ID_IntStop", "Ctrl+F4", InternetTab, SLOT_OF(Documents, BrowserStop)},
        {"ID_IntRefresh", "Ctrl+F5", InternetTab, SLOT_OF(Documents, BrowserRefresh)},
        {"ID_IntPrint", "Ctrl+F6", InternetTab, SLOT_OF(Documents, BrowserPrint)},
        {"ID_IntSave", "Ctrl+F7", InternetTab, SLOT_OF(Documents, BrowserSaveAs)},
        {"ID_IntProperties", "Ctrl+F9", InternetTab, SLOT_OF(Documents, BrowserProperties)},
        {"ID_IntFavorites", "Shift+Ctrl+F9", InternetTab, SLOT_OF(Documents, ShowInternetFavorites)},
        {"ID_IntAddFavorite", "Shift+Ctrl+F10", InternetTab, SLOT_OF(Documents, AddPageToInternetFavorites)},
        {"ID_IntVisited", "Shift+Ctrl+F11", InternetTab, SLOT_OF(Documents, ShowVisitedPagesBand)},
    };
    return tools;
}
// clang-format on

void PressKey(QWidget* window, const QKeySequence& key)
{
    const QKeyCombination combination = key[0];
    QTest::keyClick(window, combination.key(), combination.keyboardModifiers());
}

class Skarnel1KeysTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ActivateWindow();
        window->show();
        QApplication::setActiveWindow(window.get());
        for (const KeyedTool& tool : KeyedTools()) {
            if (tool.Slot)
                tool.Slot(window->Services, Recorder{ran, QString::fromLatin1(tool.SlotName)});
        }
    }

    ToolBarComponent& Toolbar() { return *window->ToolBarComp1; }

    QStringList ran;
};

} // namespace

// The table above is every tool whose tooltip names a key.
TEST_F(Skarnel1KeysTest, EveryKeyATooltipNamesIsHere)
{
    QSet<QString> named;
    for (const ToolDefinition& tool : DefinedTools()) {
        if (!ToolTipKey(QString(tool.ToolTip)).isEmpty())
            named << QString(tool.Id);
    }
    QSet<QString> listed;
    for (const KeyedTool& tool : KeyedTools())
        listed << QString::fromLatin1(tool.Id);
    EXPECT_EQ(named, listed);
}

TEST_F(Skarnel1KeysTest, EachKeyRunsItsToolsCommandOnceOnItsTab)
{
    for (const KeyedTool& tool : KeyedTools()) {
        const QString id = QString::fromLatin1(tool.Id);
        SCOPED_TRACE(tool.Id);
        window->TabStrip1->Select(tool.Tab);
        // Tools the program enables and shows as it goes (a file chosen,
        // thumbnails loading) are put in reach here.
        Toolbar().SetEnabled(id, true);
        Toolbar().SetVisible(id, true);
        ran.clear();
        PressKey(window.get(), QKeySequence(QString::fromLatin1(tool.Key)));
        if (tool.DropDownMenu) {
            QMenu* menu = Toolbar().Menu(QString::fromLatin1(tool.DropDownMenu));
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(menu->isVisible());
            menu->close();
        } else {
            EXPECT_EQ(ran, QStringList{QString::fromLatin1(tool.SlotName)});
        }
    }
}

// A key clicks its tool as the user does: a state tool changes its state
// first; and the guards hold: nothing runs while ToolStateUpdating is set,
// for a disabled tool, or where the tool's band does not show.
TEST_F(Skarnel1KeysTest, AKeyActsAsAClickWithItsGuards)
{
    const QString editImage = QStringLiteral("ID_EditImage");
    const QKeySequence ctrlK(QStringLiteral("Ctrl+K"));
    window->TabStrip1->Select(PicturesTab);
    Toolbar().SetEnabled(editImage, true);
    ASSERT_EQ(Toolbar().State(editImage), 0);
    PressKey(window.get(), ctrlK);
    EXPECT_EQ(ran, QStringList{QStringLiteral("EditImage")});
    EXPECT_EQ(Toolbar().State(editImage), 1);

    const QString forward = QStringLiteral("ID_Forward");
    const QKeySequence shiftF8(QStringLiteral("Shift+F8"));
    Toolbar().SetEnabled(forward, true);
    ran.clear();
    State().ToolStateUpdating = -1;
    PressKey(window.get(), shiftF8);
    State().ToolStateUpdating = 0;
    Toolbar().SetEnabled(forward, false);
    PressKey(window.get(), shiftF8);
    Toolbar().SetEnabled(forward, true);
    window->TabStrip1->Select(FindTab);
    PressKey(window.get(), shiftF8);
    EXPECT_TRUE(ran.isEmpty());

    window->TabStrip1->Select(PicturesTab);
    PressKey(window.get(), shiftF8);
    EXPECT_EQ(ran, QStringList{QStringLiteral("ShowNextPicture")});
}
