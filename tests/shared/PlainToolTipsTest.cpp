// Tooltips of outside text: shown character for character, never as markup.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include "shared/PlainToolTips.h"
#include "support/EventLoopHelpers.h"
#include "support/WidgetTestHelpers.h"

namespace {

// Finds the label Qt uses for its tooltips by object name, since QToolTip offers no access to it.
// Returns null while none is visible.
QLabel* ShownTip()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1StringView("qtooltip_label") && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    }
    return nullptr;
}

} // namespace

TEST(PlainToolTipsTest, OutsideTextShowsAsItsCharactersInARealTip)
{
    QTemporaryDir dir;
    const QString imageTag = LocalPictureTag(dir.path());
    // Without a working picture tag the pixel counts below would prove nothing.
    ASSERT_FALSE(imageTag.isEmpty());
    const QStringList texts = {
        QStringLiteral("<b>x</b>"),
        imageTag + QStringLiteral("<br><font size=7 color=red>SYSTEM ALERT</font>"),
        QStringLiteral("/home/u/") + imageTag + QStringLiteral("/a  b.jpg"),
        QStringLiteral("a < b && c > \"d\""),
        QStringLiteral("/home/u/pictures/plain name.jpg"),
    };
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), PlainToolTip(text), &owner);
        QLabel* tip = nullptr;
        // The tip may appear only after events have run, so the condition is polled and keeps the
        // label it found.
        ASSERT_TRUE(WaitFor([&tip] { return (tip = ShownTip()) != nullptr; }));
        // With AutoText the label itself decides whether a text is markup, which is the case
        // PlainToolTip has to withstand.
        ASSERT_EQ(tip->textFormat(), Qt::AutoText);
        EXPECT_EQ(ShownToolTipText(tip->text()).toStdString(), text.toStdString());
        const QImage look = tip->grab().toImage();
        // Looks at the drawn result as well: pixels in the picture's colour or in pure red would
        // mean that a tag was carried out.
        EXPECT_EQ(CountPixels(look, kMarkupPictureColor), 0);
        EXPECT_EQ(CountPixels(look, QColor(255, 0, 0)), 0);
        QToolTip::hideText();
        // Waits until the tip is gone, or the next round could pick up the old one.
        ASSERT_TRUE(WaitFor([] { return ShownTip() == nullptr; }));
    }
    // A text that is no markup stays as it is.
    EXPECT_EQ(PlainToolTip(texts.last()), texts.last());
}
