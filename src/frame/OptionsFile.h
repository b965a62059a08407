#pragma once

#include <QString>

#include "shared/OptionsRecord.h"

// Options.INI: four lines ended by CR LF. Line 1 holds fifteen numbers in
// 14-column zones, line 2 NetworkComputer and line 3 LastFolder whole, line 4
// the twelve on/off options as 1 or 0 in 14-column zones.

// Gives every field its default; LastFolder becomes programFolder.
void SetDefaultOptions(OptionsRecord& options, const QString& programFolder);

// Reads the file at filePath into options and reports failures itself:
// a missing file leaves options as they were; any other failure keeps the
// fields read before it, and the twelve on/off options change only when all
// twelve were read. A value outside its field's range takes its default.
void ReadOptionsFile(OptionsRecord& options, const QString& filePath);

// Replaces the file at filePath with options. On failure shows the error,
// leaves the old file as it was and returns false. NetworkComputer or
// LastFolder holding a line break is refused with a message.
bool SaveOptions(const OptionsRecord& options, const QString& filePath);

// Sets LastFolder, unless folder holds a line break (it could not be stored
// on its line): then shows a message naming it, keeps the previous value
// and returns false.
bool SetLastFolder(OptionsRecord& options, const QString& folder);
