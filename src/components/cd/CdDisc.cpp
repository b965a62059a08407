#include "components/cd/CdDisc.h"

#include "components/cd/CdDiscHandle.h"
#include "components/cd/CdLibraries.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Guards the list that StandIns returns. StandIns takes no lock itself, so its callers hold this
// one.
QMutex standInMutex;

QStringList& StandIns()
{
    // The variable is read once, at the first call. Skipping empty parts makes an unset variable
    // an empty list, which means real drives, and not a list of one empty name.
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
        // The inner block drops the lock before libcdio looks for drives, so a slow search does
        // not hold up SetCdDriveStandIns.
        const QMutexLocker lock(&standInMutex);
        if (!StandIns().isEmpty())
            return StandIns();
    }
    QStringList drives;
    const CdioLibrary& cdio = Cdio();
    if (!cdio.Library.Usable())
        return drives;
    char** devices = cdio.GetDevices(DRIVER_DEVICE);
    if (!devices)
        return drives;
    // The array ends with a null pointer, and each name is copied into a QString before the array
    // is freed.
    for (char** device = devices; *device; ++device)
        drives.append(QString::fromLocal8Bit(*device));
    cdio.FreeDeviceList(devices);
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
    return ReadCdDisc(CdDiscHandle(device, IsCdImage(device)));
}

CdDiscInfo ReadCdDisc(const CdDiscHandle& disc)
{
    CdDiscInfo info;
    if (!disc.Get()) {
        info.Problem = disc.Problem();
        return info;
    }
    const CdioLibrary& cdio = Cdio();
    const track_t first = cdio.FirstTrackNumber(disc.Get());
    const track_t count = cdio.TrackCount(disc.Get());
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK) {
        info.Problem = QStringLiteral("the disc cannot be read");
        return info;
    }
    for (track_t track = first; track < first + count; ++track) {
        if (cdio.TrackFormat(disc.Get(), track) != TRACK_FORMAT_AUDIO)
            continue;
        const lsn_t start = cdio.TrackStart(disc.Get(), track);
        const lsn_t last = cdio.TrackLast(disc.Get(), track);
        // An image whose data ends before a track it names cannot be
        // played as a whole.
        if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start) {
            // Tracks already collected are dropped too, so a caller never gets half a disc along
            // with a Problem.
            info.AudioTracks.clear();
            info.Problem = QStringLiteral("the disc cannot be read");
            return info;
        }
        // Both end sectors belong to the track: start 100 and last 399 give 300 sectors.
        info.AudioTracks.append({track, start, last - start + 1});
    }
    if (info.AudioTracks.isEmpty())
        info.Problem = QStringLiteral("the disc holds no audio tracks");
    return info;
}

QString CdLibraryProblem()
{
    for (const CLibrary* library : {&Cdio().Library, &Cdda().Library, &Paranoia().Library}) {
        if (!library->Usable())
            return library->Problem();
    }
    return {};
}

QList<int> CdAudioTrackNumbers(const QString& device)
{
    QList<int> numbers;
    for (const CdTrackInfo& track : ReadCdDisc(device).AudioTracks)
        numbers.append(track.Number);
    return numbers;
}
