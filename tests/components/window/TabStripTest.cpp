#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <gtest/gtest.h>
#include <stdexcept>

#include "components/window/TabStrip.h"

namespace {

struct Recorded
{
    QString event;
    int index;
    int selectedDuring; // what the strip reports as selected while the handler runs
    bool newPageShown;
};

class TabStripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* key : {"Find", "Pictures", "Music"})
            strip.AddTab(key, QString(key) + " tab", QString(key) + " tip", new QLabel(key));
        const auto record = [this](const char* event) {
            return [this, event](int index, const QString&) {
                const auto* stack = strip.findChild<QStackedWidget*>();
                events.push_back({event, index, strip.SelectedIndex(),
                                  stack->currentWidget() == strip.Page(index)});
            };
        };
        strip.SetBeforeChange(record("before"));
        strip.SetAfterChange(record("after"));
    }

    TabStrip strip;
    std::vector<Recorded> events;
};

} // namespace

TEST_F(TabStripTest, CodeAndUserSelectionsRunBothStepsInOrder)
{
    strip.Select(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, "before");
    EXPECT_EQ(events[0].selectedDuring, 1); // the tab being left
    EXPECT_FALSE(events[0].newPageShown);
    EXPECT_EQ(events[1].event, "after");
    EXPECT_EQ(events[1].selectedDuring, 2);
    EXPECT_TRUE(events[1].newPageShown);

    events.clear();
    strip.Bar()->setCurrentIndex(2); // as a click on the third tab does
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].index, 3);
    EXPECT_EQ(events[0].selectedDuring, 2);
    EXPECT_EQ(strip.SelectedKey(), "Music");
}

TEST_F(TabStripTest, SelectingTheSelectedTabOrNoTabRunsNothing)
{
    strip.Select(1);
    strip.Select(0);
    strip.Select(4);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(strip.SelectedIndex(), 1);
}

TEST_F(TabStripTest, KeysCaptionsAndPages)
{
    EXPECT_EQ(strip.Count(), 3);
    EXPECT_EQ(strip.KeyAt(2), "Pictures");
    EXPECT_EQ(strip.IndexOf("Music"), 3);
    EXPECT_EQ(strip.IndexOf("Tools"), 0);
    EXPECT_EQ(strip.Caption(3), "Music tab");
    EXPECT_EQ(strip.Bar()->tabToolTip(0), "Find tip");
}

// The bar never names a tab whose page does not show, and the strip keeps
// taking selections, whatever happens during a change.
TEST_F(TabStripTest, TheBarFollowsThePageWhenASelectionIsRefusedOrAStepFails)
{
    const auto* stack = strip.findChild<QStackedWidget*>();
    const auto barMatchesPage = [&] {
        return stack->currentWidget() == strip.Page(strip.Bar()->currentIndex() + 1);
    };

    // A click on another tab while a change runs (a dialog's event loop
    // inside a step) is refused; the bar ends on the tab changed to.
    strip.SetBeforeChange([this](int index, const QString&) {
        if (index == 2)
            strip.Bar()->setCurrentIndex(2);
    });
    strip.Select(2);
    EXPECT_EQ(strip.SelectedIndex(), 2);
    EXPECT_EQ(strip.Bar()->currentIndex(), 1);
    EXPECT_TRUE(barMatchesPage());

    // A step that throws: the change is abandoned, the bar goes back to the
    // page that shows, and the next selection works.
    strip.SetBeforeChange([](int index, const QString&) {
        if (index == 3)
            throw std::runtime_error("step failed");
    });
    EXPECT_THROW(strip.Select(3), std::runtime_error);
    EXPECT_EQ(strip.SelectedIndex(), 2);
    EXPECT_TRUE(barMatchesPage());
    strip.SetBeforeChange({});
    strip.Bar()->setCurrentIndex(0); // the user's click on Find
    EXPECT_EQ(strip.SelectedIndex(), 1);
    EXPECT_TRUE(barMatchesPage());
}
