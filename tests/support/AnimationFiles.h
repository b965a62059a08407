#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>

// Small animation files built byte by byte, for the readers' tests.

QByteArray LeBytes16(quint16 value);
QByteArray LeBytes32(quint32 value);

// FLIC: a header and frame chunks, each of data chunks.
QByteArray FlicChunk(quint16 type, const QByteArray& data);
QByteArray FlicFrame(const QList<QByteArray>& chunks, quint16 delayMs = 0);
// statedFrames < 0: the number of frames given.
QByteArray FlicFile(int width, int height, quint32 speed, const QList<QByteArray>& frames,
                    bool flc = true, int statedFrames = -1);
// A palette chunk setting colours from 0 on.
QByteArray FlicPalette(const QList<QRgb>& colours);
// A whole frame of 8-bit pixels, row by row, in a copy chunk.
QByteArray FlicCopy(const QByteArray& pixels);

// An icon file of the picture (32 x 32 or smaller).
QByteArray IconFileOf(const QImage& image);

// A cursor (type 2) or icon (type 1) file of one 32 by 32 picture, red on
// its left half and blue on its right, stored as a bitmap of `bits` a pixel
// (1, 4 or 8 through a palette; 24 or 32), whose directory entry holds
// `entry` in the two fields after the colour count: a cursor's hotspot, an
// icon's planes and depth.
QByteArray CursorFile(quint16 type, int bits, QPoint entry);

// An animated cursor of the frames, shown at rate (60ths of a second);
// sequence and rates, when given, name a frame and a rate for each step.
QByteArray AnimatedCursorFile(const QList<QImage>& frames, quint32 rate,
                              const QList<quint32>& sequence = {},
                              const QList<quint32>& rates = {});
// The same from icon files as they are (damaged ones included); steps 0:
// one step a frame.
QByteArray AnimatedCursorOfIcons(const QList<QByteArray>& icons, quint32 frameCount, quint32 steps,
                                 quint32 rate, const QList<quint32>& sequence = {},
                                 const QList<quint32>& rates = {});

// An EPS file with a binary header holding the PostScript and a TIFF
// preview of the picture (no preview when the picture is null).
QByteArray EpsWithPreview(const QByteArray& postscript, const QImage& preview);
// A small EPS program: a red box of width x height points with a blue
// square of a quarter of it at its lower left.
QByteArray RedBoxEps(int width, int height);
