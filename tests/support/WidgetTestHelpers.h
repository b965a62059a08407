#pragma once

class QToolButton;

// Presses and releases the arrow part of a drop-down tool button, as the
// user's click on it would.
void PressToolButtonArrow(QToolButton* button);
