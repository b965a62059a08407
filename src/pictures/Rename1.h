#pragma once

#include <functional>

#include "components/window/DialogBase.h"

class QFrame;
class QLabel;
class QLineEdit;

// The rename window: gives the current file a new name in its own folder,
// keeping its extension. Modal; it closes itself after a rename or a name
// already taken, and stays open after any other failure.
class Rename1 : public DialogBase
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<void()> RefreshFileList; // the Find tab's file list
        // The file was renamed: what names it follows to its new path.
        std::function<void(const QString& from, const QString& to)> Renamed;
    };

    // The file to rename is CurrentFile at the time of the call.
    explicit Rename1(Hooks hooks, QWidget* parent = nullptr);

    void OKBtn_Click() override;

    QFrame* Frame1;
    QLabel* Label1_0;
    QLabel* Label1_1;
    QLabel* Label1_2;   // the full path of the file
    QLineEdit* Text1_0; // its name, read-only
    QLineEdit* Text1_1; // the new name

private:
    void Form_Activate() override;

    Hooks hooks_;
    QString oldPath_;
    bool firstActivation_ = true;
};
