#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <gst/gst.h>

// AIFC sound with compressed samples. GStreamer's AIFF parser, first in
// rank, reads AIFC only uncompressed (big- or little-endian integers, 32-
// or 64-bit floating point) and fails on the rest; libav's AIFF reader reads
// mu-law, A-law, IMA ADPCM and most other compressions, but no floating
// point and no sample wider than 16 bits. An AIFC file of a compression the
// parser cannot read is recognised from its COMM chunk as its type is found,
// and its decoding bin then passes the parser by for libav's reader; every
// other AIFF and AIFC file goes to the parser as before.

// An AIFC file's compression: its COMM chunk's four-character code and the
// name the file gives it (empty where it gives none or none readable).
struct AifcCompression
{
    QByteArray Code;
    QString Name;
};

// The compression of the AIFC file whose leading bytes are head; an empty
// Code where head is no AIFC file or ends before its COMM chunk.
AifcCompression AifcCompressionOf(const QByteArray& head);

// Recognises AIFC of the compressions the parser cannot read, for every
// pipeline of the process; once GStreamer is initialised.
void RecogniseCompressedAifc();

// Has a decoding bin (decodebin) read such AIFC with libav's reader.
void ReadCompressedAifcWithLibav(GstElement* decodebin);

// The failure of source, a local file, in words: where it is an AIFC file of
// a compression the parser cannot read, that this compression, named as the
// file names it, cannot be played here; text, GStreamer's own words,
// otherwise.
QString AifcFailureText(const QUrl& source, const QString& text);
