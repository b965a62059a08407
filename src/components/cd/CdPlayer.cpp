/*
 * Plays a CD from a chosen track to the end of its run of audio tracks by feeding a CdAudioStream
 * to a playback back end. Play turns a path into a device and track, Start opens the disc and
 * makes the stream, and PlayStream hands it over, at once or when the back end has loaded. A
 * non-null stream_ marks a play under way. Refusals come back as text, while a play that ends by
 * itself goes out as Finished.
 */
#include "components/cd/CdPlayer.h"

#include "components/cd/CdAudioStream.h"
#include "components/cd/CdDisc.h"
#include "components/cd/CdDiscHandle.h"
#include "components/media/PlaybackBackEnd.h"
#include "components/media/SoundLevel.h"
#include "shared/CdTrackPaths.h"
#include "shared/FileTypes.h"

#include <QFileInfo>
#include <QUrl>

CdPlayer::CdPlayer(QObject* parent) : QObject(parent) {}

// Makes the back end at first need and keeps it for later plays. The sound level is applied here
// because FollowOutput may have been called before there was a player.
bool CdPlayer::MakeBackEnd(QString* error)
{
    if (player_)
        return true;
    PlaybackFactory* factory = Playback(error);
    if (!factory)
        return false;
    player_ = factory->MakePlayback(this);
    TakeSoundLevel();
    connect(player_, &PlaybackBackEnd::MediaStatusChanged, this, [this] {
        // A failed read can look like the end of the data to the back end, so the stream is asked
        // which of the two it was.
        if (stream_ && player_->MediaStatus() == PlaybackBackEnd::Status::Ended)
            End(stream_->HasFailed());
    });
    connect(player_, &PlaybackBackEnd::ErrorOccurred, this, [this] {
        if (stream_)
            End(true);
    });
    return true;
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
    // The first drive with audio tracks is taken, even if its disc lacks this track; Start then
    // reports that.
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
    // With tracks 1, 2, 3 and 5 and track 2 chosen, the run stops after 3. The length is measured
    // from the first track's start, so sectors between tracks count too: a start at 1000 and a
    // next track at 5000 with 300 sectors give 4300.
    for (qsizetype i = at + 1; i < info.AudioTracks.size(); ++i) {
        const CdTrackInfo& previous = info.AudioTracks[i - 1];
        const CdTrackInfo& next = info.AudioTracks[i];
        if (next.Number != previous.Number + 1)
            break;
        sectors = next.FirstSector + next.SectorCount - first.FirstSector;
    }
    stream_ = new CdAudioStream(std::move(disc), first.FirstSector, sectors, this);
    connect(stream_, &CdAudioStream::Failed, this, [this] { End(true); });
    // Loading the back end takes seconds on a busy machine: the track
    // starts once it is ready, and the window answers meanwhile.
    if (!player_ && !PlaybackPrepared()) {
        // The QPointer turns null if the stream is deleted while the back end loads. The empty
        // text returned below means only that nothing has failed yet; a later problem goes out
        // through CannotPlay.
        PreparePlayback(this, [this, stream = QPointer<CdAudioStream>(stream_)] {
            if (!stream || stream != stream_)
                return; // stopped, or another track chosen, meanwhile
            if (const QString problem = PlayStream(); !problem.isEmpty())
                emit CannotPlay(problem);
        });
        return {};
    }
    return PlayStream();
}

QString CdPlayer::PlayStream()
{
    if (QString error; !MakeBackEnd(&error)) {
        // Start has already made the stream, so it is discarded here, which also lets the disc go.
        Stop();
        return error;
    }
    player_->SetSourceDevice(stream_, QUrl(QStringLiteral("cdda.wav")));
    player_->Play();
    return {};
}

void CdPlayer::Stop()
{
    if (!stream_)
        return;
    // stream_ is cleared first, so signals raised while the player stops find no stream and do not
    // end the play again. The player gives up the device before it is deleted, and deleteLater is
    // needed because End may be running inside the stream's own Failed signal.
    CdAudioStream* stream = std::exchange(stream_, nullptr);
    if (player_) {
        player_->Stop();
        player_->SetSourceDevice(nullptr, QUrl());
    }
    stream->Cancel();
    stream->disconnect(this);
    stream->deleteLater();
}

void CdPlayer::End(bool failed)
{
    // Stopping comes before the signal, so a receiver may start the next track from its slot
    // without this call stopping it.
    Stop();
    emit Finished(failed);
}

void CdPlayer::FollowOutput(SoundLevel* level)
{
    // The old level is disconnected so that it no longer moves the volume. A null level leaves the
    // player as it was last set.
    if (followed_)
        followed_->disconnect(this);
    followed_ = level;
    if (level)
        connect(level, &SoundLevel::Changed, this, [this] { TakeSoundLevel(); });
    TakeSoundLevel();
}

void CdPlayer::TakeSoundLevel()
{
    if (player_ && followed_)
        followed_->ApplyTo(*player_);
}
