#include "support/WidgetTestHelpers.h"

#include "support/EventLoopHelpers.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

#include "components/dialogs/MessageBoxes.h"

void PressToolButtonArrow(QToolButton* button)
{
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    const QPoint at =
        button->style()
            ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button)
            .center();
    QMouseEvent down(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &up);
}

bool ClickUntil(QWidget* target, QPointF point, const std::function<bool()>& done, int ms)
{
    return WaitFor(
        [&] {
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

namespace {

// Reads and closes each message box once the event loop runs inside it.
class MessageBoxReader final : public QObject
{
public:
    QList<ShownMessageBox> Seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            QPointer<QMessageBox> shown(box);
            QMetaObject::invokeMethod(
                this,
                [this, shown] {
                    if (!shown)
                        return;
                    ShownMessageBox seen;
                    seen.Title = shown->windowTitle();
                    seen.Format = shown->textFormat();
                    if (auto* label = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                        seen.Text = label->text();
                    seen.Look = shown->grab().toImage();
                    Seen.append(seen);
                    shown->done(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

QList<ShownMessageBox> WithRealMessageBoxes(const std::function<void()>& action)
{
    QtMessageBoxes boxes;
    const ScopedMessageService installed(&boxes);
    MessageBoxReader reader;
    qApp->installEventFilter(&reader);
    action();
    qApp->removeEventFilter(&reader);
    return reader.Seen;
}

int CountPixels(const QImage& image, QColor color)
{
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
