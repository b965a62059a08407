#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A generated audio CD standing in for a drive: a BIN file of whole
// 2352-byte sectors and the CUE sheet naming it, one track per tone. The
// program's drive list takes its .cue path in a drive's place
// (SetCdDriveStandIns, or LUMIVEX_CD_DRIVES for the running program).
struct CdImage
{
    QString CuePath;
    QString BinPath;
    // The PCM bytes of each track as the BIN holds them.
    QList<QByteArray> Tracks;
};

// Writes folder/name.bin and folder/name.cue: one track per entry of
// toneHz, each sectorsPerTrack sectors of a 16-bit stereo sine tone.
CdImage WriteCdImage(const QString& folder, const QList<int>& toneHz, int sectorsPerTrack,
                     const QString& name = QStringLiteral("disc"));
