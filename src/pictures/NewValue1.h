#pragma once

#include "components/window/DialogBase.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

// The value dialog: one whole number within a range, chosen with a scroll
// bar or typed in a box, the two kept in step. The caller prepares it with
// InitTheForm, runs it modally and reads UserResult and GetAmount.
class NewValue1 : public DialogBase
{
    Q_OBJECT

public:
    explicit NewValue1(QWidget* parent = nullptr);

    // A start value outside the range is taken as the nearest end of it.
    void InitTheForm(const QString& Title, const QString& UnitType, int UnitMax, int UnitMin,
                     int UnitInit, int LargeStep, int SmallStep, bool ResizeHorz);
    bool UserResult() const { return ResultConfirmed; }
    int GetAmount() const { return ResultAmount; }
    bool GetResizeHorz() const;

    // Handlers, also called by code where a change must run them.
    void NewValueBar_Change();
    void NewValueBox_Change();
    void OKBtn_Click() override;

    QLabel* NewValueTitle;
    QScrollBar* NewValueBar;
    QLineEdit* NewValueBox;
    QCheckBox* CHKRESIZE;
    QFrame* Frame1;

private:
    void Form_Activate() override;
    // The box's text as a whole number within the bar's range.
    bool ShownValue(int& value) const;

    bool ResultConfirmed = false;
    int ResultAmount = 0;
    // Set while one control is being brought into step with the other, so
    // the change it causes does not come back. Always restored.
    bool syncing_ = false;
};
