#pragma once

#include <QString>

// The path of one of the program's own files, named the way the program
// always named them ("\BMPS\Check.BMP", "\Options.INI", "Help\Zentiq.Hlp",
// "\FavoriteLists\"). "\" and "/" both separate. Each component is matched
// case-insensitively against what exists, so "\BMPS\Check.BMP" finds
// Bmps/Check.bmp; from the first component that does not exist on, the rest
// is kept as written (a file about to be created). A trailing separator is
// dropped. A name with a ".." component would leave the folder and gives "".
QString ProgramFile(const QString& programFolder, const QString& relativeName);
