#pragma once

#include <QByteArray>

#include "components/pictures/RasterReaders.h"

// Our own reader of enhanced metafiles (EMF): the file's records played
// onto a QPainter over a transparent picture the size of the header's
// frame at 96 dots per inch (its bounds where it has no frame). Drawn:
// lines, polygons, Bézier curves, rectangles, ellipses, arcs, chords and
// pies; pens, brushes (solid, hatched, pattern) and fonts; text (with its
// advances, alignment, escapement and background); paths (filled, stroked,
// or as clip); clip rectangles and regions; device-independent bitmaps
// (stretched, blitted, set to the device, alpha-blended); the map modes,
// window and viewport, and the world transform, with saving and restoring
// of the drawing state. Records that draw nothing visible here (palettes,
// colour management, comments) are passed over.
//
// A plain function from the file's bytes, callable from any thread. Every
// record's size and every offset and count inside it is checked against
// the data before it is read; a bitmap is decoded only when its pixels lie
// in its record; the picture's size is checked against the decode limits
// before it is allocated. A bad header gives 20009, records that run past
// the data 20007, a picture beyond the limits 20001. Text is drawn only
// where the process has a QGuiApplication (fonts need one).

// Whether the leading bytes are those of an enhanced metafile: its header
// record first, with the " EMF" signature.
bool LooksLikeEmfPicture(const QByteArray& leading);

RasterPicture ReadEmfPicture(const QByteArray& bytes);
