#pragma once

#include <array>

#include "components/window/DialogBase.h"
#include "pictures/PictureProperties.h"

class QFrame;
class QLabel;

// The properties window of the current file: nine rows read once, when it
// opens. Modeless, one at a time; the caller keeps it and brings it to the
// front while it is open.
class ProPert1 : public DialogBase
{
    Q_OBJECT

public:
    // Reads CurrentFile at CurrentPageNumber.
    explicit ProPert1(QWidget* parent = nullptr);

    const QString& FilePath() const { return path_; }

    void OKBtn_Click() override;
    void CancelBtn_Click() override;

    QFrame* Frame1;
    QLabel* Label1_0;                              // the full path
    std::array<QLabel*, kPropertyRows> Captions{}; // Label1(1) to Label1(9)
    std::array<QLabel*, kPropertyRows> Label2{};   // the values

private:
    void Form_Load();
    void Form_Activate() override;

    QString path_;
};
