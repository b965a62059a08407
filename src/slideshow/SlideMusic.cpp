/*
 * Plays a show's music files through a MediaPlayer and tells the runner whether one is still
 * going. Play loads the file and asks for playback; starting_ covers the wait until the player
 * reports that it plays or has closed, so a file being opened does not look finished.
 */
#include "slideshow/SlideMusic.h"

#include <QFileInfo>
#include <QUrl>

#include "components/media/MediaPlayer.h"

MediaSlideMusic::MediaSlideMusic()
    : player_(std::make_unique<MediaPlayer>(MediaPlayer::Kind::Sound))
{
    QObject::connect(player_.get(), &MediaPlayer::PlayStateChange, player_.get(),
                     [this](int, int newState) {
                         // Closed ends the wait too; otherwise a file that fails while opening
                         // would count as playing forever.
                         if (newState == MediaPlayer::Playing || newState == MediaPlayer::Closed)
                             starting_ = false;
                     });
}

MediaSlideMusic::~MediaSlideMusic() = default;

std::optional<AppError> MediaSlideMusic::Play(const QString& path)
{
    player_->SetAutoStart(false);
    player_->SetMediaFileName(path);
    if (player_->PlayState() == MediaPlayer::Closed) {
        // C:\a.mp3 parses with the one-letter scheme c, so it is still checked as a local path.
        const bool local = QUrl(path).scheme().size() <= 1; // a path, or a drive letter
        if (local && !QFileInfo::exists(path))
            return AppError{ErrorNumber::FileNotFound, ErrorDescription(ErrorNumber::FileNotFound)};
        return AppError{ErrorNumber::PathFileAccessError, player_->FailureText()};
    }
    // Set before the call, so a state change reported during it can clear the flag.
    starting_ = true;
    player_->PlayMedia();
    return std::nullopt;
}

void MediaSlideMusic::Pause()
{
    player_->PauseMedia();
}

void MediaSlideMusic::Resume()
{
    player_->PlayMedia();
}

void MediaSlideMusic::Stop()
{
    starting_ = false;
    player_->StopMedia();
}

bool MediaSlideMusic::IsPlaying() const
{
    return starting_ || player_->PlayState() == MediaPlayer::Playing;
}

bool MediaSlideMusic::IsStopped() const
{
    const int state = player_->PlayState();
    return !starting_ && (state == MediaPlayer::Stopped || state == MediaPlayer::Closed);
}
