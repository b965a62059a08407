/*
 * Checks how the colour page moves a scheme between the shared state and its swatches.
 * ShowColorsOnPage copies the scheme into the swatches, a double click changes one swatch through
 * a colour dialog, and ReadColorsFromPage copies the swatches back. Until that last step the
 * shared scheme stays as it was.
 */
#include <QLabel>
#include <gtest/gtest.h>

#include "fakes/ScriptedColorDialogs.h"
#include "frame/ColorPage.h"
#include "shared/ColorValues.h"
#include "shared/SharedState.h"

namespace {

class ColorPageTest : public ::testing::Test
{
protected:
    ColorPage page_;
};

// A scheme whose every stored field is different, so a field put into the
// wrong swatch shows.
ColorScheme NumberedScheme()
{
    ColorScheme scheme;
    // Positions count from 1. Position 2 gives 0x020202, so a wrong value points to the field it
    // came from.
    for (int position = 1; position <= ColorScheme::StoredCount; ++position)
        scheme.Stored(position) = 0x010101 * position;
    return scheme;
}

} // namespace

TEST_F(ColorPageTest, RowsFollowThePageOrderNotTheFileOrder)
{
    State().Colors = NumberedScheme();
    const ColorScheme& scheme = State().Colors;
    page_.ShowColorsOnPage();

    // A row has two swatches: the background at Index and the text colour RowCount further on.
    // With 14 rows, row 3 has its text colour at 17 and the last swatch is 27.
    struct Row
    {
        int Index;
        const char* Label;
        ColorValue Back;
        ColorValue Text;
    };
    const Row rows[] = {
        {0, "Select Color for Service Windows:", scheme.ServiceBackColor, scheme.ServiceTextColor},
        {3, "Select Color for Selection Window:", scheme.SelectionBackColor,
         scheme.SelectionTextColor},
        {5, "Select Color for ThumbNail Window:", scheme.ThumbWindowBackColor,
         scheme.ThumbWindowTextColor},
        {6, "Select Color for ThumbNails:", scheme.ThumbBackColor, scheme.ThumbTextColor},
        {12, "Select Color for Entry Fields:", scheme.EntryBackColor, scheme.EntryTextColor},
        {13, "Select Color for Command Buttons:", scheme.ButtonBackColor, scheme.ButtonTextColor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        EXPECT_EQ(page_.Label4(row.Index)->text(), QString::fromLatin1(row.Label));
        EXPECT_EQ(page_.Text3(row.Index)->Color(), row.Back);
        EXPECT_EQ(page_.Text3(row.Index + ColorPage::RowCount)->Color(), row.Text);
    }
    EXPECT_EQ(page_.Label4(14)->text(), "Background");
    EXPECT_EQ(page_.Label4(15)->text(), "Text");
    EXPECT_EQ(page_.findChild<ColorSwatch*>("Text3_27"), page_.Text3(27));
}

TEST_F(ColorPageTest, ReadingThePageBackLeavesTheTipsAndReadOnlyPairs)
{
    State().Colors = NumberedScheme();
    page_.ShowColorsOnPage();
    // Changed after the page was filled. The page has no swatches for these pairs, so reading it
    // back must leave the new values alone.
    State().Colors.TipBackColor = 0x123456;
    State().Colors.ReadOnlyBackColor = 0x654321;

    page_.ReadColorsFromPage();

    ColorScheme expected = NumberedScheme();
    expected.TipBackColor = 0x123456;
    expected.ReadOnlyBackColor = 0x654321;
    EXPECT_EQ(State().Colors, expected);
}

TEST_F(ColorPageTest, SystemColoursSurviveShowAndReadUntilTheUserPicksOne)
{
    // Menus, tabs and lists start as system colours.
    page_.ShowColorsOnPage();
    EXPECT_EQ(page_.Text3(1)->Color(), SystemColor(4));
    EXPECT_EQ(page_.Text3(4)->Color(), SystemColor(24));
    page_.ReadColorsFromPage();
    EXPECT_EQ(State().Colors.MenuBackColor, SystemColor(4));

    ScriptedColorDialogs dialogs;
    dialogs.Answer(QColor(0x12, 0x34, 0x56));
    page_.Text3_DblClick(1);
    // Red is stored in the lowest byte: red 0x12, green 0x34 and blue 0x56 become 0x563412.
    EXPECT_EQ(page_.Text3(1)->Color(), 0x563412);
    ASSERT_EQ(dialogs.Shown().size(), 1);
    // The dialog cannot show a system colour as such, so it starts from the real colour that it
    // stands for.
    EXPECT_EQ(dialogs.Shown().first().Initial, ToQColor(SystemColor(4)));
    EXPECT_EQ(dialogs.Shown().first().Title, "Select Color");
}

TEST_F(ColorPageTest, PickingChangesOnlyTheSwatchAndCancelChangesNothing)
{
    page_.ShowColorsOnPage();
    const ColorScheme before = State().Colors;

    ScriptedColorDialogs dialogs;
    // Answers are used in order: the first double click is cancelled, the second picks red.
    dialogs.Answer(std::nullopt).Answer(QColor(Qt::red));
    page_.Text3_DblClick(17); // cancelled
    EXPECT_EQ(page_.Text3(17)->Color(), before.SelectionTextColor);

    page_.Text3_DblClick(17);
    EXPECT_EQ(page_.Text3(17)->Color(), 0x0000FF);
    EXPECT_EQ(page_.Text3(17)->palette().color(QPalette::Window), QColor(Qt::red));
    // The pick stays on the page; the shared scheme is still the one copied before.
    EXPECT_EQ(State().Colors, before);
    EXPECT_EQ(dialogs.Shown().at(0).Initial, ToQColor(before.SelectionTextColor));

    // Out-of-range indexes open nothing.
    page_.Text3_DblClick(28);
    page_.Text3_DblClick(-1);
    // Still the two dialogs from swatch 17, so neither index just outside 0 to 27 opened one.
    EXPECT_EQ(dialogs.Shown().size(), 2);
}
