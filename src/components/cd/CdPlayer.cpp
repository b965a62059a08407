#include "components/cd/CdPlayer.h"

#include "components/cd/CdAudioStream.h"
#include "components/cd/CdDisc.h"
#include "components/cd/CdDiscHandle.h"
#include "shared/CdTrackPaths.h"
#include "shared/FileTypes.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

CdPlayer::CdPlayer(QObject* parent)
    : QObject(parent), player_(new QMediaPlayer(this)), audio_(new QAudioOutput(this))
{
    player_->setAudioOutput(audio_);
    connect(player_, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (stream_ && status == QMediaPlayer::EndOfMedia)
                    End(stream_->HasFailed());
            });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this] {
        if (stream_)
            End(true);
    });
}

CdPlayer::~CdPlayer()
{
    Stop();
}

QString CdPlayer::Play(const QString& trackPath)
{
    Stop();
    if (const QString problem = CdLibraryProblem(); !problem.isEmpty())
        return problem;
    if (const auto ref = ParseCdTrackPath(trackPath)) {
        if (!IsCdDevice(ref->Device))
            return CdDriveList().isEmpty() ? QStringLiteral("there is no CD drive")
                                           : QStringLiteral("it names no CD drive or disc image");
        return Start(ref->Device, ref->Track);
    }
    if (IsCdPlacePath(trackPath))
        return QStringLiteral("it names no track of a CD");
    const int track = CdTrackNumberOfName(QFileInfo(trackPath).fileName());
    if (GetFileExt(trackPath) != QLatin1String("CDA") || track == 0)
        return QStringLiteral("its name gives no track of a CD");
    const QStringList drives = CdDriveList();
    if (drives.isEmpty())
        return QStringLiteral("there is no CD drive");
    for (const QString& drive : drives) {
        if (!ReadCdDisc(drive).AudioTracks.isEmpty())
            return Start(drive, track);
    }
    return QStringLiteral("there is no audio CD in a drive");
}

QString CdPlayer::Start(const QString& device, int track)
{
    auto disc = std::make_unique<CdDiscHandle>(device, IsCdImage(device));
    // The table of contents from the same opening that plays it.
    const CdDiscInfo info = ReadCdDisc(*disc);
    if (!info.Problem.isEmpty())
        return info.Problem;
    qsizetype at = -1;
    for (qsizetype i = 0; i < info.AudioTracks.size(); ++i) {
        if (info.AudioTracks[i].Number == track)
            at = i;
    }
    if (at < 0)
        return QStringLiteral("the disc has no audio track %1").arg(track);

    // On to the end of the run of audio tracks the chosen one starts.
    const CdTrackInfo& first = info.AudioTracks[at];
    int sectors = first.SectorCount;
    for (qsizetype i = at + 1; i < info.AudioTracks.size(); ++i) {
        const CdTrackInfo& previous = info.AudioTracks[i - 1];
        const CdTrackInfo& next = info.AudioTracks[i];
        if (next.Number != previous.Number + 1)
            break;
        sectors = next.FirstSector + next.SectorCount - first.FirstSector;
    }
    stream_ = new CdAudioStream(std::move(disc), first.FirstSector, sectors, this);
    connect(stream_, &CdAudioStream::Failed, this, [this] { End(true); });
    player_->setSourceDevice(stream_, QUrl(QStringLiteral("cdda.wav")));
    player_->play();
    return {};
}

void CdPlayer::Stop()
{
    if (!stream_)
        return;
    CdAudioStream* stream = std::exchange(stream_, nullptr);
    player_->stop();
    player_->setSourceDevice(nullptr);
    stream->Cancel();
    stream->disconnect(this);
    stream->deleteLater();
}

void CdPlayer::End(bool failed)
{
    Stop();
    emit Finished(failed);
}

void CdPlayer::FollowOutput(QAudioOutput* output)
{
    if (followed_)
        followed_->disconnect(audio_);
    followed_ = output;
    if (!output)
        return;
    audio_->setVolume(output->volume());
    audio_->setMuted(output->isMuted());
    connect(output, &QAudioOutput::volumeChanged, audio_, &QAudioOutput::setVolume);
    connect(output, &QAudioOutput::mutedChanged, audio_, &QAudioOutput::setMuted);
}
