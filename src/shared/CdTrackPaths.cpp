/*
 * Builds and takes apart the text paths that stand for audio CD tracks. CdTrackPath joins the
 * scheme, device and track name, and ParseCdTrackPath undoes this, so the name format and the
 * pattern in CdTrackNumberOfName must change together.
 */
#include "shared/CdTrackPaths.h"

#include <QRegularExpression>

QString CdPlacePath(const QString& device)
{
    return kCdPlaceScheme + device;
}

QString CdTrackName(int track)
{
    return QStringLiteral("Track%1.cda").arg(track, 2, 10, QLatin1Char('0'));
}

QString CdTrackPath(const QString& device, int track)
{
    return CdPlacePath(device) + QLatin1Char('/') + CdTrackName(track);
}

bool IsCdPlacePath(const QString& path)
{
    return path.startsWith(kCdPlaceScheme, Qt::CaseInsensitive);
}

int CdTrackNumberOfName(const QString& fileName)
{
    static const QRegularExpression name(QStringLiteral("^track(\\d\\d)\\.cda$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = name.match(fileName);
    if (!match.hasMatch())
        return 0;
    const int track = match.captured(1).toInt();
    return track >= 1 ? track : 0;
}

std::optional<CdTrackRef> ParseCdTrackPath(const QString& path)
{
    if (!IsCdPlacePath(path))
        return std::nullopt;
    const QString rest = path.mid(kCdPlaceScheme.size());
    // The device may hold slashes itself, so the last one divides: "/dev/sr0/Track03.cda" gives
    // "/dev/sr0" and 3. Place 0 means an empty device.
    const qsizetype slash = rest.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return std::nullopt;
    const int track = CdTrackNumberOfName(rest.mid(slash + 1));
    if (track == 0)
        return std::nullopt;
    return CdTrackRef{rest.left(slash), track};
}
