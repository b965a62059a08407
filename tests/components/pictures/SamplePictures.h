#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Small valid pictures of the formats the program reads, made at run time:
// by Qt or the image library where one writes the format, by hand for the
// simple ones only read (MacPaint, DR Halo), and the two containers. Used by
// the damaged-picture test and as the fuzzers' seeds.
struct SamplePicture
{
    QString Name; // a file name whose extension fits the format
    QByteArray Bytes;
};

// One picture per format, size where the format allows any; Photo CD (a
// fixed, large picture) only when withPhotoCd.
QList<SamplePicture> SamplePictures(QSize size, bool withPhotoCd);

// An animated cursor of two 32 by 32 icon frames, red then blue.
QByteArray SampleAnimatedCursor();

// A clipboard file (16-bit format numbers) holding some text and the
// picture as a bitmap.
QByteArray SampleClipboardFile(const QImage& picture);
