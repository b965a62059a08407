#pragma once

#include <QByteArray>

#include "components/pictures/AnimatedPicture.h"

// The FLIC animation formats (FLI of 320 x 200 and FLC of any size), 256
// colours a frame: a header, then one chunk per frame holding a palette
// change and the pixels, either whole (copied, run-length coded or black)
// or as the lines that changed since the frame before. Every size, count
// and offset is checked against the data before it is used; a frame that
// reaches outside the file or the picture makes the whole file an error.

// Whether the leading bytes are a FLIC header (at least 16 bytes).
bool LooksLikeFlic(const QByteArray& leading);

// The bytes decoding allocates, from the header alone (every frame, or the
// first); 0 when the header is no FLIC header.
qint64 FlicDecodeEstimate(const QByteArray& bytes, bool allFrames);

// Decodes every frame (at most DecodeLimits::MaxPages) or only the first.
// The frames are 8-bit pictures with the palette in force when they show.
DecodedAnimation ReadFlic(const QByteArray& bytes, bool allFrames);
