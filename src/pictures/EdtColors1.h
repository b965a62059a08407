#pragma once

#include "pictures/EditWindowFrame.h"

class QRadioButton;

// The gamma slider's label: the value divided by 100 after one blank, with
// no zero before the point and no trailing zeros (" 1", " 1.5", " .25"),
// whatever the locale.
QString GammaLabelText(int value);

// The colours window "Picture Image Color Editor". Contrast, brightness,
// histogram contrast, hue, saturation and gamma are pending adjustments:
// a change of any of them rebuilds the Current picture from its base and
// applies, in that fixed order, every one that stands off its neutral
// value. The half tone, the buttons and the filters change the Current
// picture directly and are kept in the base, so later rebuilds keep them
// and Undo takes them back. Accept only takes the undo snapshot. The
// sliders are described once, in the slider table of EdtColors1.cpp; a
// slider is reached by its caption (Slider).
class EdtColors1 final : public EditWindowFrame
{
    Q_OBJECT

public:
    EdtColors1(EditWindowHooks hooks, EditOperations& operations, QWidget* parent = nullptr);

    void PreviewColorAdjustments();
    void ResetColorSliders();
    void IntensityBtn_Click();
    void InvertBtn_Click();
    void GrayBtn_Click();
    void ResolutionBtn_Click();
    void PrewittBtn_Click();
    void SorbelBtn_Click();
    void ShiftBtn_Click();

    // Whether the adjustment of the slider with this caption is pending
    // (stands off its neutral value and is applied by each rebuild).
    bool AdjustmentPending(QStringView caption) const;
    ::EdgeFilter EdgeFilterCode = ::EdgeFilter::PrewittVertical;
    bool LoadingForm = true;

    QPushButton* IntensityBtn;
    QPushButton* InvertBtn;
    QPushButton* GrayBtn;
    QPushButton* ResolutionBtn;
    QPushButton* PrewittBtn;
    QPushButton* SorbelBtn;
    QPushButton* ShiftBtn;
    QRadioButton* RDOPTION[2];

protected:
    void ResetSliders() override { ResetColorSliders(); }
    void AcceptAction(int index) override;
    void FirstActivation() override;
    void ApplyOwnColors() override;

private:
    // The change of the slider in row `slider` of the table.
    void ColorSlider_Change(int slider);
    void ShowSliderValue(int slider);
    void DirectChange(const std::function<int(PictureValue&)>& op);
    void RunEdgeFilter(::EdgeFilter vertical, ::EdgeFilter horizontal);

    // The sliders and their adjustments' pending flags, in the table's
    // order.
    QList<QScrollBar*> sliders_;
    QList<bool> pending_;
};
