#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The value dialog: one whole number within a range, chosen with a scroll
// bar or typed in a box, the two kept in step. The caller prepares it with
// InitTheForm, runs it modally and reads UserResult and GetAmount.
class NewValue1 : public QDialog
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
    void OKBtn_Click();
    void CancelBtn_Click();

    QLabel* NewValueTitle;
    QScrollBar* NewValueBar;
    QLineEdit* NewValueBox;
    QCheckBox* CHKRESIZE;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QFrame* Frame1;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Activate();
    // The box's text as a whole number within the bar's range.
    bool ShownValue(int& value) const;

    bool ResultConfirmed = false;
    int ResultAmount = 0;
    // Set while one control is being brought into step with the other, so
    // the change it causes does not come back. Always restored.
    bool syncing_ = false;
};
