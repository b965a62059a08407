#include "media/CdAudio.h"

#include "components/cd/CdPlayer.h"
#include "shared/FileTypes.h"
#include "shared/Messages.h"

#include <QFileInfo>

CDAudio::CDAudio(SoundLevel* music) : player_(std::make_unique<CdPlayer>())
{
    player_->FollowOutput(music);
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
    const QString problem = player_->Play(path);
    if (!problem.isEmpty()) {
        const QString name = QFileInfo(path).fileName();
        ShowMessage(
            QStringLiteral("%1 cannot be played: %2.").arg(name.isEmpty() ? path : name, problem));
    }
}

void CDAudio::StopCD()
{
    player_->Stop();
    playing_ = false;
}
