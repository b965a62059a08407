#pragma once

#include <QIcon>
#include <QString>

// The kinds of entry the file list tells apart by their icon.
enum class FileIconClass { Folder, Picture, Sound, Video, Document, CdTrack, Other };

// The kind of an entry: a folder, or a file by the class of its extension.
FileIconClass FileIconClassOf(const QString& fileName, bool isFolder);

// The icon of a kind: the desktop icon theme's where the theme has one,
// else the program's own. Each is made once and shared, so a list of
// thousands of entries asks for seven icons in all.
const QIcon& FileClassIcon(FileIconClass kind);

// The name the icon theme knows a kind by.
QString FileClassThemeName(FileIconClass kind);

// Looks the icon of a kind up afresh, in the icon theme in use now.
QIcon MakeFileClassIcon(FileIconClass kind);

// The places the folder tree shows besides folders.
enum class PlaceIconKind { Home, Computer, Drive, CdDrive, Network };

// The icon of a place, made once and shared as FileClassIcon's are.
const QIcon& PlaceIcon(PlaceIconKind kind);

// The desktop icon theme's icon of that name where the theme has one, else
// the program's own picture at ownFile (one of its ":/fileicons/" files).
QIcon ThemeOrOwnIcon(const char* themeName, const char* ownFile);
