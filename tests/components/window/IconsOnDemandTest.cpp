#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

#include "components/window/IconsOnDemand.h"
#include "support/WidgetTestHelpers.h"

namespace {

TEST(IconsOnDemandTest, StylePicturesDrawAsTheStyleGivesThem)
{
    for (const QStyle::StandardPixmap picture :
         {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown, QStyle::SP_DirIcon, QStyle::SP_TrashIcon}) {
        SCOPED_TRACE(int(picture));
        ExpectIconsDrawnAlike(StylePictureOnDemand(picture),
                              QApplication::style()->standardIcon(picture));
    }
}

TEST(IconsOnDemandTest, PictureFilesDrawAsReadDirectlyAndMissingOnesAreNull)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString png = folder.filePath("dot.png");
    QImage dot(12, 12, QImage::Format_ARGB32);
    dot.fill(Qt::transparent);
    QPainter(&dot).fillRect(2, 2, 8, 8, Qt::red);
    ASSERT_TRUE(dot.save(png));
    const QString svg = folder.filePath("box.svg");
    {
        QFile file(svg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'>"
                   "<rect x='3' y='5' width='18' height='12' fill='#2060c0'/></svg>");
    }
    for (const QString& path : {png, svg}) {
        SCOPED_TRACE(path.toStdString());
        ExpectIconsDrawnAlike(PictureFileOnDemand(path), QIcon(path));
        // A copy draws the same, and a picture added later still counts.
        QIcon copy = PictureFileOnDemand(path);
        QIcon added = copy;
        added.addPixmap(QPixmap::fromImage(dot.scaled(48, 48)));
        EXPECT_EQ(copy.pixmap(16).toImage(), QIcon(path).pixmap(16).toImage());
        QIcon expected(path);
        expected.addPixmap(QPixmap::fromImage(dot.scaled(48, 48)));
        EXPECT_EQ(added.pixmap(48).toImage(), expected.pixmap(48).toImage());
    }
    EXPECT_TRUE(PictureFileOnDemand(folder.filePath("missing.svg")).isNull());
    EXPECT_TRUE(PictureFileOnDemand(QString()).isNull());
}

// Fusion, counting the standard pictures it is asked for.
class CountingStyle : public QProxyStyle
{
public:
    explicit CountingStyle(int* asked) : QProxyStyle(QStyleFactory::create("Fusion")), asked_(asked)
    {}
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        ++*asked_;
        return QProxyStyle::standardIcon(picture, option, widget);
    }

private:
    int* asked_;
};

// How far along an arrow's tip lies beyond its tails: the mean position of
// the drawn pixels on the middle line across the arrow less that on the
// first line across it holding any. Positive when it points right (or,
// across columns, down).
double TipLead(QImage image, bool acrossColumns)
{
    if (acrossColumns)
        image = image.transformed(QTransform(0, 1, 1, 0, 0, 0));
    const auto meanX = [&](int y) {
        double sum = 0;
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                sum += x;
                ++count;
            }
        return count ? sum / count : -1.0;
    };
    int first = 0;
    while (first < image.height() && meanX(first) < 0)
        ++first;
    return meanX(image.height() / 2) - meanX(first);
}

TEST(IconsOnDemandTest, BarsUnderTheStyleReadNoPictureAndTheirOverflowArrowsAreDrawn)
{
    int asked = 0;
    OnDemandIconStyle style(new CountingStyle(&asked));
    QWidget window;
    window.setStyle(&style);
    auto* menus = new QMenuBar(&window);
    menus->setStyle(&style);
    auto* tools = new QToolBar(&window);
    tools->setStyle(&style);
    tools->setOrientation(Qt::Vertical);

    // The arrows draw without a picture being read, pointing where the
    // band goes on.
    QStyleOption rightToLeft;
    rightToLeft.initFrom(menus);
    rightToLeft.direction = Qt::RightToLeft;
    const QImage right =
        style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, menus)
            .pixmap(16)
            .toImage();
    const QImage left =
        style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft)
            .pixmap(16)
            .toImage();
    const QImage down =
        style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton, nullptr, tools)
            .pixmap(16)
            .toImage();
    EXPECT_EQ(asked, 0);
    EXPECT_GT(TipLead(right, false), 1.0);
    EXPECT_LT(TipLead(left, false), -1.0);
    EXPECT_GT(TipLead(down, true), 1.0);

    // Other pictures are the ones the style it draws as gives, read when
    // first drawn.
    const QIcon ok = style.standardIcon(QStyle::SP_DialogOkButton, nullptr, menus);
    EXPECT_EQ(asked, 0);
    ok.pixmap(16);
    EXPECT_EQ(asked, 1);
    ExpectIconsDrawnAlike(
        ok, style.baseStyle()->standardIcon(QStyle::SP_DialogOkButton, nullptr, menus));

    // A plain option is kept; one of a particular kind is read at once.
    QStyleOption plain;
    plain.initFrom(menus);
    plain.direction = Qt::RightToLeft;
    ExpectIconsDrawnAlike(style.standardIcon(QStyle::SP_ArrowBack, &plain),
                          style.baseStyle()->standardIcon(QStyle::SP_ArrowBack, &plain));
    asked = 0;
    QStyleOptionButton button;
    button.initFrom(menus);
    EXPECT_FALSE(style.standardIcon(QStyle::SP_DirIcon, &button, menus).isNull());
    EXPECT_EQ(asked, 1);
}

} // namespace
