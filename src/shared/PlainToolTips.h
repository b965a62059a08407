#pragma once

#include <QString>

// A tooltip for text from outside (file names, paths, page titles, media
// titles). Tooltips have no plain-text setting: Qt takes a text that looks
// like markup as rich text, which could load pictures from the disk. Such
// a text is escaped into markup that shows its characters; any other comes
// back as it is.
QString PlainToolTip(const QString& text);
