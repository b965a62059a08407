#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "pictures/PictureProperties.h"

class QFrame;
class QLabel;
class QPushButton;

// The properties window of the current file: nine rows read once, when it
// opens. Modeless, one at a time; the caller keeps it and brings it to the
// front while it is open.
class ProPert1 : public QDialog
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<void()> ShowHelp;
    };

    // Reads CurrentFile at CurrentPageNumber.
    explicit ProPert1(Hooks hooks, QWidget* parent = nullptr);

    const QString& FilePath() const { return path_; }

    void OKBtn_Click();
    void CancelBtn_Click();
    void HelpBtn_Click();

    QFrame* Frame1;
    QLabel* Label1_0;                              // the full path
    std::array<QLabel*, kPropertyRows> Captions{}; // Label1(1) to Label1(9)
    std::array<QLabel*, kPropertyRows> Label2{};   // the values
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();

    Hooks hooks_;
    QString path_;
};
