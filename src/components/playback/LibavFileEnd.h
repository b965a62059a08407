#pragma once

#include <gst/gst.h>

// libav's readers (avdemux_*) reach the end of a file they pull.
//
// GStreamer's bridge to libav answers a read at the end of a pulled file
// with no bytes and no error, and libav since version 5 takes that as "none
// yet" rather than as the end: a reader that skips forward past the end
// asks again for ever, its thread spinning, and the player never opens the
// file nor fails. libav's AIFF reader does so with every AIFC whose last
// chunk has an odd size and ends the file without the pad byte that should
// follow it, whether libav could decode its samples or not.
//
// A read that starts at or past the end of the file is answered as failed,
// which the bridge hands libav as an error and libav takes as the end; a
// reader past the end has nothing more to read in either case. Reads within
// the file go on as before.
// For demuxer, one of libav's readers, as it joins a pipeline.
void ShowLibavTheFileEnd(GstElement* demuxer);
