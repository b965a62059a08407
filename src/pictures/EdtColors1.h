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
// and Undo takes them back. Accept only takes the undo snapshot.
class EdtColors1 final : public EditWindowFrame
{
    Q_OBJECT

public:
    EdtColors1(EditWindowHooks hooks, EditOperations& operations, QWidget* parent = nullptr);

    void SCContrast_Change();
    void SCBrightness_Change();
    void SCHalfTone_Change();
    void SCHistContrast_Change();
    void SCHue_Change();
    void SCSaturation_Change();
    void SCGamma_Change();
    void PreviewColorAdjustments();
    void ResetColorSliders();
    void IntensityBtn_Click();
    void InvertBtn_Click();
    void GrayBtn_Click();
    void ResolutionBtn_Click();
    void PrewittBtn_Click();
    void SorbelBtn_Click();
    void ShiftBtn_Click();

    bool ContrastPending = false;
    bool BrightnessPending = false;
    bool HistContrastPending = false;
    bool HuePending = false;
    bool SaturationPending = false;
    bool GammaPending = false;
    int EdgeFilterCode = 25;
    bool LoadingForm = true;

    QScrollBar* SCContrast;
    QScrollBar* SCBrightness;
    QScrollBar* SCHalfTone;
    QScrollBar* SCHistContrast;
    QScrollBar* SCHue;
    QScrollBar* SCSaturation;
    QScrollBar* SCGamma;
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
    void PendingChange(bool& pending, int labelIndex, QScrollBar* slider);
    void DirectChange(const std::function<int(PictureValue&)>& op);
    void EdgeFilter(int verticalCode, int horizontalCode);
};
