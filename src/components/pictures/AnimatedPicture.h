#pragma once

#include <QImage>
#include <QList>
#include <QSize>

// The frames of an animation as its reader gives them: in the order they
// are shown (a frame shown at several steps is one shared image), each with
// the time it stays on the screen.
struct DecodedAnimation
{
    int Error = 0;        // 0, or an ImagingError code
    QList<QImage> Frames; // one per step of the animation
    QList<int> DelaysMs;  // how long each step shows, in milliseconds
    int FrameCount = 0;   // frames the file holds (its own count)
    int BitsPerPixel = 0; // depth of the file's pixels
    QSize Size;           // size of the first frame
};

// The longest a frame may ask to be shown: a step of a damaged file never
// stops the animation for ever.
constexpr int kLongestFrameDelayMs = 3'600'000;
