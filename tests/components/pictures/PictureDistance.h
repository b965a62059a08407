#pragma once

#include <QImage>

// Peak signal-to-noise ratio of two pictures of one size, over their red,
// green and blue (alpha is not compared): 99 where they are equal.
double Psnr(const QImage& a, const QImage& b);
