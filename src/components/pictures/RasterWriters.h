#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Our own writers of the old raster formats that no library here writes,
// each read back by the matching reader of RasterReaders.h, FlicReader.h,
// AnimatedCursorReader.h or PictureContainers.h. Each is a plain function
// from pictures to a file's bytes, callable from any thread.
//
// A picture handed over is first brought to what the format holds: one bit
// (a Format_Mono picture is taken as it is, anything else dithered), or a
// palette of at most 256 colours (an Indexed8 or Grayscale8 picture as it
// is, anything else through ConvertToBits(image, 8), the adaptive
// palette). A picture too large for the format's fields gives empty bytes.

// MSP, second version: run-length coded rows behind their length table.
QByteArray WriteMspPicture(const QImage& image);

// GEM IMG: one plane for a one-bit picture, otherwise eight planes with
// the palette in an "XIMG" header.
QByteArray WriteGemPicture(const QImage& image);

// MacPaint: always 576 by 720 in black and white. A larger picture is
// scaled down to fit, keeping its proportions; it is placed at the top
// left on white, as the paint program placed a picture it opened.
QByteArray WriteMacPaintPicture(const QImage& image);

// IFF: a "FORM" of "ILBM" bit planes (one, or eight with a CMAP palette),
// ByteRun1 coded; a fully clear palette colour becomes the clear colour.
QByteArray WriteIffPicture(const QImage& image);

// A clipboard file holding the picture as a device-independent bitmap of
// 24 bits (clear parts keep the colour under them).
QByteArray WriteClipboardFile(const QImage& image);

// CUT pictures and their palette files: CutPictures.h.

// WordPerfect graphics (version 1): a colour map and one bitmap record of
// 8 bits a pixel.
QByteArray WriteWpgPicture(const QImage& image);

// An animated cursor of the frames (the first fitted into the largest
// icon, keeping its proportions; the others at its size), each frame an
// icon file with its transparency,
// shown for its delay (rounded to 60ths of a second; 100 ms when none is
// given).
QByteArray WriteAnimatedCursor(const QList<QImage>& frames, const QList<int>& delaysMs);

// A FLIC animation of the frames, each with its own palette, run-length
// coded. FLC keeps the first frame's size; FLI is always 320 by 200, each
// frame scaled down to fit and placed at the top left on black. The speed
// is the first delay (100 ms when none is given).
QByteArray WriteFlic(const QList<QImage>& frames, const QList<int>& delaysMs, bool fli);
