/*
 * Checks the dialog that picks one whole number with a scroll bar and a text box kept in step. The
 * fixture opens it with a range of 1 to 800 and a start value of 100; the tests then type, move
 * the bar, or press OK, Cancel, Enter and Escape. What counts afterwards is UserResult, which
 * tells whether a value was accepted, and GetAmount, which gives that value. A text outside the
 * range must neither move the bar nor be accepted.
 */
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "pictures/NewValue1.h"
#include "shared/SharedState.h"

namespace {

void Key(QWidget* widget, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Replaces the box's text as a user would, in one edit (as a paste does).
void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    // The line edit inserts the text carried by the event, not the key code, so Key_9 serves for
    // any string and "abc" arrives as one insertion. An empty text would insert nothing, so
    // clearing the box takes a Backspace on the selection.
    if (text.isEmpty())
        Key(box, Qt::Key_Backspace);
    else
        Key(box, Qt::Key_9, text);
}

class NewValue1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The numbers are maximum 800, minimum 1, start value 100, page step 100 and single step
        // 10. The last argument decides whether CHKRESIZE is offered.
        dialog_.InitTheForm(QStringLiteral("Zoom In/Out"), QStringLiteral("Whole Percent:"), 800, 1,
                            100, 100, 10, false);
        dialog_.show();
    }

    NewValue1 dialog_;
};

} // namespace

TEST_F(NewValue1Test, StartsFromTheFormsValues)
{
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Zoom In/Out"));
    EXPECT_EQ(dialog_.NewValueTitle->text(), QStringLiteral("Select Whole Percent:"));
    EXPECT_EQ(dialog_.NewValueBar->value(), 100);
    EXPECT_EQ(dialog_.NewValueBox->text(), QStringLiteral("100"));
    EXPECT_FALSE(dialog_.CHKRESIZE->isVisible());
    EXPECT_FALSE(dialog_.UserResult());

    // A start value out of the range is taken at its end.
    NewValue1 other;
    // The start value 1500 lies above the maximum of 800, so bar and box must both show 800.
    other.InitTheForm(QStringLiteral("t"), QStringLiteral("u"), 800, 1, 1500, 100, 10, true);
    EXPECT_EQ(other.NewValueBar->value(), 800);
    EXPECT_EQ(other.NewValueBox->text(), QStringLiteral("800"));
    EXPECT_TRUE(other.GetResizeHorz());
}

TEST_F(NewValue1Test, TypedValuesMoveTheBarOnlyWhenValid)
{
    struct
    {
        // For a refused text, the expected bar position is the 100 set before typing. 1 and 800
        // are the ends of the range and still valid; 0 and 900 fall outside it.
        const char* typed;
        int bar;
        bool accepted;
    } const cases[] = {{"250", 250, true},  {"900", 100, false}, {"0", 100, false},
                       {"abc", 100, false}, {"", 100, false},    {"800", 800, true},
                       {"1", 1, true}};
    for (const auto& c : cases) {
        dialog_.NewValueBar->setValue(100);
        Type(dialog_.NewValueBox, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog_.NewValueBar->value(), c.bar) << c.typed;
        dialog_.OKBtn->click();
        EXPECT_EQ(dialog_.UserResult(), c.accepted) << c.typed;
        EXPECT_EQ(dialog_.isVisible(), !c.accepted) << c.typed;
        // The amount is compared only after an accepted OK, as a refused text gives no result to
        // read.
        if (c.accepted) {
            EXPECT_EQ(dialog_.GetAmount(), c.bar) << c.typed;
        }
        // An accepted OK hid the dialog and a refused one left its text in the box, so each case
        // starts again from a fresh form.
        dialog_.InitTheForm(QStringLiteral("Zoom In/Out"), QStringLiteral("Whole Percent:"), 800, 1,
                            100, 100, 10, false);
        dialog_.show();
    }
}

TEST_F(NewValue1Test, EachKeystrokeIsAChange)
{
    // Typed key by key, "900" moves the bar to 9 and 90, then stops there.
    dialog_.NewValueBox->selectAll();
    for (const char* key : {"9", "0", "0"})
        Key(dialog_.NewValueBox, Qt::Key_9, QString::fromLatin1(key));
    EXPECT_EQ(dialog_.NewValueBar->value(), 90);
    // OK goes by the text in the box: 900 is refused although the bar stands at a valid 90.
    dialog_.OKBtn_Click();
    EXPECT_FALSE(dialog_.UserResult());
}

TEST_F(NewValue1Test, BarAndBoxStayInStepSoOkReturnsWhatIsShown)
{
    // Typing the value the bar already has changes nothing on the bar; the
    // next move of the bar must still reach the box.
    Type(dialog_.NewValueBox, QStringLiteral("100"));
    // Single step 10: 100 becomes 110. The page step of 100 then gives 210.
    dialog_.NewValueBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dialog_.NewValueBar->value(), 110);
    EXPECT_EQ(dialog_.NewValueBox->text(), QStringLiteral("110"));
    dialog_.NewValueBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(dialog_.NewValueBox->text(), QStringLiteral("210"));

    // An invalid text, then a bar move: the box follows the bar again.
    Type(dialog_.NewValueBox, QStringLiteral("9999"));
    // 9999 left the bar at 210, so one step down gives 200 and overwrites the invalid text.
    dialog_.NewValueBar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(dialog_.NewValueBox->text(), QStringLiteral("200"));
    Type(dialog_.NewValueBox, QStringLiteral("333"));
    Key(&dialog_, Qt::Key_Return); // Enter acts as OK
    EXPECT_TRUE(dialog_.UserResult());
    EXPECT_EQ(dialog_.GetAmount(), 333);
    EXPECT_EQ(dialog_.NewValueBar->value(), 333);
}

TEST_F(NewValue1Test, CancelAndClosingGiveNoResult)
{
    // A valid value is typed first, so the missing result comes from Cancel and not from a bad
    // text.
    Type(dialog_.NewValueBox, QStringLiteral("250"));
    dialog_.CancelBtn->click();
    EXPECT_FALSE(dialog_.UserResult());
    EXPECT_FALSE(dialog_.isVisible());

    dialog_.show();
    // Escape goes to the dialog itself and must end it like Cancel, without a result.
    Key(&dialog_, Qt::Key_Escape);
    EXPECT_FALSE(dialog_.UserResult());
    EXPECT_FALSE(dialog_.isVisible());
}
