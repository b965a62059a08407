#pragma once

#include <QString>
#include <QUrl>

#include "components/web/DocumentFile.h"

// Which addresses a local document may reach. With scripts off and the
// network closed nothing a page reads can leave the machine, so a page
// reads as a browser would: its pictures, style sheets, fonts and frames
// come from any regular file on this machine that the user can read,
// wherever it lies (manuals draw from "../images/" and "../css/"). Devices,
// FIFOs and sockets are refused, since reading one can block or never end,
// and so is a file past the cap of the document reader. The engine's own
// internal pages pass; the network and every other scheme stay closed.

enum class LocalFileState {
    Readable,
    Missing,
    NotRegular, // a folder, device, FIFO, socket or file of /proc, /sys and the like
    TooLarge,
    Unreadable,
};

// What a page may make of the file at path (links followed). Nothing is
// opened: only its type, size and the user's right to read it are looked at.
LocalFileState CheckLocalFile(const QString& path, qint64 maxBytes = kMaxDocumentBytes);

// The path a file address names on this machine; empty for another scheme
// or a file address naming another machine.
QString LocalPathOf(const QUrl& address);

// The engine's blank page and its own error pages.
bool IsEngineInternalAddress(const QUrl& address);

// Whether a page may read address: an internal page, or a readable local
// file.
bool DocumentRequestAllowed(const QUrl& address);
