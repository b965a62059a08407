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
//
// Big-endian integers of 24 and 32 bits under QuickTime's codes ("in24",
// "in32") are no compression, but neither reader takes them under those
// codes: they go to the parser, which is given the COMM chunk as it would
// be written for them uncompressed ("NONE" and the code's sample size). Only
// the bytes the parser is handed change, never the file.

// An AIFC file's compression: its COMM chunk's four-character code and the
// name the file gives it (empty where it gives none or none readable), and
// where the chunk's body starts in the file.
struct AifcCompression
{
    QByteArray Code;
    QString Name;
    qint64 CommAt = -1;
};

// The compression of the AIFC file whose leading bytes are head; an empty
// Code where head is no AIFC file or ends before its COMM chunk.
AifcCompression AifcCompressionOf(const QByteArray& head);

// Recognises AIFC of the compressions the parser cannot read, for every
// pipeline of the process; once GStreamer is initialised.
void RecogniseCompressedAifc();

// Has a decoding bin (decodebin) read such AIFC with libav's reader.
void ReadCompressedAifcWithLibav(GstElement* decodebin);

// The sample size of the plain big-endian integers code stands for ("in24",
// "in32"); 0 for any other code.
int PlainIntegerBits(const QByteArray& code);

// Rewrites in piece, size bytes of a file from offset on, what of the COMM
// chunk whose body starts at commAt the parser reads otherwise for plain
// integers of bits: the sample size as bits, the code as "NONE". Bytes
// outside those fields stay as they are.
void ShowPlainIntegersToTheParser(char* piece, qint64 size, qint64 offset, qint64 commAt, int bits);

// Has the AIFF parser (aiffparse) read AIFC of such integers, whether it
// pulls its file or is pushed a stream; the type found says which files
// are such.
void ReadPlainIntegerAifcWithTheParser(GstElement* aiffparse);

// The failure of source, a local file, in words: where it is an AIFC file of
// a compression the parser cannot read (plain integers under QuickTime's
// codes are none), that this compression, named as the file names it,
// cannot be played here; text, GStreamer's own words, otherwise.
QString AifcFailureText(const QUrl& source, const QString& text);
