#pragma once

#include <QByteArray>
#include <QImage>

// Picture files of old raster formats, written byte by byte for tests. Each
// takes an 8-bit indexed picture whose pixel values are what the file
// stores (and whose colour table its palette, where it has one).

namespace OldRasterFiles {

// A paint file of black and white (value 1 white): stored rows, or run
// coded rows behind the table of their lengths.
QByteArray Msp(const QImage& values, bool packed);

// A GEM raster file of planes 1 to 8, coded with every kind of run: solid,
// two-byte patterns, literal strings and repeated lines. With a palette,
// an "XIMG" header holds the colour table.
QByteArray GemImg(const QImage& values, int planes, bool withPalette);

// An IFF file of bit planes ("ILBM") with the colour table as its palette,
// raw or ByteRun1 coded; viewportMode goes in a CAMG chunk when not 0, and
// withMask adds a mask plane to every line.
QByteArray Ilbm(const QImage& values, int planes, bool packed, quint32 viewportMode = 0,
                bool withMask = false);

// An IFF file of 24 bit planes from a colour picture, or 32 with its
// transparency.
QByteArray IlbmTrueColour(const QImage& picture, bool packed, bool withAlpha = false);

// An IFF file of chunky pixels ("PBM "), one byte each.
QByteArray IffChunky(const QImage& values, bool packed);

// A file's chunk: its tag, its big-endian length and its data, padded to
// an even length.
QByteArray IffChunk(const char* tag, const QByteArray& data);

// Picture values with runs, a repeated band of lines and noise, below
// colours.
QImage SampleValues(int width, int height, int colours);

} // namespace OldRasterFiles
