#pragma once

#include <QSize>
#include <QString>
#include <optional>

// What the size dialog holds: a width and a height, each a bar value with
// the text of its box, the ranges of the bars, "Maintain Aspect Ratio" and
// "Resample". Every change keeps each bar and its box equal; with the aspect
// box on, a change of one side moves the other side, never back again, so
// the side being edited keeps what the user typed.
class SizeDialogModel
{
public:
    static constexpr int MaxWidth = 16384;
    static constexpr int MaxHeight = 32767;

    // A number as the boxes take it: blanks around it allowed, rounded to
    // the nearest whole number with halves to the even one (12.5 counts as
    // 12, 13.5 as 14). Nothing for an empty text or one that is no number.
    static std::optional<int> BoxNumber(const QString& text);

    // bitmap: the picture's size; start: the size the bars start from (the
    // bitmap's or the region's), which also gives the proportions. Returns
    // false, changing nothing, without a picture or start size.
    bool Init(QSize bitmap, QSize start);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const QString& WidthText() const { return widthText_; }
    const QString& HeightText() const { return heightText_; }
    int HeightMaximum() const { return heightMax_; }
    bool KeepAspect() const { return keepAspect_; }
    bool Resample() const { return resample_; }

    // The width bar moved (value taken into its range) or the width box
    // edited; the same for the height.
    void SetWidthBar(int value);
    void SetWidthText(const QString& text);
    void SetHeightBar(int value);
    void SetHeightText(const QString& text);
    // Switching the aspect box either way sets the height from the width.
    void SetKeepAspect(bool on);
    void SetResample(bool on) { resample_ = on; }

    // Whether OK may close the dialog: both boxes hold a number in their
    // bar's range (and so equal to the bar).
    bool CanAccept() const;

private:
    // round(numerator * value / denominator) limited to MaxHeight.
    static int Proportional(int value, int numerator, int denominator);
    void FollowHeight();
    void FollowWidth();

    QSize proportion_;
    int width_ = 1;
    int height_ = 1;
    int heightMax_ = MaxHeight;
    QString widthText_ = QStringLiteral("1");
    QString heightText_ = QStringLiteral("1");
    bool keepAspect_ = false;
    bool resample_ = false;
};
