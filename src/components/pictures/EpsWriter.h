#pragma once

#include <QByteArray>
#include <QImage>

// Writes a picture as a level-2 EPS file: a DSC header with its bounding box
// (one point a pixel, so Ghostscript at 72 dpi draws it at its own size),
// and the pixels as one image operator over ASCII85 data in the file. A grey
// picture is stored grey, any other in RGB; EPS holds no transparency, so
// transparent parts are laid over white. Empty for a null picture.
QByteArray WriteEpsPicture(const QImage& image);
