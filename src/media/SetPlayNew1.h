#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The new-play-list dialog: asks for the name of a new play list. Modal;
// it leaves its answer in the shared NewPlayListName (the name as typed,
// blanks included; empty unless OK accepted one) and NewPlayListCancelled
// (Cancel was pressed). Every showing starts with an empty answer.
class SetPlayNew1 : public QDialog
{
    Q_OBJECT

public:
    // check: why a name that is not blank cannot be used (it names no file,
    // or a list that exists), or nothing; OK answers such a name with the
    // message and stays open.
    explicit SetPlayNew1(std::function<std::optional<QString>(const QString&)> check = {},
                         QWidget* parent = nullptr);

    void OKBtn_Click();
    void CancelBtn_Click();

    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Activate();

    std::function<std::optional<QString>(const QString&)> check_;
};
