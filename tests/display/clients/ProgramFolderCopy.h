#pragma once

#include <QString>

// Fills folder as a fresh program folder: the built program with its
// shipped files, and the settings files it ships with, so that a run starts
// the program as it is installed and leaves the build's own folder alone.
bool MakeProgramFolder(const QString& folder);
