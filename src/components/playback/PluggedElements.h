#pragma once

#include <gst/gst.h>

// The errors of an element a decoding bin plugs reach the pipeline.
//
// A decoding bin (decodebin) drops the errors of an element it is still
// trying, so that it may try the next one instead, and stops trying it only
// after the element has started, when the element's own thread may already
// run. A reader that fails at once on its first data (libav's AIFF reader
// on a compression it cannot decode, GStreamer's AIFF parser on one it
// refuses) had its error dropped whenever a busy machine ran that thread
// first: the pipeline never heard of it, and the player neither opened the
// file nor failed, but stood "Stopped" for ever.
//
// Such an element is given no data, pulled or pushed, until the bin has
// stopped trying it, which the bin shows by handing the element's state
// back to itself a moment after it lets data flow. For element, as it
// joins a decoding bin.
void HoldDataUntilPlugged(GstElement* element);
