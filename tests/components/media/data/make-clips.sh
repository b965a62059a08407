#!/bin/sh
# Makes the small clips the player tests play (gstreamer1.0-tools,
# gstreamer1.0-plugins-good and -bad). Run in this folder.
set -e
gst-launch-1.0 -q videotestsrc num-buffers=10 \
  ! video/x-raw,width=160,height=120,framerate=10/1 \
  ! jpegenc quality=20 ! avimux ! filesink location=tiny.avi
gst-launch-1.0 -q videotestsrc num-buffers=10 pattern=ball \
  ! video/x-raw,format=I420,width=176,height=144,framerate=25/1 \
  ! mpeg2enc format=0 ! mpegvideoparse ! mpegpsmux ! filesink location=tiny.mpg
# Two seconds of tone in MPEG-1 Layer II, a sound-only file for the video player
# (gstreamer1.0-libav).
gst-launch-1.0 -q audiotestsrc num-buffers=86 samplesperbuffer=1024 freq=440 \
  ! audio/x-raw,rate=44100,channels=1 ! audioconvert \
  ! avenc_mp2 bitrate=64000 ! filesink location=tone.mp2
# A video larger than the Videos page.
gst-launch-1.0 -q videotestsrc num-buffers=2 pattern=solid-color foreground-color=0xff3060a0 \
  ! video/x-raw,width=1280,height=720,framerate=1/1 \
  ! jpegenc quality=5 ! avimux ! filesink location=wide.avi
# The same playing on for a minute, two pictures of half a minute each, for
# what is done while a large video plays.
gst-launch-1.0 -q videotestsrc num-buffers=2 pattern=solid-color foreground-color=0xff3060a0 \
  ! video/x-raw,width=1280,height=720,framerate=1/30 \
  ! jpegenc quality=5 ! avimux ! filesink location=wide-minute.avi
# Two tones of 1.4 s in MP3, a slide show's music (gstreamer1.0-plugins-good).
for hz in 600 900; do
  gst-launch-1.0 -q audiotestsrc num-buffers=60 samplesperbuffer=1024 freq=$hz volume=0.4 \
    ! audio/x-raw,rate=44100,channels=1 ! audioconvert \
    ! lamemp3enc bitrate=64 ! filesink location=tone-$hz.mp3
done
# An MPEG whose stated length, estimated from its rate, falls short of its
# real end (ffmpeg).
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=176x144:rate=25 -frames:v 25 \
  -c:v mpeg1video -q:v 8 short.mpg
