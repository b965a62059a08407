/*
 * Turns a file name into an icon kind, and a kind or a place into a shared QIcon. The enum values
 * index the source tables, so the rows of each table must stay in the order of its enum. The
 * theme's icon is asked for first, with the picture from the program's resources as the fallback.
 */
#include "components/files/FileClassIcons.h"

#include <array>

#include "shared/FileTypes.h"

// Resources of a static library are registered by name from outside any
// namespace.
static void RegisterFileIcons()
{
    Q_INIT_RESOURCE(fileicons);
}

namespace {

struct IconSource
{
    const char* ThemeName;
    const char* OwnFile;
};

constexpr std::array<IconSource, 7> kSources = {{
    {"folder", ":/fileicons/folder.svg"},
    {"image-x-generic", ":/fileicons/picture.svg"},
    {"audio-x-generic", ":/fileicons/sound.svg"},
    {"video-x-generic", ":/fileicons/video.svg"},
    {"x-office-document", ":/fileicons/document.svg"},
    {"media-optical-audio", ":/fileicons/cdtrack.svg"},
    {"text-x-generic", ":/fileicons/other.svg"},
}};

constexpr std::array<IconSource, 5> kPlaceSources = {{
    {"user-home", ":/fileicons/home.svg"},
    {"computer", ":/fileicons/computer.svg"},
    {"drive-harddisk", ":/fileicons/drive.svg"},
    {"drive-optical", ":/fileicons/cdtrack.svg"},
    {"folder-remote", ":/fileicons/network.svg"},
}};

} // namespace

FileIconClass FileIconClassOf(const QString& fileName, bool isFolder)
{
    if (isFolder)
        return FileIconClass::Folder;
    // Just the name's extension is looked at, not the content. There is no default label, so a
    // compiler can warn here when FileClass gains a value; None leaves the switch and becomes
    // Other.
    switch (FileClassOf(FindFileType(GetFileExt(fileName)))) {
    case FileClass::Picture:
        return FileIconClass::Picture;
    case FileClass::Sound:
        return FileIconClass::Sound;
    case FileClass::Video:
        return FileIconClass::Video;
    case FileClass::Document:
        return FileIconClass::Document;
    case FileClass::CdAudio:
        return FileIconClass::CdTrack;
    case FileClass::None:
        break;
    }
    return FileIconClass::Other;
}

QString FileClassThemeName(FileIconClass kind)
{
    return QString::fromLatin1(kSources.at(static_cast<size_t>(kind)).ThemeName);
}

QIcon ThemeOrOwnIcon(const char* themeName, const char* ownFile)
{
    // Has to run before the first ":/fileicons/" path is used, or the fallback picture would not
    // be found.
    RegisterFileIcons();
    return QIcon::fromTheme(QString::fromLatin1(themeName), QIcon(QString::fromLatin1(ownFile)));
}

QIcon MakeFileClassIcon(FileIconClass kind)
{
    const IconSource& source = kSources.at(static_cast<size_t>(kind));
    return ThemeOrOwnIcon(source.ThemeName, source.OwnFile);
}

const QIcon& FileClassIcon(FileIconClass kind)
{
    // Filled at the first call, not at program start, when there is no application object yet to
    // supply a theme. The 7 must match kSources: with 8, at() would throw during the filling.
    static const std::array<QIcon, 7> icons = [] {
        std::array<QIcon, 7> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = MakeFileClassIcon(static_cast<FileIconClass>(i));
        return made;
    }();
    return icons.at(static_cast<size_t>(kind));
}

const QIcon& PlaceIcon(PlaceIconKind kind)
{
    static const std::array<QIcon, kPlaceSources.size()> icons = [] {
        std::array<QIcon, kPlaceSources.size()> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = ThemeOrOwnIcon(kPlaceSources[i].ThemeName, kPlaceSources[i].OwnFile);
        return made;
    }();
    return icons.at(static_cast<size_t>(kind));
}
