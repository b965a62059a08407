/*
 * Checks the number handling behind a resize dialog without opening a window: reading a typed
 * number, choosing the starting size and bar range, and keeping bars, boxes and the two sides in
 * step. RunSteps builds one model, applies a table of steps in order and compares texts, numbers
 * and acceptance after each, so a step's expected values depend on those before it. Text and
 * number are compared apart because a box may hold text that is no valid size while the number
 * keeps its last good value.
 */
#include <gtest/gtest.h>

#include "pictures/SizeDialogModel.h"

namespace {

// A half goes to the even neighbour: 12.5 gives 12 and 13.5 gives 14, while 12.51 is past the half
// and gives 13. Text that is not a finite number within the range of int gives no value, so 1e300
// is refused like abc.
TEST(SizeDialogModelTest, BoxNumbersRoundHalvesToEven)
{
    struct Case
    {
        const char* Text;
        std::optional<int> Number;
    };
    const Case cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"12.5", 12},
        {"13.5", 14},
        {"12.51", 13},
        {"0.5", 0},
        {"-3", -3},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"abc", std::nullopt},
        {"12px", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"1e300", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeDialogModel::BoxNumber(QString::fromLatin1(c.Text)), c.Number) << c.Text;
}

TEST(SizeDialogModelTest, StartsFromThePictureOrTheRegion)
{
    struct Case
    {
        const char* Name;
        QSize Bitmap;
        QSize Start;
        int Width;
        int Height;
        int HeightMax;
    };
    // The last number is the height that goes with the widest width, 16384: 16384 * 480 / 640 =
    // 12288 and 16384 * 50 / 100 = 8192. For 100 x 400 it would be 65536, so the limit 32767
    // applies. For 20000 x 1000 it is 819.2, rounded to 819.
    const Case cases[] = {
        {"whole picture", {640, 480}, {640, 480}, 640, 480, 12288},
        {"region keeps its own proportion", {640, 480}, {100, 50}, 100, 50, 8192},
        {"tall picture's height range stops at 32767", {100, 400}, {100, 400}, 100, 400, 32767},
        // Qt reads panoramas wider than the bar: the width starts at its
        // end and the height follows the proportion.
        {"wider than the bar", {20000, 1000}, {20000, 1000}, 16384, 819, 819},
        {"taller than the bar", {10, 40000}, {10, 40000}, 10, 32767, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SizeDialogModel model;
        ASSERT_TRUE(model.Init(c.Bitmap, c.Start));
        EXPECT_EQ(model.Width(), c.Width);
        EXPECT_EQ(model.Height(), c.Height);
        EXPECT_EQ(model.HeightMaximum(), c.HeightMax);
        EXPECT_EQ(model.WidthText(), QString::number(c.Width));
        EXPECT_EQ(model.HeightText(), QString::number(c.Height));
        EXPECT_TRUE(model.KeepAspect());
        EXPECT_FALSE(model.Resample());
        EXPECT_TRUE(model.CanAccept());
    }
    SizeDialogModel none;
    // An empty bitmap or start size leaves no proportion to work with, and Init refuses either
    // one.
    EXPECT_FALSE(none.Init(QSize(), QSize()));
    EXPECT_FALSE(none.Init(QSize(640, 480), QSize(0, 0)));
}

// Each step is applied to the model left by the one before.
struct Step
{
    const char* Name;
    enum Kind { WidthBar, WidthText, HeightBar, HeightText, Aspect } What;
    // Used by the bar steps, and by Aspect as 0 for off and anything else for on; the text steps
    // read Text instead.
    int Value;
    const char* Text;
    const char* WidthShown;
    const char* HeightShown;
    int Width;
    int Height;
    bool Accept;
};

void RunSteps(QSize picture, std::initializer_list<Step> steps)
{
    SizeDialogModel model;
    ASSERT_TRUE(model.Init(picture, picture));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Name);
        switch (s.What) {
        case Step::WidthBar:
            model.SetWidthBar(s.Value);
            break;
        case Step::WidthText:
            model.SetWidthText(QString::fromLatin1(s.Text));
            break;
        case Step::HeightBar:
            model.SetHeightBar(s.Value);
            break;
        case Step::HeightText:
            model.SetHeightText(QString::fromLatin1(s.Text));
            break;
        case Step::Aspect:
            model.SetKeepAspect(s.Value != 0);
            break;
        }
        EXPECT_EQ(model.WidthText(), QString::fromLatin1(s.WidthShown));
        EXPECT_EQ(model.HeightText(), QString::fromLatin1(s.HeightShown));
        EXPECT_EQ(model.Width(), s.Width);
        EXPECT_EQ(model.Height(), s.Height);
        EXPECT_EQ(model.CanAccept(), s.Accept);
    }
}

TEST(SizeDialogModelTest, BarsAndBoxesStayInStep)
{
    // At 640 x 480 the height is three quarters of the width: 12.5 is read as 12 and gives 9, and
    // a typed height of 60 gives the width 80. Turning the aspect off lets 100 stand beside 30;
    // turning it on again makes the height 75.
    RunSteps(
        {640, 480},
        {
            {"bar moves the box and the height", Step::WidthBar, 320, "", "320", "240", 320, 240,
             true},
            {"typed width moves the height", Step::WidthText, 0, "160", "160", "120", 160, 120,
             true},
            {"typed height moves the width", Step::HeightText, 0, "60", "80", "60", 80, 60, true},
            {"half rounds to even", Step::WidthText, 0, "12.5", "12.5", "9", 12, 9, true},
            {"empty box changes nothing else", Step::WidthText, 0, "", "", "9", 12, 9, false},
            // Once the empty box is left, the next movement of the bar
            // still writes the box and moves the height.
            {"bar after an empty box", Step::WidthBar, 200, "", "200", "150", 200, 150, true},
            {"out of range changes nothing else", Step::WidthText, 0, "20000", "20000", "150", 200,
             150, false},
            {"bar after an out-of-range box", Step::WidthBar, 200, "", "200", "150", 200, 150,
             true},
            {"text that is no number", Step::HeightText, 0, "1O0", "200", "1O0", 200, 150, false},
            {"height bar puts its box right", Step::HeightBar, 30, "", "40", "30", 40, 30, true},
            {"aspect off: sides are free", Step::Aspect, 0, "", "40", "30", 40, 30, true},
            {"width alone", Step::WidthText, 0, "100", "100", "30", 100, 30, true},
            {"aspect on sets the height from the width", Step::Aspect, 1, "", "100", "75", 100, 75,
             true},
        });
}

// The sums are 104 * 95 / 1000 = 9.88, rounded to 10; 10 * 1000 / 95 = 105.26, rounded to 105; and
// 106 * 95 / 1000 = 10.07, rounded to 10.
TEST(SizeDialogModelTest, TheSideBeingTypedKeepsItsValue)
{
    // 1000 x 95: the widths 104 and 106 both give the height 10, which
    // would give back 105; the box being typed keeps its own number.
    RunSteps({1000, 95}, {
                             {"width 104", Step::WidthText, 0, "104", "104", "10", 104, 10, true},
                             {"height 10", Step::HeightText, 0, "10", "105", "10", 105, 10, true},
                             {"width 106", Step::WidthText, 0, "106", "106", "10", 106, 10, true},
                         });
}

} // namespace
