/*
 * Generates sine tones as CD audio, writes them back to back into a BIN file and lists their
 * starts in a CUE sheet. The same bytes are kept in Tracks for comparison. If the BIN cannot be
 * opened, the paths are set but Tracks stays empty and no sheet is written.
 */
#include "fakes/CdImage.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

namespace {

constexpr int kSectorBytes = 2352;
// A frame is one 16-bit sample for each of two channels, so a sector holds 588.
constexpr int kFramesPerSector = kSectorBytes / 4;

QByteArray Tone(int hz, int sectors)
{
    QByteArray pcm(sectors * kSectorBytes, '\0');
    char* out = pcm.data();
    const int frames = sectors * kFramesPerSector;
    for (int i = 0; i < frames; ++i) {
        const double phase = 2.0 * M_PI * hz * i / 44100.0;
        // The left channel is twice as loud as the right, so swapped channels can be told apart.
        const auto left = static_cast<qint16>(12000.0 * std::sin(phase));
        const auto right = static_cast<qint16>(6000.0 * std::sin(phase));
        qToLittleEndian(left, out + i * 4);
        qToLittleEndian(right, out + i * 4 + 2);
    }
    return pcm;
}

// There are 75 sectors to a second: 4580 sectors give 01:01:05.
QString Msf(int sectors)
{
    return QStringLiteral("%1:%2:%3")
        .arg(sectors / (75 * 60), 2, 10, QLatin1Char('0'))
        .arg(sectors / 75 % 60, 2, 10, QLatin1Char('0'))
        .arg(sectors % 75, 2, 10, QLatin1Char('0'));
}

} // namespace

CdImage WriteCdImage(const QString& folder, const QList<int>& toneHz, int sectorsPerTrack,
                     const QString& name)
{
    CdImage image;
    image.BinPath = folder + QLatin1Char('/') + name + QStringLiteral(".bin");
    image.CuePath = folder + QLatin1Char('/') + name + QStringLiteral(".cue");
    QFile bin(image.BinPath);
    if (!bin.open(QIODevice::WriteOnly))
        return image;
    QString cue = QStringLiteral("FILE \"%1.bin\" BINARY\n").arg(name);
    for (int t = 0; t < toneHz.size(); ++t) {
        image.Tracks.append(Tone(toneHz[t], sectorsPerTrack));
        bin.write(image.Tracks.back());
        // Tracks are equally long and have no gaps, so track t, counted from 0, starts at t *
        // sectorsPerTrack.
        cue += QStringLiteral("  TRACK %1 AUDIO\n    INDEX 01 %2\n")
                   .arg(t + 1, 2, 10, QLatin1Char('0'))
                   .arg(Msf(t * sectorsPerTrack));
    }
    bin.close();
    QFile sheet(image.CuePath);
    if (sheet.open(QIODevice::WriteOnly))
        sheet.write(cue.toUtf8());
    return image;
}
