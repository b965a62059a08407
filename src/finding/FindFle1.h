#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "finding/FindOptions.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The find dialog: the user picks a file type or types a pattern list.
// Loading it disarms the search (USEFIND_FLG); OK hands the choice to the
// shared state (FILE_TYPE, FindOptionIndex, FindFileType) and arms it. It
// is a new dialog at each opening; only the option chosen is remembered.
class FindFle1 : public QDialog
{
    Q_OBJECT

public:
    // releaseFindTool puts the Find tool back up when the dialog unloads.
    explicit FindFle1(std::function<void()> releaseFindTool = {}, QWidget* parent = nullptr);
    ~FindFle1() override;

    // Handlers, also called by code where a change must run them.
    void RDSELECT_Click(int index);
    void OKBtn_Click();
    void CancelBtn_Click();
    void HelpBtn_Click();

    QLabel* Label1;
    QFrame* Frame1;
    std::array<QRadioButton*, kFindOptionCount> RDSELECT{};
    QLineEdit* Text1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    int SelectedOption = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload();

    std::function<void()> releaseFindTool_;
    bool unloaded_ = false;
};
