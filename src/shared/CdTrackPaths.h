#pragma once

#include <QString>
#include <optional>

// Audio CD tracks have no files on Linux. A drive (or a disc image standing
// in for one) is the place "cdda://" + device, and its tracks are named
// inside it: "cdda:///dev/sr0/Track03.cda". Only text is handled here; the
// CD component decides whether the device holds a disc.

inline const QString kCdPlaceScheme = QStringLiteral("cdda://");

QString CdPlacePath(const QString& device);
QString CdTrackName(int track); // "Track03.cda"
QString CdTrackPath(const QString& device, int track);

bool IsCdPlacePath(const QString& path);

// The device and track a CD track path names, or nullopt when it names
// none: no "cdda://", no device, or a name other than Track01.cda to
// Track99.cda.
struct CdTrackRef
{
    QString Device;
    int Track = 0;
};
std::optional<CdTrackRef> ParseCdTrackPath(const QString& path);

// The track number in a file name of the form TrackNN.cda (case ignored),
// or 0; a real .cda file says which track it stands for this way.
int CdTrackNumberOfName(const QString& fileName);
