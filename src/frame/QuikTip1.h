#pragma once

#include <QStringList>

#include "components/window/DialogBase.h"

class QCheckBox;
class QFrame;
class QLabel;

// "Quick Tip of the Day": one tip at a time, drawn at random from
// TIPHELP.TXT in the program folder. A modeless window with one instance;
// QuickTipsOpen is on while it exists. Only OK stores its check box into
// ShowTipsAtStartup.
class QuikTip1 : public DialogWindowBase
{
    Q_OBJECT

public:
    explicit QuikTip1(QWidget* parent = nullptr);
    ~QuikTip1() override;

    // Reads the tips file at sFile and shows a random tip; false, after a
    // message, when there is no such file.
    bool LoadTips(const QString& sFile);
    void ShowRandomTip();
    void ShowCurrentTip();

    void Form_Activate() override;
    void NextTipBtn_Click();
    void OKBtn_Click() override;

    QStringList TipTexts; // one per line of the file, in order
    int TipIndex = 0;     // 1-based number of the tip shown, 0 for none

    QFrame* Frame1 = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTipText = nullptr;
    QPushButton* NextTipBtn = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
};

// Shows the quick tips window, or brings it to the front when it is open.
QuikTip1* ShowQuickTips(QWidget* parent = nullptr);
// Closes the quick tips window when it is open (shutdown).
void CloseQuickTips();
