#pragma once

#include <QList>
#include <QString>

#include "ProgramFolderCopy.h"

// One file of every kind the program shows, written into a folder for the
// runs on a real display.
struct DisplayFile
{
    QString Kind; // what the file stands for, for messages
    QString Path; // the file itself
    int Tab = 0;  // the tab that shows it, numbered from 1
};

// MakeProgramFolder, and the players then load the media back end's module
// from there, as the program does.
bool MakeProgramFolderForPlayback(const QString& folder);

// How many kinds WriteDisplayFiles writes.
inline constexpr int kDisplayFileKinds = 10;

// Writes the files into folder: a photo, a transparent PNG, an animation,
// a video, a sound, a PDF, an HTML page with a picture beside it, a Word
// file, a rich-text file and a plain text file. Empty when one could not be
// written.
QList<DisplayFile> WriteDisplayFiles(const QString& folder);
