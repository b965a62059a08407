/*
 * Drives the resize dialog with synthetic key events and direct widget calls, then reads the
 * outcome back through GetResults. Key sends a press and release pair to one widget, Type turns a
 * string of digits into one such pair per character, and ResultsOf copies the four output values
 * into a struct, so a test can ask for them while the dialog is open or after it closed.
 * InitTheForm has to succeed with a picture size before the dialog is shown.
 */
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "pictures/NewSize1.h"
#include "shared/SharedState.h"

namespace {

void Key(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void Type(QWidget* target, const QString& text)
{
    // Digits only: digitValue() is -1 for other characters, which would give a wrong key code.
    for (const QChar c : text)
        Key(target, Qt::Key_0 + c.digitValue(), QString(c));
}

struct Results
{
    bool Ok = false;
    int Width = 0;
    int Height = 0;
    bool Resample = false;
};

Results ResultsOf(const NewSize1& dialog)
{
    Results r;
    dialog.GetResults(r.Ok, r.Width, r.Height, r.Resample);
    return r;
}

TEST(NewSize1Test, TypingKeepsBarsAndBoxesInStepAndEnterAccepts)
{
    NewSize1 dialog;
    ASSERT_TRUE(dialog.InitTheForm(NewSize1::WholePicture, {640, 480}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Resize"));
    dialog.show();
    // hasFocus() is true only inside the active window, so the focus check below needs this.
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(dialog.TxtWidth1->hasFocus());
    EXPECT_TRUE(dialog.CHKASPECT->isChecked());
    EXPECT_FALSE(dialog.CHKRESAMPLE->isChecked());

    // With everything selected, the first digit replaces the old width instead of adding to it.
    dialog.TxtWidth1->selectAll();
    Type(dialog.TxtWidth1, QStringLiteral("32"));
    EXPECT_EQ(dialog.TxtWidth1->text(), QStringLiteral("32"));
    EXPECT_EQ(dialog.SCWeight1->value(), 32);
    // The aspect ratio is kept: 32 x 480 / 640 = 24. The further 0 makes the width 320 and the
    // height 240.
    EXPECT_EQ(dialog.TxtHeight1->text(), QStringLiteral("24"));
    EXPECT_EQ(dialog.SCHeight1->value(), 24);
    Type(dialog.TxtWidth1, QStringLiteral("0"));
    EXPECT_EQ(dialog.TxtHeight1->text(), QStringLiteral("240"));

    // An empty box keeps the dialog open; the bar moved next fills it.
    dialog.TxtWidth1->selectAll();
    Key(dialog.TxtWidth1, Qt::Key_Backspace);
    Key(dialog.TxtWidth1, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(ResultsOf(dialog).Ok);
    dialog.SCWeight1->setValue(100); // as the user's drag does
    EXPECT_EQ(dialog.TxtWidth1->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog.TxtHeight1->text(), QStringLiteral("75"));

    dialog.CHKRESAMPLE->click();
    Key(dialog.TxtHeight1, Qt::Key_Enter);
    EXPECT_FALSE(dialog.isVisible());
    const Results r = ResultsOf(dialog);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Width, 100);
    EXPECT_EQ(r.Height, 75);
    EXPECT_TRUE(r.Resample);
}

TEST(NewSize1Test, CancelAndAMissingPicture)
{
    NewSize1 dialog;
    EXPECT_FALSE(dialog.InitTheForm(NewSize1::WholePicture, QSize()));
    // A valid picture size is not enough here: for a selected region, an empty region size is
    // refused too.
    EXPECT_FALSE(dialog.InitTheForm(NewSize1::SelectedRegion, {640, 480}, QSize()));
    ASSERT_TRUE(dialog.InitTheForm(NewSize1::WholePicture, {640, 480}));
    dialog.show();
    // setText does not emit textEdited, so the change handler is called by hand.
    dialog.TxtWidth1->setText(QStringLiteral("10"));
    dialog.TxtWidth1_Change();
    dialog.CancelBtn->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(ResultsOf(dialog).Ok);
}

} // namespace
