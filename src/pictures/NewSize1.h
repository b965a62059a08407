#pragma once

#include <QSize>

#include "components/window/DialogBase.h"
#include "pictures/SizeDialogModel.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QScrollBar;

// The size dialog: a new width and height in pixels for the picture or
// for the region drawn on it, with "Maintain Aspect Ratio" and
// "Resample". The caller prepares it with InitTheForm, runs it modally and
// reads GetResults. The numbers and their coupling live in SizeDialogModel;
// this window shows the model and passes the user's changes to it.
class NewSize1 : public DialogBase
{
    Q_OBJECT

public:
    // FormType 0: the whole picture, from bitmap; 3: the region, from
    // region (the bars' ranges still come from the bitmap).
    static constexpr int WholePicture = 0;
    static constexpr int SelectedRegion = 3;

    explicit NewSize1(QWidget* parent = nullptr);

    // False, and the dialog is not to be shown, without a picture (or a
    // region in mode 3).
    bool InitTheForm(int FormType, QSize bitmap, QSize region = {});
    // The width and height are those the bars and boxes show at OK.
    void GetResults(bool& fOK, int& nValue1, int& nValue2, bool& fResample) const;

    const SizeDialogModel& Model() const { return model_; }

    // Handlers, also called by code where a change must run them.
    void SCWeight1_Change();
    void TxtWidth1_Change();
    void SCHeight1_Change();
    void TxtHeight1_Change();
    void CHKASPECT_Click();
    void OKBtn_Click() override;

    QGroupBox* WidthFrame;  // Frame2(1)
    QGroupBox* HeightFrame; // Frame2(0)
    QScrollBar* SCWeight1;
    QLineEdit* TxtWidth1;
    QScrollBar* SCHeight1;
    QLineEdit* TxtHeight1;
    QCheckBox* CHKASPECT;
    QCheckBox* CHKRESAMPLE;

private:
    void Form_Activate() override;
    // Every control from the model, without raising their change events.
    void ShowModel();

    SizeDialogModel model_;
    bool SizeAccepted = false;
    int SizeMode = WholePicture;
};
