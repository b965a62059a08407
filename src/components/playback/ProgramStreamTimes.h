#pragma once

#include <gst/gst.h>

// Seeks in MPEG program streams (MPG, MPEG, MPE) to the time asked for.
//
// GStreamer's program-stream demuxer gives a file's times as its time
// stamps, which begin after the muxer's preload (half a second in ordinary
// files), and takes a seek's position so; its length is counted from the
// first. A seek to 5.5 s of the file went on from 4.96 s: the picture asked
// for showed, then picture and sound stood while the half second before it
// passed unseen; a play from the start waited half a second, and positions
// ran that much ahead.
//
// The times the demuxer sends are counted from the file's first time stamp,
// and each seek that reaches it has that time stamp added.
// For demuxer, a program-stream demuxer, as it joins a pipeline.
void KeepProgramStreamTimes(GstElement* demuxer);
