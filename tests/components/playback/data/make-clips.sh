#!/bin/sh
# Makes the clip the back end's tests play (ffmpeg). Run in this folder.
set -e
# Three seconds at 25 pictures a second, black but for a white picture and a
# 50 ms beep at every whole second, H.264 and AAC in a MOV.
ffmpeg -loglevel error -y \
  -f lavfi -i "color=black:s=160x120:r=25,drawbox=c=white:t=fill:enable='lt(mod(t\,1)\,0.04)'" \
  -f lavfi -i "aevalsrc='if(lt(mod(t\,1)\,0.05)\,0.8*sin(2*PI*1000*t)\,0)':s=44100" \
  -t 3 -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest beeps.mov
# The same in MPEG-1 with MPEG-1 Layer II sound.
ffmpeg -loglevel error -y -i beeps.mov -c:v mpeg1video -q:v 4 -c:a mp2 -f mpeg beeps.mpg
# The same pictures without sound.
ffmpeg -loglevel error -y -i beeps.mov -an -c:v copy silent.mov
