#pragma once

#include <QPointF>
#include <functional>

class QToolButton;
class QWidget;

// Presses and releases the arrow part of a drop-down tool button, as the
// user's click on it would.
void PressToolButtonArrow(QToolButton* button);

// Clicks target at point with the left button, again after each second
// that passes without done holding (a web view takes clicks only once its
// page is laid out); false when ms passed first.
bool ClickUntil(QWidget* target, QPointF point, const std::function<bool()>& done, int ms = 30000);
