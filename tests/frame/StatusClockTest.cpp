/*
 * Checks where the main window's clock writes the date and time, and how the labels it writes to
 * are placed and coloured. The choice of places and the splitter percentage are plain functions
 * and are tested without a window. The window tests count the ticks of the window's own timer, put
 * marker texts in each place and see which of them one tick replaces. The last two tests compare
 * geometry and palette on the Slide Show and Tools pages.
 */
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "frame/StatusClock.h"
#include "frame/ToolsTabPage.h"
#include "shared/ColorValues.h"
#include "shared/SharedState.h"
#include "slideshow/SlideShowPart.h"
#include "slideshow/SlideShowTab.h"
#include "support/EventLoopHelpers.h"

TEST(StatusClock, TheTickWritesWhereTheSelectedTabShowsTheClock)
{
    // The Slide Show tab is the one case with two places at once, the menu bar and its own labels;
    // the Documents tab has none.
    const struct
    {
        int tab;
        bool menu, tools, slide;
    } cases[] = {
        {FindTab, true, false, false},  {PicturesTab, true, false, false},
        {SlideTab, true, false, true},  {DocumentsTab, false, false, false},
        {ToolsTab, false, true, false}, {InternetTab, true, false, false},
    };
    for (const auto& c : cases) {
        const ClockTargets targets = ClockTargetsFor(c.tab);
        EXPECT_EQ(targets.MenuBarTools, c.menu) << c.tab;
        EXPECT_EQ(targets.ToolsLabels, c.tools) << c.tab;
        EXPECT_EQ(targets.SlideLabels, c.slide) << c.tab;
    }
}

TEST(StatusClock, SplitterPercentRoundsHalvesToEven)
{
    // The result is the first number as a percentage of the second: 3600 * 100 / 9000 is exactly
    // 40. The third number comes back only when there is no width to divide by. Of the two halves,
    // 12.5 is the telling one: rounding halves up would give 13 there, while 13.5 gives 14 under
    // either rule.
    EXPECT_EQ(SplitterPercentFor(3600, 9000, 7), 40);
    EXPECT_EQ(SplitterPercentFor(3700, 9000, 7), 41); // 41.1
    EXPECT_EQ(SplitterPercentFor(3750, 9000, 7), 42); // 41.7
    EXPECT_EQ(SplitterPercentFor(125, 1000, 7), 12);  // 12.5 goes to the even one
    EXPECT_EQ(SplitterPercentFor(135, 1000, 7), 14);  // 13.5 too
    EXPECT_EQ(SplitterPercentFor(100, 0, 7), 7);      // no width: unchanged
}

// The clock as the main window runs it: its own timer, the menu bar's
// tools and the labels of the Tools and Slide Show pages.
class StatusClockWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
        // Qt calls slots in the order they were connected, so this count rises after any handler
        // that was connected while the window was being set up. When ticks has grown, those
        // handlers have already run for that tick.
        QObject::connect(window->Timer1, &QTimer::timeout, [this] { ++ticks; });
    }

    // Marks every place the clock writes, lets one tick of the window's
    // own timer pass, and names the places the tick wrote the date and the
    // time into.
    QStringList PlacesWrittenByATick()
    {
        const SlideShowTab* slides = window->SlideShow().Page();
        // The names do double duty: they are what the function returns, and their last word
        // decides below whether a text is checked as a date or as a time.
        const std::pair<QString, QLabel*> labels[] = {
            {"Tools date", window->ToolsPage->Label2[6]},
            {"Tools time", window->ToolsPage->Label2[7]},
            {"Slide date", slides->Label2[8]},
            {"Slide time", slides->Label2[9]},
        };
        ToolBarComponent& bar = *window->ToolBarComp1;
        // The marker is no date or time, so a place that still holds it was not written.
        for (const auto& [name, label] : labels)
            label->setText("unset");
        for (const char* tool : {"ID_Date", "ID_Time"})
            bar.SetCaption(tool, "unset");

        const QDateTime before = QDateTime::currentDateTime();
        // Taken after the markers are set and with no event loop run in between, so the tick
        // waited for is one that came after them.
        const int seen = ticks;
        // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(WaitFor([&] { return ticks > seen; }, 20000));
        const QDateTime after = QDateTime::currentDateTime();
        // The tick came between the two readings of the clock.
        const auto isDate = [&](const QString& text) {
            // Either reading may match, because the day can turn during the wait: with 23:59:59
            // before and 00:00:00 after, the tick may have written either date.
            return text == ClockDate(before) || text == ClockDate(after);
        };
        const auto isTime = [&](const QString& text) {
            return text == ClockTime(before) || text == ClockTime(after);
        };

        QStringList written;
        for (const auto& [name, label] : labels) {
            if (label->text() == "unset")
                continue;
            EXPECT_TRUE(name.endsWith("date") ? isDate(label->text()) : isTime(label->text()))
                << name.toStdString() << ": " << label->text().toStdString();
            // The order is fixed: labels in table order, then ID_Date, then ID_Time. Expected
            // lists must follow it, as they are compared as joined text.
            written << name;
        }
        if (bar.Caption("ID_Date") != "unset") {
            EXPECT_TRUE(isDate(bar.Caption("ID_Date")));
            written << "ID_Date";
        }
        if (bar.Caption("ID_Time") != "unset") {
            EXPECT_TRUE(isTime(bar.Caption("ID_Time")));
            written << "ID_Time";
        }
        return written;
    }

    // Ticks since SetUp; a test compares it with an earlier value and not with a fixed number.
    int ticks = 0;
};

TEST_F(StatusClockWindowTest, EachTickWritesTheDateAndTimeWhereTheSelectedTabShowsThem)
{
    const struct
    {
        int tab;
        QStringList written;
    } cases[] = {
        {SlideTab, {"Slide date", "Slide time", "ID_Date", "ID_Time"}},
        {ToolsTab, {"Tools date", "Tools time"}},
        {DocumentsTab, {}},
        {FindTab, {"ID_Date", "ID_Time"}},
    };
    for (const auto& c : cases) {
        // The tab changes before the markers are set, so anything the change itself writes does
        // not count as the tick's work.
        window->TabStrip1->Select(c.tab);
        // Joined to one string so that a failure prints readable names; the empty list of the
        // Documents tab becomes an empty string.
        EXPECT_EQ(PlacesWrittenByATick().join(", ").toStdString(),
                  c.written.join(", ").toStdString())
            << c.tab;
    }
}

TEST_F(StatusClockWindowTest, TheSlideShowPageShowsItsDateAndTimeUnderTheSaveButton)
{
    window->resize(900, 700);
    window->show();
    window->TabStrip1->Select(SlideTab);
    SlideShowTab* slides = window->SlideShow().Page();
    ASSERT_TRUE(WaitFor([&] { return slides->isVisible(); }));
    QLabel* date = slides->Label2[8];
    QLabel* time = slides->Label2[9];
    ASSERT_TRUE(date->isVisible());
    ASSERT_TRUE(time->isVisible());
    // All three rectangles are mapped to the page, so they can be compared even if the widgets
    // have different parents.
    const QRect save(slides->SSSaveBtn->mapTo(slides, QPoint()), slides->SSSaveBtn->size());
    const QRect dateAt(date->mapTo(slides, QPoint()), date->size());
    const QRect timeAt(time->mapTo(slides, QPoint()), time->size());
    EXPECT_GE(dateAt.top(), save.bottom());
    EXPECT_EQ(timeAt.top(), dateAt.top());
    EXPECT_GT(timeAt.left(), dateAt.right());
    EXPECT_LE(timeAt.bottom(), slides->height());

    // They keep to the page's foot as the window grows.
    window->resize(900, 900);
    // The new layout may arrive only with later events, so the move is waited for.
    EXPECT_TRUE(WaitFor([&] { return date->mapTo(slides, QPoint()).y() > dateAt.top(); }));
    EXPECT_GE(date->mapTo(slides, QPoint()).y(),
              slides->SSSaveBtn->mapTo(slides, QPoint()).y() + slides->SSSaveBtn->height());
}

TEST_F(StatusClockWindowTest, TheSlideShowDateAndTimeLookLikeTheToolsPages)
{
    // The two colours differ, so a mix-up of background and text would show. They are set before
    // ApplyWindowColors, which brings them to the labels.
    State().Colors.ServiceBackColor = 0x204060;
    State().Colors.ServiceTextColor = 0x00A0FF;
    State().Options.BoldWindowFonts = true;
    window->ApplyWindowColors();
    const SlideShowTab* slides = window->SlideShow().Page();
    // The Tools page's date label is checked with the same values, which is what makes the two
    // pages look alike.
    for (QLabel* label : {slides->Label2[8], slides->Label2[9], window->ToolsPage->Label2[6]}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->palette().color(QPalette::Window), ToQColor(0x204060));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), ToQColor(0x00A0FF));
        EXPECT_TRUE(label->font().bold());
    }
}
