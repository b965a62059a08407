/*
 * Plays CD tracks through CdPlayer and reports failures, whether returned by Play or signalled
 * later, in a message naming the track.
 */
#include "media/CdAudio.h"

#include "components/cd/CdPlayer.h"
#include "shared/FileTypes.h"
#include "shared/Messages.h"

#include <QFileInfo>

namespace {

void ShowCannotPlay(const QString& path, const QString& problem)
{
    // A path ending in a slash has no file name, so the whole path is shown.
    const QString name = QFileInfo(path).fileName();
    ShowMessage(
        QStringLiteral("%1 cannot be played: %2.").arg(name.isEmpty() ? path : name, problem));
}

} // namespace

CDAudio::CDAudio(SoundLevel* music) : player_(std::make_unique<CdPlayer>())
{
    player_->FollowOutput(music);
    QObject::connect(player_.get(), &CdPlayer::CannotPlay, player_.get(),
                     [this](const QString& problem) { ShowCannotPlay(track_, problem); });
}

CDAudio::~CDAudio() = default;

void CDAudio::PlayCDTrack(const QString& path)
{
    const QString ext = GetFileExt(path);
    if (ext != QLatin1String("DAT") && ext != QLatin1String("CDA"))
        return;
    playing_ = true;
    if (ext != QLatin1String("CDA"))
        return;
    // Stored before Play, because the CannotPlay handler takes the track's name from here.
    track_ = path;
    if (const QString problem = player_->Play(path); !problem.isEmpty())
        ShowCannotPlay(path, problem);
}

void CDAudio::StopCD()
{
    player_->Stop();
    playing_ = false;
}
