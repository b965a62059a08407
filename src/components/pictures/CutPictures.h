#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

#include "components/pictures/RasterReaders.h"

// CUT pictures and the palette file beside them. A CUT file holds only the
// size and the run-length coded 8-bit rows (each row: its coded length as a
// 16-bit word, then runs ended by a zero; a run is a count with the top bit
// set and one byte to repeat, or a count and that many bytes as they are).
// Its colours are in a palette file of the same base name with the
// extension PAL: a 40-byte header ("AH", version, size, file type 10,
// subtype 0, board, graphics mode, the largest index and the largest red,
// green and blue values, "Dr. Halo" and twelve zeros), then a red, green
// and blue 16-bit value for each index, in blocks of 512 bytes that no
// such triple straddles. All functions are callable from any thread.

// A CUT picture and its palette file.
struct CutFiles
{
    QByteArray Picture;
    QByteArray Palette;
};

// The picture as at most 256 colours (see RasterWriters.h); empty bytes for
// a null picture or one too large for the format's fields.
CutFiles WriteCutPicture(const QImage& image);

// The palette file never holds more than this: a larger file of its name
// is not one.
constexpr qint64 kCutPaletteMaxBytes = 64 << 10;

// Whether bytes are such a palette file (another file of that name is not
// ours to replace).
bool LooksLikeCutPalette(const QByteArray& bytes);

// The colours of a palette file, scaled to 0..255 by its largest values;
// nothing when it is not a plain palette of that layout or breaks off
// before its last colour. At most 256 colours are taken.
std::optional<QList<QRgb>> CutPaletteColours(const QByteArray& bytes);

// The palette file written beside the picture at path: its base name and
// the extension PAL, in the case of the picture's own extension.
QString CutPalettePath(const QString& picturePath);

// The palette file beside the picture at path, read: the one of the name
// CutPalettePath gives, else one whose extension is PAL in any case. Only
// a regular file of at most kCutPaletteMaxBytes is read (never blocking);
// empty when there is none.
QByteArray ReadCutPaletteBeside(const QString& picturePath);

// The picture, Indexed8, its colours those given (indexes past them black).
// Rows that stop short are filled with index 0; a file that breaks off
// before its last row fails with ErrorReadingFile.
RasterPicture ReadCutPicture(const QByteArray& bytes, const QList<QRgb>& colours);
