#pragma once

#include <QColor>

#include "pictures/EditWindowFrame.h"

class QLineEdit;
class QListWidget;

// The effects window "Picture Image Editor": posterize, mosaic, median,
// sharpen, noise and emboss as live previews that pile up on the Current
// picture, free rotation following its slider by small steps, rotation by
// 90, 180 or 270 degrees, flip and reverse. Accept applies a slider's
// effect once more and makes the result the undo point; Accept of the
// rotation turns the undo point once by the whole angle instead. The effect
// sliders are described once, in the effect table of EdtImage1.cpp; a
// slider is reached by its caption (Slider).
class EdtImage1 final : public EditWindowFrame
{
    Q_OBJECT

public:
    EdtImage1(EditWindowHooks hooks, EditOperations& operations, QWidget* parent = nullptr);

    void SCRotateFree_Change();
    void List1_Click();
    void RotateAngle_Click(int Index);
    void FlipBtn_Click();
    void ReverseBtn_Click();
    void RColorBtn_Click();
    void ResetEffectSliders();
    void ResetFreeRotate();

    ::EmbossDirection EmbossDirection = ::EmbossDirection::North;
    ::NoiseChannel NoiseChannel = ::NoiseChannel::All;
    QColor RotateBackColor = Qt::white;
    int LastRotateValue = 0;
    int RotateAngleTotal = 0;
    bool EditorFirstActivation = true;

    QScrollBar* SCRotateFree;
    QListWidget* List1;
    QLineEdit* Text1;
    QPushButton* RotateAngle[3];
    QPushButton* FlipBtn;
    QPushButton* ReverseBtn;
    QPushButton* RColorBtn;

protected:
    void ResetSliders() override { ResetEffectSliders(); }
    void AcceptAction(int index) override;
    void FirstActivation() override;
    void ApplyOwnColors() override;
    QList<QWidget*> ColorLists() const override;

private:
    // The change of the effect slider in row `effect` of the table.
    void EffectSlider_Change(int effect);
    void AcceptFreeRotation();
    void ShowRotateBackColor();

    // The effect sliders, in the table's order.
    QList<QScrollBar*> effectSliders_;
};
