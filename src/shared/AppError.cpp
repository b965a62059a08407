/*
 * Builds the error values the program reports for failed file operations. ErrorFromErrno reduces
 * the system's many errno values to a few run-time numbers and takes the matching text from
 * ErrorDescription, so number and description agree; Message then joins the two for display.
 */
#include "shared/AppError.h"

#include <cerrno>
#include <cstring>

QString AppError::Message() const
{
    // The number goes in first, so a percent sign in the description is never taken for a place
    // marker.
    return QStringLiteral("Error: %1 - %2").arg(Number).arg(Description);
}

QString ErrorDescription(int number)
{
    switch (number) {
    case ErrorNumber::BadFileNameOrNumber:
        return QStringLiteral("Bad file name or number");
    case ErrorNumber::FileNotFound:
        return QStringLiteral("File not found");
    case ErrorNumber::DiskFull:
        return QStringLiteral("Disk full");
    case ErrorNumber::InputPastEndOfFile:
        return QStringLiteral("Input past end of file");
    case ErrorNumber::PermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrorNumber::PathFileAccessError:
        return QStringLiteral("Path/File access error");
    case ErrorNumber::PathNotFound:
        return QStringLiteral("Path not found");
    default:
        return {};
    }
}

AppError ErrorFromErrno(int errnoValue, int missingMeans)
{
    // This stands for any errno value not listed below: EIO, for example, gives 75, "Path/File
    // access error".
    int number = ErrorNumber::PathFileAccessError;
    switch (errnoValue) {
    case ENOENT:
        number = missingMeans;
        break;
    case ENOTDIR:
        number = ErrorNumber::PathNotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        number = ErrorNumber::PermissionDenied;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        number = ErrorNumber::DiskFull;
        break;
    case ENAMETOOLONG:
        number = ErrorNumber::BadFileNameOrNumber;
        break;
    default:
        break;
    }
    return {number, ErrorDescription(number)};
}
