/*
 * Pure arithmetic on sizes and zoom values that touches no widget, so a caller can work out a new
 * window size before applying it.
 */
#include "pictures/PictureLayoutRules.h"

#include <algorithm>

QSize SnapWindowSize(QSize windowSize, QSize viewArea, QSize pictureSize, QSize maximum)
{
    // Window 800 x 600, view 700 x 500 and picture 900 x 400 give 1000 x 500.
    const QSize wanted = windowSize + (pictureSize - viewArea);
    return wanted.boundedTo(maximum).expandedTo(QSize(1, 1));
}

int KeypadZoom(int zoomPercent, int key, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::KeypadModifier))
        return zoomPercent;
    if (key == Qt::Key_Plus)
        return std::min(zoomPercent + 5, 32767);
    if (key == Qt::Key_Minus)
        return std::max(zoomPercent - 5, 1);
    return zoomPercent;
}

QSize ZoomedSize(QSize pictureSize, int zoomPercent)
{
    const auto side = [zoomPercent](int value) {
        // Adding 50 rounds to the nearest pixel: 33 at 50 percent gives 1700 / 100 = 17. The
        // 64-bit product keeps large sides from overflowing.
        return std::max(1, static_cast<int>((qint64(value) * zoomPercent + 50) / 100));
    };
    return QSize(side(pictureSize.width()), side(pictureSize.height()));
}
