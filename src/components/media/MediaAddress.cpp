/*
 * Turns text naming something to play into a URL the player may open, and reads playlists into
 * such URLs. PlayableUrl handles a single path or address; ReadMediaList decodes a list's bytes,
 * picks the ASX or M3U reader, and passes the items through EntryUrl, which falls back on
 * PlayableUrl for items with a scheme. An invalid QUrl is the refusal signal throughout. The
 * functions share no changing state, so a worker thread can run them while the interface goes on.
 */
#include "components/media/MediaAddress.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <unistd.h>

#include "shared/FileDescriptor.h"
#include "shared/FileTypes.h"
#include "shared/TextFiles.h"

namespace {

bool IsWebScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// A scheme of two letters or more: "C:" on its own is a file name here.
bool HasScheme(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

QUrl WebUrl(const QUrl& url)
{
    if (!url.isValid() || !IsWebScheme(url.scheme().toLower()) || url.host().isEmpty())
        return {};
    return url;
}

QUrl EntryUrl(const QString& text, const QUrl& listLocation)
{
    // Control characters make no file name or address: the list is not text.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    }
    if (HasScheme(text))
        return PlayableUrl(text);
    if (listLocation.isLocalFile()) {
        const QFileInfo entry(text);
        if (entry.isAbsolute())
            return QUrl::fromLocalFile(entry.absoluteFilePath());
        const QString folder = QFileInfo(listLocation.toLocalFile()).absolutePath();
        // fromLocalFile takes the text as a plain path, so a "#" or "%" in a file name stays part
        // of the name. With the list at /music/a.m3u, "live/x.mp3" becomes the file
        // /music/live/x.mp3.
        return QUrl::fromLocalFile(QFileInfo(folder + QLatin1Char('/') + text).absoluteFilePath());
    }
    // Against a web list's address; an absolute path stays on its host.
    return WebUrl(listLocation.resolved(QUrl(text)));
}

QStringList M3uLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : SplitLines(text)) {
        const QString entry = line.trimmed();
        if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('#')))
            lines.append(entry);
    }
    return lines;
}

// Each <entry>'s first <ref href>, names and attributes in any case. A
// document broken part-way gives the entries before the break.
QStringList AsxReferences(const QString& text, bool& broken)
{
    QStringList refs;
    QXmlStreamReader xml(text);
    bool inEntry = false;
    bool entryTaken = false;
    // atEnd also turns true on a parse error, which ends the loop at the break with the references
    // gathered so far kept.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString().toLower();
            if (name == QLatin1String("entry")) {
                inEntry = true;
                entryTaken = false;
            } else if (name == QLatin1String("ref") && inEntry && !entryTaken) {
                for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                    if (attribute.name().toString().toLower() == QLatin1String("href")) {
                        refs.append(attribute.value().toString().trimmed());
                        // Set by a ref that has an href; a ref without one leaves the entry open
                        // for the next ref.
                        entryTaken = true;
                        break;
                    }
                }
            }
        } else if (xml.isEndElement() &&
                   xml.name().toString().toLower() == QLatin1String("entry")) {
            inEntry = false;
        }
    }
    broken = xml.hasError();
    return refs;
}

// "1 entry ...", "2 entries ...".
QString Counted(int count, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

QUrl PlayableUrl(const QString& text)
{
    if (text.isEmpty())
        return {};
    if (HasScheme(text)) {
        // Strict parsing makes a malformed address invalid instead of having Qt repair it into
        // something the user did not write.
        const QUrl url(text, QUrl::StrictMode);
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url;
        // A file: address with an empty path also lands here and is refused, as its scheme is not
        // a web one.
        return WebUrl(url);
    }
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

bool IsMediaListName(const QString& pathOrAddress)
{
    // The comparison is case-sensitive and relies on GetAddressExt giving capitals.
    const QString ext = GetAddressExt(pathOrAddress);
    return ext == QLatin1String("M3U") || ext == QLatin1String("M3U8") ||
           ext == QLatin1String("ASX");
}

std::optional<QString> LocalMediaProblem(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    // stat follows symbolic links, so a link to a regular file passes. Whatever makes stat fail,
    // such as a folder that may not be searched, is told as not found.
    if (name.isEmpty() || ::stat(name.constData(), &status) != 0)
        return QStringLiteral("File not found");
    // The pseudo file system test is needed besides S_ISREG, since many entries under /proc
    // present themselves as regular files.
    if (!S_ISREG(status.st_mode) || ::access(name.constData(), R_OK) != 0 ||
        IsOnPseudoFileSystem(name.constData()))
        return QStringLiteral("The file cannot be read");
    return std::nullopt;
}

MediaListEntries ReadMediaListFile(const QString& path)
{
    const FileContents read = ReadWholeFile(path, kMaxMediaListBytes);
    if (read.Error) {
        MediaListEntries failed;
        failed.Failure = read.Refusal == FileRefusal::TooLarge
                             ? QStringLiteral("The list is too large")
                             : QStringLiteral("The list cannot be read");
        return failed;
    }
    return ReadMediaList(read.Bytes, QUrl::fromLocalFile(path), true);
}

MediaListEntries ReadMediaList(const QByteArray& bytes, const QUrl& listLocation, bool checkFiles)
{
    MediaListEntries result;
    const QString text = DecodeText(bytes);
    bool broken = false;
    // The content decides the format, not the extension: a list named .m3u whose text starts with
    // "<" is read as ASX.
    const QStringList items =
        text.trimmed().startsWith(QLatin1Char('<')) ? AsxReferences(text, broken) : M3uLines(text);
    int refused = 0;
    int nested = 0;
    int unreadable = 0;
    int leftOver = 0; // playable, but past the entries taken
    // An item falls into exactly one group, the first that matches. The limit is tested last, so
    // leftOver counts playable entries alone: of 1005 good ones 1000 are taken and 5 left over.
    // The price is that files past the limit are still looked at.
    for (const QString& item : items) {
        const QUrl entry = EntryUrl(item, listLocation);
        if (!entry.isValid())
            ++refused;
        else if (IsMediaListName(entry.toString()))
            ++nested;
        else if (checkFiles && entry.isLocalFile() && LocalMediaProblem(entry.toLocalFile()))
            ++unreadable;
        else if (result.Entries.size() >= kMaxMediaListEntries)
            ++leftOver;
        else
            result.Entries.append(entry);
    }

    QStringList notes;
    if (broken)
        notes.append(QStringLiteral("the list is damaged"));
    if (refused > 0)
        notes.append(Counted(refused, QStringLiteral("entry refused (not a file or web address)"),
                             QStringLiteral("entries refused (not a file or web address)")));
    if (unreadable > 0)
        notes.append(Counted(unreadable, QStringLiteral("entry not found or not a readable file"),
                             QStringLiteral("entries not found or not readable files")));
    if (nested > 0)
        notes.append(Counted(nested, QStringLiteral("list inside the list not followed"),
                             QStringLiteral("lists inside the list not followed")));
    if (leftOver > 0)
        notes.append(QStringLiteral("only the first %1 entries taken").arg(kMaxMediaListEntries));
    // Failure can be filled although entries were taken, so callers judge by Entries. A list
    // holding just one ftp address gives "No playable entry in the list; 1 entry refused (not a
    // file or web address)".
    if (result.Entries.isEmpty())
        notes.prepend(QStringLiteral("No playable entry in the list"));
    result.Failure = notes.join(QStringLiteral("; "));
    return result;
}
