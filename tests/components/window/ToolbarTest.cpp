/*
 * Drives ToolBarComponent through its own calls and through the Qt actions and widgets it creates,
 * checking that both sides agree. A tool is one record under a text identifier that may stand in
 * several menus and bands; each place has its own QAction, and a change to the tool must reach
 * them all. The fixture builds a fixed table of tools, menus and bands whose counts and positions
 * the tests rely on. Clicks are made by triggering an action or sending mouse events, and are
 * observed through the component's signals. Separate tests cover the combo tool and the colours.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "components/window/Toolbar.h"
#include "support/WidgetTestHelpers.h"

namespace {

// The picture's look doesn't matter; it just has to give an icon that isn't null.
QIcon SomePicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// Every click the toolbar raises, with the state the tool had at that time.
struct ClickLog
{
    // The connections hold a plain pointer to this log and last as long as the toolbar, so no
    // click may be raised once the log is gone. The tests make it a local, which outlives the
    // clicks they send.
    explicit ClickLog(ToolBarComponent& toolbar)
    {
        QObject::connect(&toolbar, &ToolBarComponent::toolClick,
                         [this, &toolbar](const QString& id) {
                             // The state is asked for inside the handler, so an entry such as
                             // "ID_Find=1" proves that the state had changed before the signal was
                             // raised.
                             Clicks << QStringLiteral("%1=%2").arg(id).arg(toolbar.State(id));
                         });
        QObject::connect(&toolbar, &ToolBarComponent::toolDropDown,
                         [this](const QString& id) { DropDowns << id; });
    }
    // Entries have the form identifier=state, in the order raised.
    QStringList Clicks;
    QStringList DropDowns;
};

// A small table: a menu bar with one menu, a band, a pop-up.
class ToolbarTest : public ::testing::Test
{
protected:
    // Adds ten tools, and the tests count on that number and this order. Tools are added before
    // they are placed, since menus and bands refer to them by identifier.
    void SetUp() override
    {
        bar.AddTool("ID_mnuFile", ToolKind::Menu);
        bar.SetCaption("ID_mnuFile", "&File");
        bar.AddTool("ID_Open", ToolKind::Label);
        bar.SetCaption("ID_Open", "&Open File");
        // One blank tool serves as a spacer and stands twice on the menu band, which gives the
        // tests a tool with two places on the same band.
        bar.AddTool("ID_Gap", ToolKind::Button);
        bar.SetBlank("ID_Gap", true);
        bar.AddTool("ID_Name", ToolKind::Label);
        bar.SetCaption("ID_Name", "Filter Name");
        bar.AddTool("ID_Find", ToolKind::StateButton);
        bar.SetCaption("ID_Find", "Find Files");
        bar.AddTool("ID_View", ToolKind::DropDown);
        bar.SetCaption("ID_View", "View");
        bar.AddTool("ID_Popup", ToolKind::Menu);
        // The shared group name makes these three exclusive: turning one on turns the others off.
        // ID_Find has no group and toggles freely.
        for (const char* id : {"ID_Large", "ID_Small", "ID_Details"}) {
            bar.AddTool(id, ToolKind::StateButton);
            bar.SetGroup(id, "Icon Type");
            bar.AppendToMenu("ID_Popup", id);
        }
        bar.AppendToMenu("ID_mnuFile", "ID_Open");
        bar.AppendSeparatorToMenu("ID_mnuFile");
        // Placed in the menu before the bands exist, so the menu entry is the first of the three
        // places of ID_Find and the two on the band follow.
        bar.AppendToMenu("ID_mnuFile", "ID_Find");

        // The band made first becomes the window's menu widget when the toolbar is attached.
        menuBand = bar.AddBand("MenuBar1");
        bar.AppendToBand(menuBand, "ID_mnuFile");
        bar.AppendToBand(menuBand, "ID_Gap");
        bar.AppendToBand(menuBand, "ID_Name");
        bar.AppendToBand(menuBand, "ID_Gap");
        toolBand = bar.AddBand("ToolBarOpn1");
        bar.AppendToBand(toolBand, "ID_Find");
        bar.AppendSeparatorToBand(toolBand);
        bar.AppendToBand(toolBand, "ID_View");
        bar.AppendToBand(toolBand, "ID_Find");
    }

    ToolBarComponent bar;
    // The numbers AddBand returned, by which later calls name the two bands.
    int menuBand = 0;
    int toolBand = 0;
};

TEST_F(ToolbarTest, EveryPlaceShowsAChangeOfItsToolAtOnce)
{
    // The actions are fetched once, before the changes, so the loop proves that the existing
    // actions are updated and not replaced.
    const QList<QAction*> places = bar.Placements("ID_Find");
    ASSERT_EQ(places.size(), 3); // File menu, and twice on the band

    bar.SetCaption("ID_Find", "Search");
    bar.SetPicture("ID_Find", SomePicture());
    bar.SetToolTip("ID_Find", "Find Pictures");
    bar.SetState("ID_Find", 1);
    bar.SetEnabled("ID_Find", false);
    for (QAction* place : places) {
        EXPECT_EQ(place->text(), "Search");
        EXPECT_FALSE(place->icon().isNull());
        EXPECT_EQ(place->toolTip(), "Find Pictures");
        EXPECT_TRUE(place->isCheckable());
        EXPECT_TRUE(place->isChecked());
        EXPECT_FALSE(place->isEnabled());
    }

    // A tooltip in markup shows its characters wherever the tool stands.
    const QString markup = "<b>x</b> <img src=\"a.png\">";
    bar.SetToolTip("ID_Find", markup);
    for (QAction* place : places)
        EXPECT_EQ(ShownToolTipText(place->toolTip()), markup);

    // A tool standing twice on one band hides in both places.
    bar.SetVisible("ID_Gap", false);
    // Asked for after hiding: a hidden tool keeps its places.
    const QList<QAction*> gaps = bar.Placements("ID_Gap");
    ASSERT_EQ(gaps.size(), 2);
    for (QAction* gap : gaps)
        EXPECT_FALSE(gap->isVisible());

    bar.SetCaption("ID_Name", "All Picture Files");
    // The widget of a label tool carries the tool's identifier as its object name. Its text is
    // read as a property, so the test needn't know the widget's class.
    auto* label = bar.Band(menuBand)->findChild<QWidget*>("ID_Name");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), "All Picture Files");

    bar.SetCaption("ID_mnuFile", "&Files");
    EXPECT_EQ(bar.Menu("ID_mnuFile")->title(), "&Files");
    // value(0) gives null on an empty list, where at(0) would stop the program. The menu's own
    // action must still come first after the new title.
    EXPECT_EQ(bar.MenuBar()->actions().value(0), bar.Menu("ID_mnuFile")->menuAction());
}

TEST_F(ToolbarTest, AClickTogglesAStateToolOrTurnsItOnInItsGroupBeforeItIsRaised)
{
    ClickLog log(bar);
    // Two different places of the same tool are triggered. The first click turns it on and the
    // second off again, which shows that the state belongs to the tool and not to the place.
    bar.Placements("ID_Find").at(0)->trigger();
    bar.Placements("ID_Find").at(1)->trigger();
    bar.Placements("ID_Small").at(0)->trigger();
    bar.Placements("ID_Details").at(0)->trigger();
    bar.Placements("ID_Details").at(0)->trigger(); // on within its group stays on
    // A label tool has no state to toggle, so its click is logged with 0.
    bar.Placements("ID_Open").at(0)->trigger();
    EXPECT_EQ(log.Clicks, (QStringList{"ID_Find=1", "ID_Find=0", "ID_Small=1", "ID_Details=1",
                                       "ID_Details=1", "ID_Open=0"}));
    EXPECT_EQ(bar.State("ID_Small"), 0);
    EXPECT_EQ(bar.State("ID_Large"), 0);
    // The actions must show the same as the stored states, though Details was clicked while
    // already on, which by itself would uncheck a checkable action.
    EXPECT_TRUE(bar.Placements("ID_Details").at(0)->isChecked());
    EXPECT_FALSE(bar.Placements("ID_Small").at(0)->isChecked());
}

TEST_F(ToolbarTest, StatesSetByCodeRunNoCommandAndKeepTheGroupExclusive)
{
    ClickLog log(bar);
    // Turning Small on from code clears Large just as a click would, but neither raises toolClick.
    bar.SetState("ID_Large", 1);
    bar.SetState("ID_Small", 1);
    bar.SetState("ID_Small", 1); // unchanged
    bar.SetState("ID_Find", 1);
    EXPECT_TRUE(log.Clicks.isEmpty());
    EXPECT_EQ(bar.State("ID_Large"), 0);
    EXPECT_EQ(bar.State("ID_Small"), 1);
    EXPECT_FALSE(bar.Placements("ID_Large").at(0)->isChecked());
    // Off from code is allowed in a group, leaving none on.
    bar.SetState("ID_Small", 0);
    EXPECT_EQ(bar.State("ID_Small") + bar.State("ID_Large") + bar.State("ID_Details"), 0);
}

TEST_F(ToolbarTest, UnknownIdentifiersAndDuplicatesChangeNothing)
{
    EXPECT_FALSE(bar.AddTool("ID_Find", ToolKind::Button));
    // The refused second AddTool must not turn the existing state button into a plain one.
    EXPECT_EQ(bar.Kind("ID_Find"), ToolKind::StateButton);
    EXPECT_FALSE(bar.AddTool("", ToolKind::Button));
    EXPECT_FALSE(bar.SetCaption("ID_find", "x")); // identifiers are compared exactly
    EXPECT_FALSE(bar.SetState("ID_None", 1));
    EXPECT_FALSE(bar.AppendToMenu("ID_Find", "ID_Open")); // not a menu tool
    // The fixture has two bands, so 9 names none of them.
    EXPECT_FALSE(bar.AppendToBand(9, "ID_Find"));
    EXPECT_FALSE(bar.RemoveTool("ID_None"));
    // Getters answer an unknown identifier with an empty or off value instead of failing.
    EXPECT_EQ(bar.Caption("ID_None"), QString());
    EXPECT_EQ(bar.State("ID_None"), 0);
    EXPECT_FALSE(bar.Enabled("ID_None"));
    EXPECT_FALSE(bar.ShowToolMenu("ID_Find"));
    // Positions count from 1, so 0 and ToolCount() + 1 are the nearest ones outside the range on
    // either side.
    EXPECT_EQ(bar.ToolIdAt(0), QString());
    EXPECT_EQ(bar.ToolIdAt(bar.ToolCount() + 1), QString());
}

TEST_F(ToolbarTest, ToolsKeepTheirOrderAndARemovedToolLeavesEveryPlace)
{
    ASSERT_EQ(bar.ToolCount(), 10);
    EXPECT_EQ(bar.ToolIdAt(1), "ID_mnuFile");
    EXPECT_EQ(bar.ToolIdAt(10), "ID_Details");
    // Identifiers may be any text that isn't empty, here a file path with a slash and an
    // ampersand.
    bar.AddTool("/photos/a&b.jpg", ToolKind::StateButton);
    EXPECT_EQ(bar.ToolIdAt(11), "/photos/a&b.jpg");

    QMenu* file = bar.Menu("ID_mnuFile");
    // Counted before the removal, so the later check shows that the QMenu itself lost exactly one
    // action, not just the component's list.
    const int fileActions = static_cast<int>(file->actions().size());
    EXPECT_TRUE(bar.RemoveTool("ID_Find"));
    EXPECT_FALSE(bar.HasTool("ID_Find"));
    EXPECT_EQ(bar.ToolCount(), 10);
    // An empty string stands for a separator, which stays even where the tool after it has gone.
    EXPECT_EQ(bar.MenuEntries("ID_mnuFile"), (QStringList{"ID_Open", ""}));
    EXPECT_EQ(file->actions().size(), fileActions - 1);
    // The band held Find, separator, View, Find. Both Finds go, leaving two entries and two
    // actions.
    EXPECT_EQ(bar.BandEntries(toolBand), (QStringList{"", "ID_View"}));
    EXPECT_EQ(bar.ToolBand(toolBand)->actions().size(), 2);
    // Later tools move up to close the gap, here from position 11 to 10, so a position is no
    // lasting name for a tool.
    EXPECT_EQ(bar.ToolIdAt(10), "/photos/a&b.jpg");
}

TEST_F(ToolbarTest, AToolCanRemoveItselfFromItsOwnClick)
{
    // Gives ID_Open a second place, at index 1 after the one in the File menu. That is the one
    // triggered below.
    bar.AppendToMenu("ID_Popup", "ID_Open");
    // The tool is removed while its action is still inside trigger(), so the action must stay
    // alive until the signal has returned.
    QObject::connect(&bar, &ToolBarComponent::toolClick,
                     [this](const QString& id) { bar.RemoveTool(id); });
    bar.Placements("ID_Open").at(1)->trigger();
    // No event loop runs in the test, so objects waiting for deleteLater are deleted here, and the
    // checks below run with them gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(bar.HasTool("ID_Open"));
    EXPECT_EQ(bar.MenuEntries("ID_Popup"), (QStringList{"ID_Large", "ID_Small", "ID_Details"}));
}

TEST_F(ToolbarTest, AToolWhoseCommandIsNotBuiltStaysDisabled)
{
    // Two flags decide whether a tool is enabled, availability and the one set by SetEnabled, and
    // both must be on. Each is kept while the other is off.
    bar.SetAvailable("ID_Find", false);
    bar.SetEnabled("ID_Find", true);
    EXPECT_FALSE(bar.Enabled("ID_Find"));
    for (QAction* place : bar.Placements("ID_Find"))
        EXPECT_FALSE(place->isEnabled());

    bar.SetEnabled("ID_Find", false);
    bar.SetAvailable("ID_Find", true);
    EXPECT_FALSE(bar.Enabled("ID_Find")); // code's own flag still holds
    // With both flags on, the actions become usable again.
    bar.SetEnabled("ID_Find", true);
    EXPECT_TRUE(bar.Placements("ID_Find").at(0)->isEnabled());
}

TEST_F(ToolbarTest, CaptionsMarkAccessKeysUnlessShownAsWritten)
{
    EXPECT_EQ(bar.Placements("ID_Open").at(0)->text(), "&Open File");
    const QString path = "/photos/Tom & Jerry.jpg";
    bar.AddTool(path, ToolKind::StateButton);
    // The path is identifier and caption at once.
    bar.SetCaption(path, path);
    bar.SetPlainCaption(path, true);
    bar.AppendToMenu("ID_mnuFile", path);
    EXPECT_EQ(bar.Caption(path), path);
    // In an action's text Qt takes a single & as the mark of an access key, so a plain caption has
    // it doubled for display. Caption() still returns the text as it was set.
    EXPECT_EQ(bar.Placements(path).at(0)->text(), "/photos/Tom && Jerry.jpg");
}

TEST_F(ToolbarTest, BandsAndTheWholeAreaShowAndHideKeepingEachBandsFlag)
{
    QMainWindow window;
    // isVisible() is true just when the parents are shown too, so the bands need a window that is
    // itself shown.
    bar.AttachTo(&window);
    window.show();
    QWidget* menus = bar.Band(menuBand);
    QWidget* tools = bar.Band(toolBand);
    EXPECT_EQ(window.menuWidget(), menus);
    EXPECT_EQ(tools->objectName(), "ToolBarOpn1");
    EXPECT_TRUE(tools->isVisible());

    bar.SetBandVisible(toolBand, false);
    EXPECT_FALSE(tools->isVisible());
    EXPECT_FALSE(bar.BandVisible(toolBand));

    // Hiding the area takes every band off the screen but leaves each band's own flag alone. A
    // band shows when both its flag and the area are on.
    bar.SetAreaVisible(false);
    EXPECT_FALSE(menus->isVisible());
    bar.SetBandVisible(toolBand, true); // remembered for when the area shows
    EXPECT_FALSE(tools->isVisible());
    EXPECT_TRUE(bar.BandVisible(toolBand));
    bar.SetAreaVisible(true);
    EXPECT_TRUE(menus->isVisible());
    EXPECT_TRUE(tools->isVisible());

    // Disables both bands at once, without a call for each tool.
    bar.SetToolbarEnabled(false);
    EXPECT_FALSE(menus->isEnabled());
    EXPECT_FALSE(tools->isEnabled());
    bar.SetToolbarEnabled(true);
    EXPECT_TRUE(tools->isEnabled());

    bar.SetBandCaption(toolBand, "Enter Web Site Page Location or Select Visited Page");
    EXPECT_EQ(bar.BandCaption(toolBand), "Enter Web Site Page Location or Select Visited Page");
    // The long band caption is stored apart from the tools and adds no entry.
    EXPECT_EQ(bar.BandEntries(toolBand), (QStringList{"ID_Find", "", "ID_View", "ID_Find"}));
}

// A press on the arrow of a drop-down button raises toolDropDown only; a
// press on its button part is a click.
TEST_F(ToolbarTest, TheArrowOfADropDownToolRaisesItsOwnEvent)
{
    QMainWindow window;
    bar.AttachTo(&window);
    // The window gets a size and is shown so that the bands are laid out; the button's real size
    // is needed to aim the presses.
    window.resize(600, 200);
    window.show();
    ClickLog log(bar);

    QToolButton* button = bar.ButtonOnBand(toolBand, "ID_View");
    ASSERT_NE(button, nullptr);
    // The option is filled by hand to ask the style where the arrow lies. MenuButtonPopup makes it
    // set the arrow apart from the button part.
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &option,
                                                        QStyle::SC_ToolButtonMenu, button);
    ASSERT_TRUE(arrow.isValid());
    // A button counts a click on release, so both halves are sent. The release lists no button as
    // still held, as Qt does after a real one. sendEvent delivers at once, so the log is complete
    // when this returns.
    const auto press = [button](QPoint at) {
        QMouseEvent down(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &up);
    };
    press(arrow.center());
    EXPECT_EQ(log.DropDowns, QStringList{"ID_View"});
    EXPECT_TRUE(log.Clicks.isEmpty());

    // Four pixels in from the left edge at mid-height is on the button part, away from the arrow.
    // The drop-down count must stay as it was.
    press(QPoint(4, button->height() / 2));
    EXPECT_EQ(log.DropDowns, QStringList{"ID_View"});
    EXPECT_EQ(log.Clicks, QStringList{"ID_View=0"});

    // The pop-up asked for then shows at the arrow.
    EXPECT_TRUE(bar.ShowToolMenu("ID_Popup", 100, 200));
    QMenu* popup = bar.Menu("ID_Popup");
    EXPECT_TRUE(popup->isVisible());
    // The menu's top must meet the lower edge of the pressed button, within 2 pixels, rather than
    // the 200 passed in.
    EXPECT_NEAR(popup->pos().y(), button->mapToGlobal(QPoint(0, button->height())).y(), 2);
    // An open pop-up holds the mouse and keyboard, so it is closed before the test ends.
    popup->hide();
}

TEST(ToolbarComboTest, TheComboToolKeepsItsPromptTextAndListAndReportsKeys)
{
    ToolBarComponent bar;
    bar.AddTool("ID_IntURLEnter", ToolKind::Combo);
    bar.SetCaption("ID_IntURLEnter", "Enter Web Site Address or Select from Visited Sites");
    EXPECT_TRUE(bar.SetPrompt("ID_IntURLEnter", "Enter Web Site Page Location (URL): "));
    // A band is made first so that the address band isn't the first one, which serves as the menu
    // bar.
    const int band = bar.AddBand("MenuBar1");
    const int addressBand = bar.AddBand("ToolBarURLEnter");
    Q_UNUSED(band)
    ASSERT_TRUE(bar.AppendToBand(addressBand, "ID_IntURLEnter"));
    // A combo tool is a real widget, and a widget can have just one parent, unlike ID_Find in the
    // fixture, which stands twice on its band through separate actions.
    EXPECT_FALSE(bar.AppendToBand(addressBand, "ID_IntURLEnter")); // one place only

    EXPECT_EQ(bar.Prompt("ID_IntURLEnter"), "Enter Web Site Page Location (URL): ");
    QComboBox* combo = bar.ComboBox("ID_IntURLEnter");
    ASSERT_NE(combo, nullptr);
    // The caption becomes the hint in the empty edit field, while the prompt is kept separately.
    EXPECT_EQ(combo->lineEdit()->placeholderText(),
              "Enter Web Site Address or Select from Visited Sites");

    // The text is set before the items because a QComboBox by itself makes the first item added to
    // an empty list current, which would overwrite it.
    bar.SetComboText("ID_IntURLEnter", "www.example.org");
    bar.AddComboItem("ID_IntURLEnter", "http://a.example/");
    bar.AddComboItem("ID_IntURLEnter", "http://b.example/");
    EXPECT_EQ(bar.ComboText("ID_IntURLEnter"), "www.example.org"); // the typed text stays
    EXPECT_EQ(bar.ComboItems("ID_IntURLEnter"),
              (QStringList{"http://a.example/", "http://b.example/"}));

    // Key codes and key texts go into one list, so their order can be checked: for each key
    // toolKeyDown comes first, then toolKeyPress.
    QStringList keys;
    int chosen = 0;
    QObject::connect(&bar, &ToolBarComponent::toolKeyDown,
                     [&keys](const QString& id, int key, Qt::KeyboardModifiers) {
                         keys << QStringLiteral("%1:%2").arg(id).arg(key);
                     });
    QObject::connect(&bar, &ToolBarComponent::toolKeyPress,
                     [&keys](const QString&, const QString& text) { keys << text; });
    QObject::connect(&bar, &ToolBarComponent::toolComboSelect,
                     [&chosen](const QString&) { ++chosen; });
    // The text "\r" is what toolKeyPress hands on, while toolKeyDown gives the key code.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(combo->lineEdit(), &enter);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(combo->lineEdit(), &escape);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("ID_IntURLEnter:%1").arg(Qt::Key_Return), "\r",
                                 QStringLiteral("ID_IntURLEnter:%1").arg(Qt::Key_Escape), "\x1b"}));
    // A key that reaches the list itself (it hands keys to its edit field
    // past that field's filters) is reported the same way, once.
    keys.clear();
    QApplication::sendEvent(combo, &enter);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("ID_IntURLEnter:%1").arg(Qt::Key_Return), "\r"}));
    EXPECT_EQ(chosen, 0); // Enter is no choice from the list
    // By default an editable QComboBox adds the typed text to its list on Enter. The count of 2
    // shows that this doesn't happen here.
    EXPECT_EQ(combo->count(), 2);

    // A held Enter is reported once: the repeats of a key that stays down,
    // at the edit field or at the list, are taken and not reported.
    keys.clear();
    // Two targets and two Enter keys make four events. The final true marks each as an automatic
    // repeat.
    for (QWidget* target : {static_cast<QWidget*>(combo->lineEdit()), static_cast<QWidget*>(combo)})
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QStringLiteral("\r"), true);
            // sendEvent returns true when the event was taken, so a repeat isn't passed on to a
            // parent widget.
            EXPECT_TRUE(QApplication::sendEvent(target, &repeat));
        }
    EXPECT_TRUE(keys.isEmpty()) << keys.join(' ').toStdString();
    EXPECT_EQ(bar.ComboText("ID_IntURLEnter"), "www.example.org");
    EXPECT_EQ(chosen, 0);
    // Emitted by hand as if the user had picked the second row, which is the case that does count
    // as a choice.
    emit combo->activated(1);
    EXPECT_EQ(chosen, 1);
}

TEST(ToolbarLookTest, ColoursReachEveryBandAndMenu)
{
    ToolBarComponent bar;
    bar.AddTool("ID_mnuFile", ToolKind::Menu);
    bar.AddBand("MenuBar1");
    bar.AddBand("ToolBarOpn1");
    // Set while one menu and two bands exist, so these must be recoloured in place.
    bar.SetColors(QColor(10, 20, 30), QColor(200, 210, 220));
    bar.AddTool("ID_mnuEdit", ToolKind::Menu); // made after: takes them too
    const QList<QWidget*> widgets = bar.Widgets();
    // Two menus and two bands. The loop then checks the later menu together with the earlier
    // widgets.
    ASSERT_EQ(widgets.size(), 4);
    for (QWidget* widget : widgets) {
        EXPECT_EQ(widget->palette().color(QPalette::Window), QColor(10, 20, 30));
        EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(200, 210, 220));
    }
}

} // namespace
