#pragma once

#include <QByteArray>
#include <optional>

// Picture files that only wrap a picture of a format we read: an animated
// cursor (RIFF "ACON") holds icon files, one per frame, and a clipboard file
// holds a device-independent bitmap or a metafile among its formats. The unwrapped bytes
// are decoded like any other file, so the same allow-list and limits apply.
// Every offset and length is checked against the file; a damaged container
// gives nothing.

// The first frame of an animated cursor, as an icon or cursor file.
std::optional<QByteArray> FirstFrameOfAnimatedCursor(const QByteArray& bytes);

// The bitmap of a clipboard file, as a BMP file.
std::optional<QByteArray> BitmapOfClipboardFile(const QByteArray& bytes);

// The metafile of a clipboard file (its metafile picture, without the
// mapping mode and extents before it), for a file that holds no bitmap.
std::optional<QByteArray> MetafileOfClipboardFile(const QByteArray& bytes);

// Whether a file starting with these bytes may be such a container (the
// rest of the file decides).
bool MayBePictureContainer(const QByteArray& leading);

// Either of the above, whichever the bytes are.
std::optional<QByteArray> UnwrapPictureContainer(const QByteArray& bytes);
