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
// folder and checks it against the plug-ins installed at each start, so
// that no list hides one. Earlier builds had it keep the list in the
// program's folder instead: removes from programFolder what they left
// there, the list (kMediaPluginList) and the framework's unfinished copies
// of it (the list's name followed by ".tmp" and six characters), regular
// files only. While the environment names a list (GST_REGISTRY), that may
// be one of these, and all are left alone.
void RemoveOldMediaPluginList(const QString& programFolder);

// The name earlier builds gave the list in the program's folder.
inline const QString kMediaPluginList = QStringLiteral("gstreamer-registry.bin");
