/*
 * Turns page titles and addresses into shortcut files and reads addresses back from them. Writing
 * runs through a chain of checks in WriteInternetShortcut: a file name from the title, a web
 * address, the file's bytes, a folder inside the root, then any file already in the way; the disk
 * is touched only after all have passed. Reading takes the file's second line and strips its key.
 * Both directions use IsWebPageAddress, so what is written and what is given back meet the same
 * rule.
 */
#include "web/InternetShortcut.h"

#include <QDir>
#include <QFileInfo>

#include "shared/TextFiles.h"

namespace {

// Shortcut files are a few lines; anything far larger is no shortcut.
constexpr qint64 kShortcutReadCap = 1 << 20;

// Ending for new names; tests against it ignore case.
const QString kUrlExtension = QStringLiteral(".URL");

// The title with every character a file name must not hold as "-".
QString OneComponent(const QString& title)
{
    QString name;
    name.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar ch = title.at(i);
        // A valid surrogate pair is one character and is copied whole, with ++i stepping over its
        // second half. A lone surrogate has no UTF-8 form and becomes "-" below.
        if (ch.isHighSurrogate() && i + 1 < title.size() && title.at(i + 1).isLowSurrogate()) {
            name += ch;
            name += title.at(++i);
            continue;
        }
        const bool bad = ch == u':' || ch == u'/' || ch == u'\\' ||
                         ch.category() == QChar::Other_Control || ch.isSurrogate();
        name += bad ? QChar(u'-') : ch;
    }
    return name;
}

// Also true for empty text, which is the base left over from a title such as ".html".
bool OnlyDots(const QString& text)
{
    for (QChar ch : text) {
        if (ch != u'.')
            return false;
    }
    return true;
}

// base cut, on whole characters, so that base + extension fits the limits.
QString CutToFit(const QString& base, const QString& extension)
{
    // The extension's share is taken off first: with ".URL", 196 characters and 251 bytes remain
    // for the base. A title of three-byte characters stops at 83 of them (249 bytes), since one
    // more would make 252.
    const int maxChars = kShortcutNameMaxChars - int(extension.size());
    const int maxBytes = kShortcutNameMaxBytes - int(extension.toUtf8().size());
    int bytes = 0;
    qsizetype end = 0;
    while (end < base.size()) {
        // OneComponent has already replaced lone surrogates, so a high one with something after it
        // starts a real pair, and both halves are kept or cut together.
        const bool pair = base.at(end).isHighSurrogate() && end + 1 < base.size();
        const qsizetype next = end + (pair ? 2 : 1);
        const int size = int(base.mid(end, next - end).toUtf8().size());
        if (next > maxChars || bytes + size > maxBytes)
            break;
        bytes += size;
        end = next;
    }
    return base.left(end);
}

// Both paths must be canonical, as this compares text only. The added slash keeps a sibling out:
// "/fav2" starts with "/fav" but not with "/fav/".
bool Inside(const QString& canonicalPath, const QString& canonicalFolder)
{
    return canonicalPath == canonicalFolder ||
           canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

} // namespace

std::optional<QString> ShortcutFileName(const QString& title)
{
    if (title.trimmed().isEmpty())
        return std::nullopt;
    // Cleaning comes before the extension is looked for, so no later step can bring a path
    // separator back into the name.
    const QString name = OneComponent(title);
    QString base = name;
    QString extension = kUrlExtension;
    const qsizetype dot = name.lastIndexOf(u'.');
    // "Notes.html" has 4 characters after the dot and becomes "Notes.URL"; "Version 2.0 released"
    // has 10 and keeps its whole text; "page.url" keeps its own ending.
    if (dot >= 0 && name.size() - dot - 1 <= 5) {
        const QString after = name.mid(dot + 1);
        base = name.left(dot);
        if (after.compare(QLatin1StringView("URL"), Qt::CaseInsensitive) == 0)
            extension = QLatin1Char('.') + after;
    }
    // "..", ".html": nothing would be left to show as the favourite's name.
    if (OnlyDots(base)) {
        // The whole name becomes the base, so ".html" gives ".html.URL".
        base = name;
        extension = kUrlExtension;
    }
    return CutToFit(base, extension) + extension;
}

bool IsShortcutFileName(const QString& name)
{
    // The size test refuses a bare ".URL", which has no name before the extension.
    return name.size() > kUrlExtension.size() && name.endsWith(kUrlExtension, Qt::CaseInsensitive);
}

std::optional<QByteArray> ShortcutFileBytes(const QString& address)
{
    TextLinesWriter writer;
    // The && chain stops at the first line the writer refuses, and then no bytes are returned.
    // BASEURL has to stay second, because that is the line ReadInternetShortcut looks at.
    const bool fits = writer.AddText(QStringLiteral("[DEFAULT]")) &&
                      writer.AddText(QStringLiteral("BASEURL=") + address) &&
                      writer.AddText(QStringLiteral("[InternetShortcut]")) &&
                      writer.AddText(QStringLiteral("URL=") + address);
    if (!fits)
        return std::nullopt;
    return writer.Bytes();
}

ShortcutWriteResult WriteInternetShortcut(const QString& root, const QString& folder,
                                          const QString& title, const QString& address,
                                          const std::function<bool(const QString&)>& confirmReplace)
{
    ShortcutWriteResult result;
    const std::optional<QString> name = ShortcutFileName(title);
    // Reason stays empty here, so the caller sees neither a file nor an error to show.
    if (!name)
        return result;
    // Only a web page opens from a favourite; anything else saved would be
    // a favourite that never opens.
    if (!IsWebPageAddress(QUrl(address.trimmed(), QUrl::StrictMode))) {
        result.Reason = QStringLiteral("Only Web Pages can be Saved to Favorites");
        return result;
    }
    const std::optional<QByteArray> bytes = ShortcutFileBytes(address);
    if (!bytes) {
        result.Reason = QStringLiteral("The Page Address cannot be Stored");
        return result;
    }
    // canonicalFilePath resolves links and ".." and is empty for a path that does not exist, so
    // Inside compares real places and a missing folder is refused.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalRoot.isEmpty() || canonicalFolder.isEmpty() ||
        !QFileInfo(canonicalFolder).isDir() || !Inside(canonicalFolder, canonicalRoot)) {
        result.Reason = ErrorDescription(ErrorNumber::PathNotFound);
        return result;
    }
    const QString target = QDir(canonicalFolder).filePath(*name);
    const QFileInfo existing(target);
    // exists() follows links and is false for one whose target is gone, so isSymLink is needed to
    // notice a dangling link.
    if (existing.isSymLink() || existing.exists()) {
        // The save follows a link; its end must be a file of this folder.
        const QString canonicalTarget = existing.canonicalFilePath();
        // An empty path is a dangling link, a non-file is a folder of that name, and a different
        // parent means the link leads elsewhere, even if only to a subfolder.
        if (canonicalTarget.isEmpty() || !QFileInfo(canonicalTarget).isFile() ||
            QFileInfo(canonicalTarget).absolutePath() != canonicalFolder) {
            result.Reason = ErrorDescription(ErrorNumber::PathFileAccessError);
            return result;
        }
        // A missing confirmReplace counts as no.
        if (!confirmReplace || !confirmReplace(target))
            return result;
    }
    if (const std::optional<AppError> error = WriteFileAtomically(target, *bytes)) {
        result.Reason = error->Message();
        return result;
    }
    // The success fields are filled only after the write has worked.
    result.Written = true;
    result.FileName = *name;
    result.Path = target;
    return result;
}

ShortcutReadResult ReadInternetShortcut(const QString& path)
{
    ShortcutReadResult result;
    const FileContents contents = ReadWholeFile(path, kShortcutReadCap);
    if (contents.Error) {
        result.Error = contents.Error;
        return result;
    }
    // value(1) gives an empty string when there are fewer than two lines; that has no scheme, so
    // Address stays unset without an error.
    QString line = SplitLines(DecodeText(contents.Bytes)).value(1);
    // The cuts match the key lengths: "URL=" is 4 characters and "BASEURL=" is 8.
    if (line.startsWith(QLatin1StringView("URL")))
        line = line.mid(4);
    if (line.startsWith(QLatin1StringView("BASEURL")))
        line = line.mid(8);
    // Text is kept even when the line turns out not to be a web page address.
    result.Text = line;
    const QUrl address(line.trimmed(), QUrl::StrictMode);
    if (IsWebPageAddress(address))
        result.Address = address;
    return result;
}

bool IsWebPageAddress(const QUrl& address)
{
    // QUrl stores the scheme in lower case, so these exact comparisons also accept "HTTP" as
    // typed.
    const QString scheme = address.scheme();
    return address.isValid() &&
           (scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https")) &&
           !address.host().isEmpty();
}

bool PageTitleIsAddress(const QString& title, const QUrl& address)
{
    const QString text = title.trimmed();
    // A title starting with either scheme counts as an address whatever page it came from.
    if (text.isEmpty() ||
        text.left(5).compare(QLatin1StringView("HTTP:"), Qt::CaseInsensitive) == 0 ||
        text.left(6).compare(QLatin1StringView("HTTPS:"), Qt::CaseInsensitive) == 0)
        return true;
    if (address.isEmpty())
        return false;
    // Without its scheme the address still starts with "//", which a title would not show, so
    // those two characters are cut.
    QString bare = address.toString(QUrl::RemoveScheme);
    if (bare.startsWith(QLatin1StringView("//")))
        bare = bare.mid(2);
    for (const QString& form : {address.toString(), address.toDisplayString(), bare}) {
        // An address ending in a slash also matches a title that lacks it: "host/" is equal to
        // "host" here.
        if (text == form || (form.endsWith(u'/') && text == form.chopped(1)))
            return true;
    }
    return false;
}
