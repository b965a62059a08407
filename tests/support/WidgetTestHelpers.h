#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class QToolButton;

// Presses and releases the arrow part of a drop-down tool button, as the
// user's click on it would.
void PressToolButtonArrow(QToolButton* button);

// A message box the program showed through its real service, as it stood.
struct ShownMessageBox
{
    QString Title;
    QString Text;                         // what the box's label holds
    Qt::TextFormat Format = Qt::AutoText; // how the label takes that text
    QImage Look;                          // the box as drawn
};

// Runs action with the program's real message boxes installed. Each box it
// shows is read once it is up and then closed as by its close box.
QList<ShownMessageBox> WithRealMessageBoxes(const std::function<void()>& action);

// The characters a tooltip shows: rich text as its document reads, plain
// text as it is.
QString ShownToolTipText(const QString& toolTip);

// How many pixels of image have exactly the colour color.
int CountPixels(const QImage& image, QColor color);
