#include "components/web/DocumentRequestRules.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path with its links resolved; a path that does not exist yet keeps
// its cleaned form, and nothing outside can exist behind it.
QString ResolvedPath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool IsInternalScheme(const QString& scheme)
{
    // The engine's blank page and its own error pages.
    return scheme == QStringLiteral("about") || scheme == QStringLiteral("chrome-error");
}

} // namespace

bool DocumentRequestAllowed(const QUrl& address, const QString& documentFolder)
{
    const QString scheme = address.scheme().toLower();
    if (IsInternalScheme(scheme))
        return true;
    if (scheme != QStringLiteral("file") || documentFolder.isEmpty())
        return false;
    // A file address naming another machine is a network request.
    if (!address.host().isEmpty() && address.host() != QStringLiteral("localhost"))
        return false;
    const QString folder = ResolvedPath(documentFolder);
    const QString target = ResolvedPath(address.toLocalFile());
    if (target == folder)
        return true;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return target.startsWith(prefix);
}
