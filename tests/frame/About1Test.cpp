/*
 * Tests the About box with its effects on the outside replaced by recorders: navigation, tab
 * changes and program starts are appended to one list of calls, so their order can be checked too.
 * Settings and the PATH are real but emptied or redirected for each test, and restored or cleared
 * afterwards. The box is either made directly or through ShowAboutBox, which keeps a single
 * instance.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fakes/FakeMainWindow.h"
#include "fakes/ScriptedMessages.h"
#include "frame/About1.h"
#include "frame/MainTabs.h"
#include "shared/ColorValues.h"
#include "shared/SharedState.h"

namespace {

const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

class About1Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bin_.isValid());
        QSettings().clear();
        savedPath_ = qgetenv("PATH");
        // With PATH reduced to a temporary folder, only programs made by MakeProgram can be found,
        // whatever the machine has installed.
        qputenv("PATH", QFile::encodeName(bin_.path()));
        hooks_.NavigateInternet = [this](const QString& address) {
            calls_.append(QStringLiteral("navigate ") + address);
        };
        window_.OnSelectTab = [this](int tab) { calls_.append(QStringLiteral("tab %1").arg(tab)); };
        hooks_.StartProgram = [this](const QString& program, const QStringList& arguments) {
            calls_.append(QStringLiteral("start ") + (QStringList{program} + arguments).join(u' '));
            // The recorder reports success or failure as the test has set it, without starting
            // anything.
            return startSucceeds_;
        };
    }
    // The environment belongs to the whole process, so a changed PATH would carry over into later
    // tests. The shared box is closed for the same reason.
    void TearDown() override
    {
        qputenv("PATH", savedPath_);
        QSettings().clear();
        CloseAboutBox();
    }

    QString MakeProgram(const QString& name)
    {
        const QString path = bin_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/true\n");
        file.close();
        // The execute permission is what lets a search of the PATH accept the file. Its content
        // hardly matters, since it is never run.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir bin_;
    QByteArray savedPath_;
    FakeMainWindow window_;
    AboutHooks hooks_;
    QStringList calls_;
    bool startSucceeds_ = true;
    ScriptedMessages messages_;
};

} // namespace

TEST_F(About1Test, TheAddressLineOpensTheSiteOnTheInternetTab)
{
    QSettings().setValue("About/WebSiteAddress", "https://pictures.example.net/lumivex");
    QSettings().setValue("About/WebSiteName", "Lumivex on the Web");
    QPointer<About1> about = ShowAboutBox(hooks_);
    // Only label 2 is the address line; a click on any other must do nothing.
    for (const int index : {0, 1, 3, 4})
        about->Label1_Click(index);
    EXPECT_TRUE(calls_.isEmpty());

    about->Label1_Click(2);
    // Navigation comes before the change of tab.
    EXPECT_EQ(calls_, (QStringList{"navigate https://pictures.example.net/lumivex",
                                   QStringLiteral("tab %1").arg(InternetTab)}));
    EXPECT_EQ(State().CurrentURL, "https://pictures.example.net/lumivex");
    EXPECT_EQ(State().CurrentURLTitle, "Lumivex on the Web");
    EXPECT_FALSE(about.isNull()); // stays open
    EXPECT_TRUE(AboutWindowOpen());
}

TEST_F(About1Test, OnlyWebAddressesAreTakenFromTheSettings)
{
    // Read while the settings are still empty, so this is the built-in address.
    const QString fallback = WebSiteAddress();
    EXPECT_TRUE(fallback.startsWith("https://"));
    // Only http and https pass. Other schemes and plain text fall back to the built-in address
    // instead of being opened.
    for (const char* setting : {"file:///etc/passwd", "javascript:alert(1)", "not an address",
                                "ftp://files.example.net/"}) {
        QSettings().setValue("About/WebSiteAddress", setting);
        EXPECT_EQ(WebSiteAddress(), fallback) << setting;
    }
    QSettings().setValue("About/WebSiteAddress", "http://www.example.com/");
    EXPECT_EQ(WebSiteAddress(), "http://www.example.com/");
}

TEST_F(About1Test, StartsTheFirstUsualProgramFoundOnThePath)
{
    // Made first but not chosen: the order of preference is the box's own, not that of creation.
    MakeProgram("kinfocenter");
    const QString hardinfo = MakeProgram("hardinfo");
    About1 about(hooks_);
    about.SysBtn_Click();
    EXPECT_EQ(calls_, QStringList{"start " + hardinfo});
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(About1Test, TheSettingsChooseTheProgramAndItsArguments)
{
    MakeProgram("hardinfo");
    const QString mine = MakeProgram("my info tool");
    // The whole value is one program name, spaces included; it is not split into a command and
    // arguments.
    QSettings().setValue("SystemInformation/Program", "my info tool");
    QSettings().setValue("SystemInformation/Arguments", QStringList{"--all", "; rm -rf ~"});
    About1 about(hooks_);
    about.StartSysInfo();
    // One program and its arguments as given: nothing is read by a shell.
    EXPECT_EQ(calls_, QStringList{"start " + mine + " --all ; rm -rf ~"});
}

TEST_F(About1Test, NoProgramOrAFailedStartGivesTheMessage)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Arrange;
    };
    const Case cases[] = {
        {"nothing on the path", [] {}},
        {"the settings name a missing program, a usual one exists",
         [this] {
             // A program named in the settings is final. When it is missing, hardinfo is not tried
             // in its place.
             MakeProgram("hardinfo");
             QSettings().setValue("SystemInformation/Program", "/nowhere/sysinfo");
         }},
        {"the program does not start",
         [this] {
             MakeProgram("hardinfo");
             startSucceeds_ = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Arrange();
        messages_.Clear();
        calls_.clear();
        About1 about(hooks_);
        about.StartSysInfo();
        EXPECT_EQ(messages_.Texts(), QStringList{kUnavailable});
        EXPECT_EQ(messages_.Shown().first().Title, "Lumivex 2.0");
        // SetUp and TearDown run once for the whole table, so each case has to clear its own
        // settings, programs and start result. The folder is made again at the same path because
        // PATH still points there.
        QSettings().clear();
        QDir(bin_.path()).removeRecursively();
        QDir().mkpath(bin_.path());
        startSucceeds_ = true;
    }
}

TEST_F(About1Test, ActivationPaintsThePanelWithTheServicePair)
{
    State().Colors.ServiceBackColor = 0x111111;
    State().Colors.SelectionBackColor = 0x222222;
    State().Colors.ButtonBackColor = 0x333333;
    State().Options.BoldWindowFonts = true;
    About1 about(hooks_);
    about.Form_Activate();
    // The panel takes the service colour, while the window and its labels take the selection
    // colour.
    EXPECT_EQ(about.Frame1->palette().color(QPalette::Window), ToQColor(0x111111));
    EXPECT_EQ(about.palette().color(QPalette::Window), ToQColor(0x222222));
    EXPECT_EQ(about.Label1[3]->palette().color(QPalette::Window), ToQColor(0x222222));
    EXPECT_EQ(about.SysBtn->palette().color(QPalette::Button), ToQColor(0x333333));
    EXPECT_TRUE(about.Label1[0]->font().bold());
    EXPECT_EQ(about.SysBtn->text(), "&System Info...");
}

TEST_F(About1Test, OneInstanceAndOKUnloadsIt)
{
    QPointer<About1> about = ShowAboutBox(hooks_);
    EXPECT_EQ(ShowAboutBox(hooks_), about.data());
    about->OKBtn_Click();
    EXPECT_FALSE(AboutWindowOpen());
    // OK only schedules the deletion. The box counts as closed at once, but the object lives until
    // its deferred delete is delivered, which is forced here as no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(about.isNull());
}
