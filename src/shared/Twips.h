#pragma once

#include <QtGlobal>

// Stored window positions and sizes are in twips: 1440 to the logical inch,
// so 15 to the pixel at 96 dots per inch.
constexpr int kTwipsPerInch = 1440;

inline int TwipsToPixels(int twips, qreal dotsPerInch)
{
    return qRound(twips * dotsPerInch / kTwipsPerInch);
}

inline int PixelsToTwips(int pixels, qreal dotsPerInch)
{
    return qRound(pixels * kTwipsPerInch / dotsPerInch);
}
