/*
 * Keeps the width and height of the size dialog in step without any window code. Init sets the
 * proportions and starting values; after that each setter updates its own side and, with the
 * aspect box on, works out the other through FollowHeight or FollowWidth. Those two write the
 * fields directly instead of calling a setter, so a change never bounces back to the side being
 * edited. Text that cannot be used is kept as typed but leaves the bar alone, and CanAccept
 * detects that difference.
 */
#include "pictures/SizeDialogModel.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

std::optional<int> SizeDialogModel::BoxNumber(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || std::abs(number) > 1e9)
        return std::nullopt;
    // The default rounding mode rounds halves to the even neighbour.
    std::fesetround(FE_TONEAREST);
    return static_cast<int>(std::nearbyint(number));
}

int SizeDialogModel::Proportional(int value, int numerator, int denominator)
{
    if (denominator <= 0)
        return 0;
    std::fesetround(FE_TONEAREST);
    // Worked out in double, as the product may not fit an int. For a 640 by 480 picture and width
    // 100: 480 * 100 / 640 = 75.
    const double exact = double(numerator) * value / denominator;
    return static_cast<int>(std::min<double>(std::nearbyint(exact), MaxHeight));
}

bool SizeDialogModel::Init(QSize bitmap, QSize start)
{
    if (bitmap.isEmpty() || start.isEmpty())
        return false;
    *this = SizeDialogModel();
    proportion_ = start;
    heightMax_ = std::max(1, Proportional(MaxWidth, bitmap.height(), bitmap.width()));
    // A start past a bar's end starts at the end; the aspect box, switched
    // on below, brings the height in step.
    width_ = std::clamp(start.width(), 1, MaxWidth);
    widthText_ = QString::number(width_);
    height_ = std::clamp(start.height(), 1, heightMax_);
    heightText_ = QString::number(height_);
    SetKeepAspect(true);
    return true;
}

void SizeDialogModel::SetKeepAspect(bool on)
{
    keepAspect_ = on;
    heightMax_ = std::max(1, Proportional(MaxWidth, proportion_.height(), proportion_.width()));
    const int height = Proportional(width_, proportion_.height(), proportion_.width());
    // A very flat picture can round to height 0; the old height is then kept. For a start of 40000
    // by 1, the width becomes 16384 and 1 * 16384 / 40000 rounds to 0, so the height stays 1.
    height_ = std::clamp(height >= 1 ? height : height_, 1, heightMax_);
    heightText_ = QString::number(height_);
}

void SizeDialogModel::FollowHeight()
{
    if (!keepAspect_)
        return;
    const int height = Proportional(width_, proportion_.height(), proportion_.width());
    // A result outside the bar's range is dropped, not clamped, so the height and its text stay as
    // they were.
    if (height >= 1 && height <= heightMax_) {
        height_ = height;
        heightText_ = QString::number(height);
    }
}

void SizeDialogModel::FollowWidth()
{
    if (!keepAspect_)
        return;
    const int width = Proportional(height_, proportion_.width(), proportion_.height());
    if (width >= 1 && width <= MaxWidth) {
        width_ = width;
        widthText_ = QString::number(width);
    }
}

void SizeDialogModel::SetWidthBar(int value)
{
    width_ = std::clamp(value, 1, MaxWidth);
    widthText_ = QString::number(width_);
    FollowHeight();
}

void SizeDialogModel::SetWidthText(const QString& text)
{
    widthText_ = text;
    const std::optional<int> number = BoxNumber(text);
    // The text is already stored, so typing "0" leaves "0" in the box while width_ keeps its last
    // good value.
    if (!number || *number < 1 || *number > MaxWidth)
        return;
    width_ = *number;
    FollowHeight();
}

void SizeDialogModel::SetHeightBar(int value)
{
    height_ = std::clamp(value, 1, heightMax_);
    heightText_ = QString::number(height_);
    FollowWidth();
}

void SizeDialogModel::SetHeightText(const QString& text)
{
    heightText_ = text;
    const std::optional<int> number = BoxNumber(text);
    if (!number || *number < 1 || *number > heightMax_)
        return;
    height_ = *number;
    FollowWidth();
}

bool SizeDialogModel::CanAccept() const
{
    // Compares numbers, not texts: "12.5" is accepted with a bar at 12, while an empty box or "0"
    // is not.
    const std::optional<int> width = BoxNumber(widthText_);
    const std::optional<int> height = BoxNumber(heightText_);
    return width && height && *width == width_ && *height == height_;
}
