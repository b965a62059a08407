#pragma once

#include <QByteArray>
#include <QImage>

// What our own writers of formats without transparency share.

// The picture laid over white, opaque (Format_RGB32).
QImage OverWhite(const QImage& image);

// The samples of an opaque picture, rows from the top, unpadded: one grey
// byte a pixel when grey, else red, green and blue.
QByteArray InterleavedSamples(const QImage& opaque, bool grey);
