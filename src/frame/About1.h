#pragma once

#include "shared/HelpPage.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "components/window/DialogBase.h"

class QColor;
class QFrame;
class QLabel;

// What the About box reaches in the main window and the system.
struct AboutHooks
{
    // Sends the Internet tab's browser to an address.
    std::function<void(const QString& address)> NavigateInternet;
    // Starts a program with an argument list, detached, never through a
    // shell; false when it did not start. QProcess::startDetached by
    // default.
    std::function<bool(const QString& program, const QStringList& arguments)> StartProgram;
};

// The system-information program to start: the one the settings name
// (SystemInformation/Program and SystemInformation/Arguments), else the
// first of the usual ones found on PATH. Nothing when the settings name a
// program that is not there, or none is found.
struct ProgramCommand
{
    QString Program;
    QStringList Arguments;
};
std::optional<ProgramCommand> FindSystemInfoProgram();

// The program's web site from the settings (About/WebSiteAddress,
// About/WebSiteName); an address that is not http or https gives the
// default.
QString WebSiteAddress();
QString WebSiteName();

// "About the Lumivex": the program's name and version, its web site as a
// link that opens on the Internet tab, and a button that starts a
// system-information program. Modeless, one instance.
class About1 : public DialogWindowBase
{
    Q_OBJECT

public:
    explicit About1(AboutHooks hooks, QWidget* parent = nullptr);
    ~About1() override;

    void Form_Activate() override;
    void SysBtn_Click();
    // Only the address line (index 2) does something.
    void Label1_Click(int index);
    void StartSysInfo();

    QLabel* picIcon = nullptr;
    QFrame* Frame1 = nullptr;
    std::array<QLabel*, 5> Label1{};
    QPushButton* SysBtn = nullptr;

    static constexpr int HelpContext = HelpAbout;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Unload();
    void ShowLink(const QColor& color);

    AboutHooks hooks_;
};

// True while the About box exists.
bool AboutWindowOpen();
// Shows the About box, or brings it to the front when it is open.
About1* ShowAboutBox(AboutHooks hooks, QWidget* parent = nullptr);
// Closes the About box when it is open (shutdown).
void CloseAboutBox();
