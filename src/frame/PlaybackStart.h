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
// write there, as it does its settings. The framework checks the list
// against its plug-ins at each start, so an installed, updated or removed
// plug-in still counts. Call before any thread starts.
void KeepMediaPluginList(const QString& programFolder);

// The list's file name in the program's folder.
inline const QString kMediaPluginList = QStringLiteral("gstreamer-registry.bin");
