/*
 * Acts on widgets as a user would and reads back what they show. Clicks are mouse events sent
 * straight to the widget. Message boxes are caught by an event filter on the application, which
 * WithRealMessageBoxes puts around an action to record and close the boxes it brings up. The
 * picture and icon helpers compare exact pixels, so a slight difference in colour counts as a
 * difference.
 */
#include "support/WidgetTestHelpers.h"

#include "support/EventLoopHelpers.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include "components/dialogs/MessageBoxes.h"

void PressToolButtonArrow(QToolButton* button)
{
    QStyleOptionToolButton option;
    option.initFrom(button);
    // The style sets the arrow apart from the button's face only for an option with
    // MenuButtonPopup; initFrom fills in just the general widget state.
    option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    const QPoint at =
        button->style()
            ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button)
            .center();
    QMouseEvent down(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    // Returns only once the button has handled the press. A menu that runs its own event loop
    // there has to be closed, by a timer for instance, before the release is sent.
    QApplication::sendEvent(button, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &up);
}

bool ClickUntil(QWidget* target, QPointF point, const std::function<bool()>& done, int ms)
{
    // The condition of the outer wait does the clicking, so done is first asked after a click. The
    // target may get several clicks and must bear the repeats.
    return WaitFor(
        [&] {
            // Mapped anew for each click, as the target may have moved since the last.
            const QPointF global = target->mapToGlobal(point);
            QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
            return WaitFor(done, 1000);
        },
        ms);
}

EachShownMessageBox::EachShownMessageBox(std::function<void(QMessageBox*)> onShown)
    : onShown_(std::move(onShown))
{
    qApp->installEventFilter(this);
}

EachShownMessageBox::~EachShownMessageBox()
{
    qApp->removeEventFilter(this);
}

bool EachShownMessageBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (box && event->type() == QEvent::Show) {
        // Goes null if the box is deleted before the queued call runs.
        QPointer<QMessageBox> shown(box);
        // Queued, because during the Show event the box is not yet in its own loop. With this as
        // the context, a call still waiting is dropped when the filter is destroyed.
        QMetaObject::invokeMethod(
            this,
            [this, shown] {
                if (shown)
                    onShown_(shown);
            },
            Qt::QueuedConnection);
    }
    return false;
}

// The action has to stay inside each box until it closes, as exec does. A box that is merely
// opened would have its queued reading dropped when reader goes at the end of the block.
QList<ShownMessageBox> WithRealMessageBoxes(const std::function<void()>& action)
{
    QtMessageBoxes boxes;
    // Declared after boxes and so destroyed before it: the installed pointer stays valid
    // throughout.
    const ScopedMessageService installed(&boxes);
    QList<ShownMessageBox> seen;
    {
        // Read, then closed as by its close box.
        const EachShownMessageBox reader([&seen](QMessageBox* box) {
            ShownMessageBox one;
            one.Title = box->windowTitle();
            one.Format = box->textFormat();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                one.Text = label->text();
            one.Look = box->grab().toImage();
            seen.append(one);
            box->done(0);
        });
        action();
    }
    return seen;
}

int CountPixels(const QImage& image, QColor color)
{
    // In this format a pixel is one QRgb with full alpha, as color.rgb() is, so whole values
    // compare: pure green is 0xff00ff00 on both sides.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = color.rgb();
    int count = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            count += row[x] == wanted ? 1 : 0;
    }
    return count;
}

QString ShownToolTipText(const QString& toolTip)
{
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

QString LocalPictureTag(const QString& folder)
{
    const QString picture = QDir(folder).filePath(QStringLiteral("a.png"));
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(kMarkupPictureColor);
    if (!image.save(picture))
        return {};
    return QStringLiteral("<img src=\"") + QUrl::fromLocalFile(picture).toString() +
           QStringLiteral("\" width=200>");
}

void ExpectIconsDrawnAlike(const QIcon& shown, const QIcon& direct)
{
    // Two null icons would pass the comparisons below. A failure here leaves only this function,
    // not the calling test.
    ASSERT_FALSE(direct.isNull());
    EXPECT_FALSE(shown.isNull());
    const QSize sizes[] = {{16, 16}, {20, 20}, {24, 24}, {32, 32}, {40, 20}};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (const QSize size : sizes) {
        SCOPED_TRACE(size.width());
        for (const QIcon::Mode mode : modes) {
            EXPECT_EQ(shown.actualSize(size, mode), direct.actualSize(size, mode));
            EXPECT_EQ(shown.pixmap(size, mode).toImage(), direct.pixmap(size, mode).toImage());
            EXPECT_EQ(shown.pixmap(size, 2.0, mode).toImage(),
                      direct.pixmap(size, 2.0, mode).toImage());
        }
        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, which would make the comparison random wherever an
        // icon paints nothing.
        painted.fill(Qt::transparent);
        expected.fill(Qt::transparent);
        {
            // Both painters end with this block, before the images are compared.
            QPainter onPainted(&painted);
            shown.paint(&onPainted, QRect(QPoint(), size));
            QPainter onExpected(&expected);
            direct.paint(&onExpected, QRect(QPoint(), size));
        }
        EXPECT_EQ(painted, expected);
    }
    EXPECT_EQ(shown.availableSizes(), direct.availableSizes());
}
