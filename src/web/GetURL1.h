#pragma once

#include <functional>

#include "components/window/DialogBase.h"
#include "web/PictureAddressList.h"

class QLineEdit;
class QListWidget;
class QFrame;

// "Select Multimedia from the Internet": an address typed or picked from
// the addresses used before is opened (a picture downloads into the
// Pictures tab, a sound or video goes to its player); the address is taken
// without blanks around it, and blanks alone open nothing. The list is read
// from PictList.INI when the window is made and written back when it closes,
// by Exit, Esc, Open or its close box.
class GetURL1 : public DialogBase
{
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<void(const QString& path)> DisplayFile;
        // How many address loads the picture view has started.
        std::function<int()> AddressLoadCount;
    };

    explicit GetURL1(Hooks hooks, QWidget* parent = nullptr);
    ~GetURL1() override;

    // Handlers, also called by code where a change must run them.
    void List1_Click();
    void OpenBtn_Click();
    void UpBtn_Click();
    void DownBtn_Click();
    void DeleteBtn_Click();
    void ExitBtn_Click();

    // Esc: closes the window as Exit does.
    void reject() override;

    // A failed download's address leaves the list; the window then closes.
    void RemoveAddressAndClose(const QString& address);

    const PictureAddressList& List() const { return list_; }

    QFrame* Frame1;
    QLineEdit* Text1;
    QListWidget* List1;
    QPushButton* OpenBtn;
    QPushButton* UpBtn;
    QPushButton* DownBtn;
    QPushButton* DeleteBtn;
    QPushButton* ExitBtn;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter acts only in the address box.
    bool EnterPressed() override { return true; }

private:
    void ShowList();
    // The colour scheme, taken again on every activation.
    void Form_Activate() override;
    void Unload();

    Hooks hooks_;
    PictureAddressList list_;
    QString path_;
    bool unloaded_ = false;
};

// Takes a failed address out of the saved list: through the window when it
// is open (which then closes), else through the file.
void RemoveFailedPictureAddress(const QString& address, GetURL1* openWindow);
