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
# One clip of each sound and video type the players take, about a second
# long, in types/ (ffmpeg; the MIDI files are written byte by byte). Each
# holds what its extension names: Sun audio in SND (linear) and AU (mu-law),
# AIFF-C with little-endian samples, MIDI wrapped in RIFF for RMI, MPEG-1
# system streams for MPG, MPEG and MPE and its bare video stream for M1V,
# QuickTime for MOV and QT, ASF with Windows Media codecs for ASF, WMV and
# WMA.
mkdir -p types
ff() { ffmpeg -loglevel error -y "$@"; }
tone="-f lavfi -i sine=frequency=660:sample_rate=8000:duration=1"
tone44="-f lavfi -i sine=frequency=660:sample_rate=44100:duration=1"
bars="-f lavfi -i smptebars=size=176x144:rate=10:duration=1"
bars25="-f lavfi -i smptebars=size=176x144:rate=25:duration=1"
ff $tone -c:a pcm_s16le types/clip.wav
ff $tone -c:a pcm_s16be -f au types/clip.snd
ff $tone -c:a pcm_mulaw -f au types/clip.au
ff $tone -c:a pcm_s8 -f aiff types/clip.aif
ff $tone -c:a pcm_s16le -f aiff types/clip.aifc
ff $tone -c:a pcm_s16be -f aiff types/clip.aiff
# A4 for two beats at the default 120 a minute: one second.
midi='MThd\000\000\000\006\000\000\000\001\000\140MTrk\000\000\000\015'
midi="$midi"'\000\220\105\144\201\100\200\105\100\000\377\057\000'
printf "$midi" >types/clip.mid
printf 'RIFF\060\000\000\000RMIDdata\043\000\000\000'"$midi"'\000' >types/clip.rmi
ff $tone44 -c:a libmp3lame -b:a 64k types/clip.mp3
ff $bars $tone -c:v msmpeg4v2 -q:v 20 -c:a pcm_u8 -f avi types/clip.avi
ff $bars25 $tone44 -c:v mpeg1video -q:v 20 -c:a mp2 -b:a 64k -f mpeg types/clip.mpg
cp types/clip.mpg types/clip.mpeg
cp types/clip.mpg types/clip.mpe
ff $bars25 -c:v mpeg1video -q:v 20 -f mpeg1video types/clip.m1v
ff $bars $tone -c:v svq1 -c:a pcm_s16be -f mov types/clip.mov
ff $bars $tone44 -c:v mjpeg -q:v 31 -c:a adpcm_ima_qt -f mov types/clip.qt
ff $bars $tone44 -c:v wmv1 -q:v 20 -c:a wmav1 -b:a 32k -f asf types/clip.asf
ff $bars $tone44 -c:v wmv2 -q:v 20 -c:a wmav2 -b:a 32k -f asf types/clip.wmv
ff $tone44 -c:a wmav2 -b:a 32k -f asf types/clip.wma
ff $tone44 -c:a mp2 -b:a 64k -f mp2 types/clip.mp2
# AIFC in each sample coding the AIFF and AIFC players meet, half a second
# each, in aifc/ (ffmpeg): compressed as mu-law, A-law and IMA ADPCM,
# unsigned bytes, floating point of 32 and 64 bits, big-endian integers of
# 24 and 32 bits under QuickTime's codes ("in24", "in32"); and AIFF of 24-
# and 32-bit samples, which only GStreamer's AIFF parser reads.
mkdir -p aifc
tone="-f lavfi -i sine=frequency=660:sample_rate=8000:duration=0.5"
ff $tone -c:a pcm_mulaw -f aiff aifc/mulaw.aifc
ff $tone -c:a pcm_alaw -f aiff aifc/alaw.aifc
ff $tone -c:a adpcm_ima_qt -f aiff aifc/ima4.aifc
ff $tone -c:a pcm_u8 -f aiff aifc/u8.aifc
ff $tone -c:a pcm_f32be -f aiff aifc/float32.aifc
ff $tone -c:a pcm_f64be -f aiff aifc/float64.aifc
ff $tone -c:a pcm_s24be -tag:a in24 -f aiff aifc/in24.aifc
ff $tone -c:a pcm_s32be -tag:a in32 -f aiff aifc/in32.aifc
ff $tone -c:a pcm_s24be -f aiff aifc/s24.aiff
ff $tone -c:a pcm_s32be -f aiff aifc/s32.aiff
