#pragma once

#include <QString>
#include <functional>

// Where the program keeps its own files: the folder of the program file
// when the program may write there, else the per-user data folder, into which
// the shipped read-only files are copied. The folder is also remembered
// between runs in the per-user settings.

struct ProgramFolderResult
{
    QString ProgramFolder;
    // The remembered folder as the settings hold it after the search: the
    // program folder after a run without a file, the earlier value otherwise
    // (also when storing failed).
    QString RememberedFolder;
};

using FolderWritableCheck = std::function<bool(const QString& folder)>;

// True when a file can really be created in folder. Permission bits do not
// tell: root ignores them, while a read-only mount or an immutable folder
// stops root too.
bool IsFolderWritable(const QString& folder);

// Copies Bmps/, Help/ and TIPHELP.TXT (found case-insensitively) from
// fromFolder into toFolder, file by file, where toFolder lacks them; files
// already there are left as they are. False when a copy failed.
bool CopyShippedFiles(const QString& fromFolder, const QString& toFolder);

// The search with its folders passed in. dataFolder is created when it is
// used. With a command-line file nothing is stored.
ProgramFolderResult FindProgramFolder(const QString& applicationFolder, const QString& dataFolder,
                                      bool hasCommandLineFile,
                                      const FolderWritableCheck& isWritable = IsFolderWritable);

// The search for the running program: the folder of the program file and
// the per-user data folder of the application (its names set by main).
ProgramFolderResult FindProgramFolder(bool hasCommandLineFile);

// The settings key of the remembered folder.
inline const QString kRememberedFolderKey = QStringLiteral("ProgramFolder");
