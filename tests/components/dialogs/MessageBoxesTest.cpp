// The program's message boxes as they stand on the screen.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "shared/Messages.h"
#include "support/WidgetTestHelpers.h"

TEST(MessageBoxesTest, MarkupInATextIsShownLiterallyAndLoadsNoPicture)
{
    QTemporaryDir dir;
    const QString imageTag = LocalPictureTag(dir.path());
    // With an empty tag there would be no picture to load, and the pixel counts below would pass
    // without proving anything.
    ASSERT_FALSE(imageTag.isEmpty());
    const QStringList texts = {
        QStringLiteral("<b>x</b>"),
        imageTag + QStringLiteral("<br><font size=7 color=red>SYSTEM ALERT</font>"),
        QStringLiteral("Title: ") + imageTag + QStringLiteral("\nAddress: file:///tmp/a.html"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QList<ShownMessageBox> shown = WithRealMessageBoxes(
            [&] { EXPECT_EQ(AskQuestion(text, MessageButtons::YesNo), MessageAnswer::No); });
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].Title, kProgramTitle);
        EXPECT_EQ(shown[0].Format, Qt::PlainText);
        // The text must arrive unchanged, tags included, not stripped or escaped on the way.
        EXPECT_EQ(shown[0].Text, text);
        // Looks at the drawn box itself: no pixel in the picture's colour means it wasn't loaded,
        // and no pure red means the font tag wasn't applied.
        EXPECT_EQ(CountPixels(shown[0].Look, kMarkupPictureColor), 0);
        EXPECT_EQ(CountPixels(shown[0].Look, QColor(255, 0, 0)), 0);
    }
}
