#include "components/cd/CdDisc.h"

#include "components/cd/CdDiscHandle.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cdio/cdio.h>

namespace {

QMutex standInMutex;

QStringList& StandIns()
{
    static QStringList standIns = [] {
        const QString fromEnvironment = qEnvironmentVariable("LUMIVEX_CD_DRIVES");
        return fromEnvironment.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    }();
    return standIns;
}

} // namespace

bool IsCdImage(const QString& device)
{
    return device.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive) &&
           QFileInfo(device).isFile();
}

QStringList CdDriveList()
{
    {
        const QMutexLocker lock(&standInMutex);
        if (!StandIns().isEmpty())
            return StandIns();
    }
    QStringList drives;
    char** devices = cdio_get_devices(DRIVER_DEVICE);
    if (!devices)
        return drives;
    for (char** device = devices; *device; ++device)
        drives.append(QString::fromLocal8Bit(*device));
    cdio_free_device_list(devices);
    return drives;
}

void SetCdDriveStandIns(const QStringList& devices)
{
    const QMutexLocker lock(&standInMutex);
    StandIns() = devices;
}

bool IsCdDevice(const QString& device)
{
    if (device.isEmpty())
        return false;
    return IsCdImage(device) || CdDriveList().contains(device);
}

CdDiscInfo ReadCdDisc(const QString& device)
{
    const bool image = IsCdImage(device);
    const CdDiscHandle disc(device, image);
    if (!disc.Get()) {
        CdDiscInfo info;
        info.Problem = image ? QStringLiteral("the disc image cannot be read")
                             : QStringLiteral("there is no disc in the drive");
        return info;
    }
    return ReadCdDisc(disc);
}

CdDiscInfo ReadCdDisc(const CdDiscHandle& disc)
{
    CdDiscInfo info;
    const track_t first = cdio_get_first_track_num(disc.Get());
    const track_t count = cdio_get_num_tracks(disc.Get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK) {
        info.Problem = QStringLiteral("the disc cannot be read");
        return info;
    }
    for (track_t track = first; track < first + count; ++track) {
        if (cdio_get_track_format(disc.Get(), track) != TRACK_FORMAT_AUDIO)
            continue;
        const lsn_t start = cdio_get_track_lsn(disc.Get(), track);
        const lsn_t last = cdio_get_track_last_lsn(disc.Get(), track);
        // An image whose data ends before a track it names cannot be
        // played as a whole.
        if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start) {
            info.AudioTracks.clear();
            info.Problem = QStringLiteral("the disc cannot be read");
            return info;
        }
        info.AudioTracks.append({track, start, last - start + 1});
    }
    if (info.AudioTracks.isEmpty())
        info.Problem = QStringLiteral("the disc holds no audio tracks");
    return info;
}

QList<int> CdAudioTrackNumbers(const QString& device)
{
    QList<int> numbers;
    for (const CdTrackInfo& track : ReadCdDisc(device).AudioTracks)
        numbers.append(track.Number);
    return numbers;
}
