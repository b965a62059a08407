#pragma once

#include <QString>

// A failure as the user is told of it: a number where behaviour depends on
// it (the classic run-time numbers, and 20000 and up for pictures) and a
// description.
struct AppError
{
    int Number = 0;
    QString Description;

    // "Error: <number> - <description>", the form the settings writers show.
    QString Message() const;
};

namespace ErrorNumber {
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int DiskFull = 61;
constexpr int InputPastEndOfFile = 62;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
} // namespace ErrorNumber

// The error for a failed file operation, from the system's errno value at
// the time of the failure. missingMeans says what ENOENT is: FileNotFound
// when reading, PathNotFound when writing (the folder is missing).
AppError ErrorFromErrno(int errnoValue, int missingMeans = ErrorNumber::FileNotFound);

// The classic description of a run-time number ("Path not found"), or an
// empty text for a number that has none here.
QString ErrorDescription(int number);
