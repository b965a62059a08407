#pragma once

class QWidget;

// The width a control needs to show its whole caption in its present font:
// a label's or button's text with the style's margins, its picture and box
// included; 0 for a control without a caption of one line.
int CaptionWidth(const QWidget* control);

// Gives control, and every captioned control on it, at least the width its
// caption needs, where it is placed by hand (not by a layout, which sees to
// that itself): the least width holds through every later placing, so a
// caption the pages size from their designed widths stays whole in a
// larger or bolder font. Run after a font change.
void KeepCaptionsWhole(QWidget* control);
