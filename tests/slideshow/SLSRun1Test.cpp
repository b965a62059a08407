/*
 * Drives the window that runs a show, with the decoder, clock, dialogs and messages replaced by
 * fakes. Flags in the shared State choose between a show file and a folder, and the hooks supply
 * the paths. Form_Load reads the show and builds the runner or returns false, and Form_Activate
 * then starts it. The tools are disabled while the window is in use and must be enabled again
 * however it ends.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fakes/FakeSlideShowParts.h"
#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "shared/SharedState.h"
#include "slideshow/SLSRun1.h"

namespace {

class SLSRun1Test : public ::testing::Test
{
protected:
    void SetUp() override { State().ProgramFolder = dir.path(); }

    // The functions capture the fixture, so a window made with them must not outlive it; the tests
    // keep theirs in local variables.
    SLSRun1Hooks Hooks()
    {
        SLSRun1Hooks hooks;
        hooks.SetToolEnabled = [this](const QString& id, bool enabled) { tools[id] = enabled; };
        hooks.SlideShowFile = [this] { return showFile; };
        hooks.FolderFiles = [this] { return folderFiles; };
        hooks.MakeDecoder = [this](const EffectPlan&, QSize) {
            auto fake = std::make_unique<FakeSlideDecoder>();
            // Ownership goes to the caller with the return. The plain pointer kept here is only
            // for steering the fake and is valid as long as the window's side keeps the decoder.
            decoder = fake.get();
            return fake;
        };
        hooks.Clock = clock.Function();
        return hooks;
    }
    QString WriteShow(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    bool AllToolsEnabled(bool enabled) const
    {
        // Without the count, an empty map would pass for either value.
        if (tools.size() != 3)
            return false;
        for (bool value : tools)
            if (value != enabled)
                return false;
        return true;
    }

    QTemporaryDir dir;
    ScriptedMessages messages;
    ScriptedFileDialogs dialogs;
    FakeClock clock;
    FakeSlideDecoder* decoder = nullptr;
    QMap<QString, bool> tools;
    QString showFile;
    QStringList folderFiles;
};

// sendEvent delivers the key before it returns, so the effect can be checked on the next line. The
// text is passed separately because the key code is the same for e and E.
void PressKey(QWidget& widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&widget, &press);
}

} // namespace

TEST_F(SLSRun1Test, AShowFileThatCannotBeReadIsReportedOnceAndNothingRuns)
{
    const QString garbled = WriteShow("Garbled.SLS", "not a show\r\n/p/a.jpg\r\n");
    const struct
    {
        QString path;
        QString message;
    } cases[] = {
        {QDir(dir.path()).filePath("Missing.SLS"),
         "Error - 53 - File not found - " + QDir(dir.path()).filePath("Missing.SLS")},
        {garbled, "Error - 13 - Type mismatch - " + garbled},
    };
    for (const auto& c : cases) {
        messages.Clear();
        // Forgets the states of the round before, so that the checks see only what this window
        // reported.
        tools.clear();
        showFile = c.path;
        State().RunSlideShowFile = true;
        {
            // The inner scope ends the window's life before the messages and tools are checked; a
            // failed load still has to give the tools back.
            SLSRun1 window(Hooks());
            EXPECT_TRUE(AllToolsEnabled(false));
            EXPECT_FALSE(window.Form_Load());
            EXPECT_EQ(window.ShowFilePath, c.path);
        }
        EXPECT_EQ(messages.Texts(), QStringList{c.message});
        EXPECT_TRUE(AllToolsEnabled(true));
    }
}

TEST_F(SLSRun1Test, WithoutAShowTheOpenDialogAsksForOne)
{
    {
        dialogs.Cancel();
        SLSRun1 window(Hooks());
        EXPECT_FALSE(window.Form_Load());
    }
    ASSERT_EQ(dialogs.OpenRequests().size(), 1);
    const OpenFileRequest& request = dialogs.OpenRequests()[0];
    EXPECT_EQ(request.Title, "Open File to Run Slide Show");
    EXPECT_EQ(request.Folder, dir.path());
    EXPECT_EQ(request.FilterName, "Slide Show File");
    EXPECT_EQ(request.Patterns, QStringList{"*.SLS"});
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(AllToolsEnabled(true));

    const QString show =
        WriteShow("Trip.SLS", QByteArray(" 1 0 5 10 10 1000 5 10 10 0 2 1 4000 256 0 0 0\r\n"
                                         " 65280 255 0 255 16711680 255 16711680 255 "
                                         "65280 16711680\r\n/p/a.jpg\r\n/m/b.mp3\r\n"));
    dialogs.Choose(show);
    SLSRun1 window(Hooks());
    ASSERT_TRUE(window.Form_Load());
    EXPECT_EQ(window.ShowFilePath, show);
    ASSERT_TRUE(window.Runner());
    // The second number of the second line is 255. Red is the low byte of a stored colour, so this
    // is pure red.
    EXPECT_EQ(window.Runner()->Plan().Background, QColor(Qt::red)); // PaintBackColor &HFF
    EXPECT_TRUE(window.Runner()->Plan().Frame.Shown);
}

TEST_F(SLSRun1Test, FolderShowRunsUntilAStopKeyAndEnablesTheToolsAgain)
{
    State().RunSlideShowOnFolder = true;
    folderFiles = {"/f/a.jpg", "/f/notes.txt", "/f/b.png"};
    SLSRun1 window(Hooks());
    ASSERT_TRUE(window.Form_Load());
    EXPECT_FALSE(window.Runner()->Plan().Frame.Shown);
    window.show();
    window.Form_Activate();
    ASSERT_EQ(window.Runner()->CurrentPhase(), SlideShowRunner::Phase::Loading);
    // The fake holds its requests until told to finish them, which is why the runner was still
    // loading above.
    decoder->CompleteAll();
    EXPECT_TRUE(AllToolsEnabled(false));

    PressKey(window, Qt::Key_E, "e"); // lower case goes on
    EXPECT_EQ(window.Runner()->CurrentPhase(), SlideShowRunner::Phase::Holding);
    PressKey(window, Qt::Key_Escape, QString(QChar(27)));
    EXPECT_EQ(window.Runner()->CurrentPhase(), SlideShowRunner::Phase::Finished);
    // Finishing the show does not close the window directly; the close waits in the event queue
    // and needs this call. The tools come back with the close, while the window object still
    // exists.
    QCoreApplication::processEvents(); // the window closes after the show's end
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(AllToolsEnabled(true));
}
