#pragma once

#include <QImage>
#include <QVideoFrame>

// A decoded video picture as an image the window can draw at once, made on
// the thread that receives the pictures. The interface thread then only
// copies pixels; Qt's own drawing of a frame converts it there, through the
// graphics driver.

// The frame as a 32-bit RGB image, turned and mirrored as the frame says.
// Reads the memory formats decoders give (planar and packed YUV 4:2:0 and
// 4:2:2, grey, and the RGB layouts); a null image for any other format or a
// frame whose memory is shorter than its size needs. The picture is made
// in into where into has its size and nobody else holds it: a new image's
// memory costs its first writing dearly, more than the conversion itself. A
// large picture is converted in bands side by side on the shared pool.
QImage PictureOfFrame(QVideoFrame frame, QImage into = {});

// The size of the picture PictureOfFrame makes of frame: its own, turned.
QSize ShownSize(const QVideoFrame& frame);
