#pragma once

#include <QString>
#include <QUrl>

// Which addresses a local document may reach. A document shown from disk
// may load what lies in its own folder and below it (its pictures, style
// sheets, sub-pages) and the engine's own internal pages; the network,
// every other file and every other scheme stay closed. Links in the file
// resolve through symbolic links first, so a link in the folder cannot
// lead out of it.
bool DocumentRequestAllowed(const QUrl& address, const QString& documentFolder);
