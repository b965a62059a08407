#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// When the program prepares its media back end (PreparePlayback: the module
// and the media framework loaded on a thread of their own), so that the
// first file played starts at once.

// Whether the command line (the program's arguments after its own name)
// names a sound, video or CD track, by the rule the window routes it by: its
// player needs the back end first thing.
bool CommandLineNamesMedia(const QStringList& arguments);

// Once window is first on screen, from the event loop, prepares the back
// end and then loads the players' usual formats (PreparePlaybackAndFormats),
// so that the first file the user plays starts at once and preparing takes
// nothing from drawing the window.
void PreparePlaybackOnceShown(QWidget* window);

// The media framework keeps the list of its plug-ins in the user's cache
// folder and builds it when it is missing there: a second or more, on the
// first file a new user plays. Unless the environment names a list of its
// own, the framework keeps it in programFolder instead when the program may
// write there, as it does its settings. While the list is current
// (PluginListIsCurrent) the framework takes it as it stands; else it checks
// the list against its plug-ins and writes it anew. Call before any thread
// starts.
void KeepMediaPluginList(const QString& programFolder);

// Whether the list of plug-ins at path is newer than each of the folders
// the plug-ins are installed in: installing, updating or removing one
// changes its folder. The framework's own check at each start would also
// load again the plug-ins whose entries depend on the user's home (sound
// effects and visualisations the players do not use), which a new home
// makes it do, at a quarter of a second's cost.
bool PluginListIsCurrent(const QString& path, const QStringList& pluginFolders);

// The list's file name in the program's folder.
inline const QString kMediaPluginList = QStringLiteral("gstreamer-registry.bin");
