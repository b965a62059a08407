#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// CD drives and the audio tracks of their discs, read through libcdio. A
// .cue image file is opened as a disc as well. The CD libraries are loaded
// on first use; without libcdio no drive is listed and no disc opens.

struct CdTrackInfo
{
    int Number = 0;
    int FirstSector = 0; // logical sector number
    int SectorCount = 0; // 2352 bytes each
};

struct CdDiscInfo
{
    // Audio tracks only, in order; data tracks are left out.
    QList<CdTrackInfo> AudioTracks;
    // Why the disc gave no tracks; empty when it was read.
    QString Problem;
};

// The CD drives of this machine as libcdio lists them; while stand-ins are
// set, those instead.
QStringList CdDriveList();

// Puts the given devices (disc images, usually) in place of the drives;
// an empty list gives the drives back. The environment variable
// LUMIVEX_CD_DRIVES (":"-separated) sets stand-ins at start-up.
void SetCdDriveStandIns(const QStringList& devices);

// A device a track may be played from: a listed drive or a .cue file.
bool IsCdDevice(const QString& device);

class CdDiscHandle;

// A .cue image file, opened by libcdio's image driver.
bool IsCdImage(const QString& device);

// Why CDs cannot be played here: the text names the CD library that cannot
// be loaded. Empty when all of them are.
QString CdLibraryProblem();

// The audio tracks of an opened disc; a disc that did not open gives its
// Problem.
CdDiscInfo ReadCdDisc(const CdDiscHandle& disc);

// Reads the table of contents; blocks while the drive spins up, so the
// program calls it off the user-interface thread or for one play.
CdDiscInfo ReadCdDisc(const QString& device);

// The track numbers ReadCdDisc lists; none for no disc or a data disc.
QList<int> CdAudioTrackNumbers(const QString& device);
