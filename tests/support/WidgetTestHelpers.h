#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>

class QIcon;
class QMessageBox;
class QToolButton;
class QWidget;

// Presses and releases the arrow part of a drop-down tool button, as the
// user's click on it would.
void PressToolButtonArrow(QToolButton* button);

// Clicks target at point with the left button, again after each second
// that passes without done holding (a web view takes clicks only once its
// page is laid out); false when ms passed first.
bool ClickUntil(QWidget* target, QPointF point, const std::function<bool()>& done, int ms = 30000);

// A message box the program showed through its real service, as it stood.
struct ShownMessageBox
{
    QString Title;
    QString Text;                         // what the box's label holds
    Qt::TextFormat Format = Qt::AutoText; // how the label takes that text
    QImage Look;                          // the box as drawn
};

// While it lives, calls onShown with each message box the program shows,
// once the event loop runs inside the box (the box is up).
class EachShownMessageBox final : public QObject
{
public:
    explicit EachShownMessageBox(std::function<void(QMessageBox*)> onShown);
    ~EachShownMessageBox() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QMessageBox*)> onShown_;
};

// Runs action with the program's real message boxes installed. Each box it
// shows is read once it is up and then closed as by its close box.
QList<ShownMessageBox> WithRealMessageBoxes(const std::function<void()>& action);

// The characters a tooltip shows: rich text as its document reads, plain
// text as it is.
QString ShownToolTipText(const QString& toolTip);

// Writes a small picture of kMarkupPictureColor as a.png into folder and
// returns an <img> tag that draws it from there at 200 pixels wide: the
// markup a text from outside may carry to make a label read the user's
// disk. Empty when the picture cannot be written.
inline const QColor kMarkupPictureColor{0, 255, 0};
QString LocalPictureTag(const QString& folder);

// How many pixels of image have exactly the colour color.
int CountPixels(const QImage& image, QColor color);

// Expects shown to draw as direct does wherever a toolbar, menu or button
// asks: its size and picture in every look, at one and two device pixels a
// pixel, a paint, and the sizes it has.
void ExpectIconsDrawnAlike(const QIcon& shown, const QIcon& direct);
