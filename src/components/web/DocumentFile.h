#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "shared/AppError.h"

// Reading a document the user handed us, which can be anything: only a
// regular file is read, opened without blocking (a FIFO never stalls the
// program), and at most maxBytes of it.
struct DocumentBytes
{
    QByteArray Bytes;
    std::optional<AppError> Error;
};

constexpr qint64 kMaxDocumentBytes = 256LL * 1024 * 1024;

DocumentBytes ReadDocumentFile(const QString& path, qint64 maxBytes = kMaxDocumentBytes);

// The start of a document, for its first screen: at most maxBytes from
// its beginning, with the same checks and cap as ReadDocumentFile (a file
// that would be refused whole is refused here). Whole tells that the bytes
// are the whole file.
struct DocumentStart
{
    QByteArray Bytes;
    bool Whole = false;
    std::optional<AppError> Error;
};

DocumentStart ReadDocumentStart(const QString& path, qint64 maxBytes);

// Whether path can be shown: a regular file that opens for reading.
std::optional<AppError> CheckDocumentFile(const QString& path);

// The text of a Write document: the text run its header names, as
// Windows-1252 with its line ends; nothing when the bytes are not a Write
// file.
std::optional<QString> WriteFileText(const QByteArray& bytes);

// The readable runs of a binary file (four printable characters or more,
// Windows-1252), one per line: what a document shows when no converter can
// read it, instead of raw bytes.
QString PrintableText(const QByteArray& bytes);
