#pragma once

#include <array>
#include <functional>

#include "components/window/DialogBase.h"
#include "finding/FindOptions.h"

class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

// The find dialog: the user picks a file type or types a pattern list.
// Loading it disarms the search (USEFIND_FLG); OK hands the choice to the
// shared state (FILE_TYPE, FindOptionIndex, FindFileType) and arms it. It
// is a new dialog at each opening; only the option chosen is remembered.
class FindFle1 : public DialogBase
{
    Q_OBJECT

public:
    // releaseFindTool puts the Find tool back up when the dialog unloads.
    explicit FindFle1(std::function<void()> releaseFindTool = {}, QWidget* parent = nullptr);
    ~FindFle1() override;

    // Handlers, also called by code where a change must run them.
    void RDSELECT_Click(int index);
    void OKBtn_Click() override;
    void CancelBtn_Click() override;

    QLabel* Label1;
    QFrame* Frame1;
    std::array<QRadioButton*, kFindOptionCount> RDSELECT{};
    QLineEdit* Text1;

    int SelectedOption = 0;

private:
    void Form_Load();
    void Form_Activate() override;
    void Form_Unload();

    std::function<void()> releaseFindTool_;
    bool unloaded_ = false;
};
