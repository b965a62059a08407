#pragma once

#include <memory>

#include "slideshow/SlideShowRunner.h"

class MediaPlayer;

// A show's music through the program's sound player, which has no window.
class MediaSlideMusic final : public SlideMusicPlayer
{
public:
    MediaSlideMusic();
    ~MediaSlideMusic() override;

    // A file the player refuses at once (missing, or no file or web
    // address) is a failed start; one that fails later counts as ended.
    std::optional<AppError> Play(const QString& path) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool IsPlaying() const override;
    bool IsStopped() const override;

private:
    std::unique_ptr<MediaPlayer> player_;
    // Asked to play and not yet playing: the file is still being opened.
    bool starting_ = false;
};
