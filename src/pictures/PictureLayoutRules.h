#pragma once

#include <QSize>
#include <Qt>

// The window-size and zoom rules of the picture display modes, as pure
// functions.

// The outer size of the main window at which its picture view shows a
// picture of pictureSize whole, without scroll bars: the window changes by
// what the view lacks or has too much. windowSize is the window's outer
// size and viewArea the view's inside; the result stays within maximum.
QSize SnapWindowSize(QSize windowSize, QSize viewArea, QSize pictureSize, QSize maximum);

// The zoom after a key of the numeric keypad: plus adds 5, minus takes 5
// away, never below 1 nor beyond what a 16-bit zoom holds. Any other key,
// and plus or minus of the main keyboard, leave it as it is.
int KeypadZoom(int zoomPercent, int key, Qt::KeyboardModifiers modifiers);

// The picture's size at a zoom, at least one pixel a side.
QSize ZoomedSize(QSize pictureSize, int zoomPercent);
