/*
 * Checks where FileRouter sends a file, using handlers that write down each call instead of
 * loading anything. DisplayFile picks the loader by extension, sets the caption and adds a history
 * entry first, and selects a tab after a document. Files of unknown type are offered to the
 * desktop through a question, and OpenWithAssociatedProgram does the opening with its own
 * refusals. Current file, extension and options live in the shared State(), so the tests set what
 * they depend on before calling the router.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fakes/FakeMainWindow.h"
#include "fakes/ScriptedMessages.h"
#include "frame/FileRouting.h"
#include "frame/MainTabs.h"
#include "shared/FileTypes.h"
#include "shared/SharedState.h"

namespace {

// Records every call the router makes, in order, as "Procedure(argument)".
class RoutingRecorder
{
public:
    // The handlers keep a pointer to this object, so a recorder must stay where it was built; a
    // copy would go on writing into the calls of the original.
    RoutingRecorder()
    {
        // Makes a handler that notes its name and path. Only the pointer to the name is captured,
        // which holds because string literals are passed.
        const auto record = [this](const char* name) {
            return [this, name](const QString& path) {
                calls.append(QStringLiteral("%1(%2)").arg(QLatin1String(name), path));
            };
        };
        services.Pictures.LoadImage = record("LoadImage");
        services.Media.LoadMediaFile = record("LoadMediaFile");
        services.Documents.AddToDocumentList = record("AddToDocumentList");
        services.Documents.LoadDocument = record("LoadDocument");
        services.Documents.LoadText = record("LoadText");
        window.OnSetCaption = record("SetCaption");
        hooks.AddToHistory = record("AddToHistory");
        hooks.EnableFileTools = [this] { calls.append(QStringLiteral("EnableFileTools")); };
        window.OnSelectTab = [this](int tab) {
            calls.append(QStringLiteral("SelectTab(%1)").arg(tab));
        };
        // The router acts on the returned value, so openSucceeds lets a test choose how the
        // desktop answers.
        hooks.OpenUrl = [this](const QUrl& url) {
            calls.append(QStringLiteral("OpenUrl(%1)").arg(url.toLocalFile()));
            return openSucceeds;
        };
    }

    ProgramServices services;
    // Captions and tab changes are recorded through this window, although the tests pass only
    // services and hooks to the router.
    FakeMainWindow window;
    RoutingHooks hooks;
    QStringList calls;
    bool openSucceeds = true;
};

class FileRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With the flag set, EnableFileTools is not called and stays out of the expected call
        // lists.
        State().PictureShownOnce = true; // the first-picture case has its own test
    }

    RoutingRecorder recorder;
    ScriptedMessages messages;
};

} // namespace

TEST_F(FileRoutingTest, EachClassGoesToItsLoader)
{
    const QString caption = QStringLiteral("SetCaption(Lumivex 2.0 - %1)");
    // Scan.TiF shows that letter case is ignored. With documentsAsText set, page.htm goes to
    // LoadText, whereas page.asp without it goes to LoadDocument. Pictures and media expect no
    // SelectTab from the router; documents expect tab 6, and only after loading.
    const struct
    {
        QString path;
        bool documentsAsText;
        QStringList loads; // the calls after the caption and the history entry
    } cases[] = {
        {"/p/photo.jpeg", false, {"LoadImage(/p/photo.jpeg)"}},
        {"/p/Scan.TiF", false, {"LoadImage(/p/Scan.TiF)"}},
        {"/m/song.mp3", false, {"LoadMediaFile(/m/song.mp3)"}},
        {"/m/list.m3u", false, {"LoadMediaFile(/m/list.m3u)"}},
        {"/cd/Track01.cda", false, {"LoadMediaFile(/cd/Track01.cda)"}},
        {"/v/clip.avi", false, {"LoadMediaFile(/v/clip.avi)"}},
        {"/d/paper.pdf",
         false,
         {"AddToDocumentList(/d/paper.pdf)", "LoadDocument(/d/paper.pdf)", "SelectTab(6)"}},
        {"/d/page.asp",
         false,
         {"AddToDocumentList(/d/page.asp)", "LoadDocument(/d/page.asp)", "SelectTab(6)"}},
        {"/d/notes.txt",
         false,
         {"AddToDocumentList(/d/notes.txt)", "LoadText(/d/notes.txt)", "SelectTab(6)"}},
        {"/d/letter.rtf",
         false,
         {"AddToDocumentList(/d/letter.rtf)", "LoadText(/d/letter.rtf)", "SelectTab(6)"}},
        {"/d/link.url",
         false,
         {"AddToDocumentList(/d/link.url)", "LoadText(/d/link.url)", "SelectTab(6)"}},
        {"/d/page.htm",
         true,
         {"AddToDocumentList(/d/page.htm)", "LoadText(/d/page.htm)", "SelectTab(6)"}},
    };
    for (const auto& c : cases) {
        State().Options.DocumentsAsText = c.documentsAsText;
        recorder.calls.clear();
        FileRouter router(recorder.services, recorder.hooks);
        router.DisplayFile(c.path);
        // The whole list is compared, so order counts and an extra call fails: for /p/photo.jpeg
        // it is SetCaption, AddToHistory, LoadImage.
        const QStringList expected =
            QStringList{caption.arg(c.path), QStringLiteral("AddToHistory(%1)").arg(c.path)} +
            c.loads;
        EXPECT_EQ(recorder.calls, expected) << c.path.toStdString();
        // The document flag must be down again once DisplayFile returns, for documents too.
        EXPECT_FALSE(router.IsDocumentType());
        EXPECT_EQ(State().CurrentFileExt, GetFileExt(c.path));
    }
    EXPECT_TRUE(messages.Shown().isEmpty());
}

TEST_F(FileRoutingTest, NoExtensionDoesNothingAndClearsTheCurrentFile)
{
    FileRouter router(recorder.services, recorder.hooks);
    // Three ways to have no extension: no dot at all, nothing after the dot, and a dot that
    // belongs to the folder name, which must not be read as the extension b/readme.
    for (const QString path : {"/home/u/README", "/home/u/name.", "/home/a.b/readme"}) {
        State().CurrentFile = path;
        router.DisplayFile(path);
        EXPECT_TRUE(State().CurrentFile.isEmpty());
    }
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(messages.Shown().isEmpty());
}

TEST_F(FileRoutingTest, UnknownTypeIsOfferedToTheDesktopOnlyOnYes)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("archive.xyz");
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(file).open(QIODevice::WriteOnly);
    FileRouter router(recorder.services, recorder.hooks);

    // The answer has to be set beforehand, because the question is asked inside DisplayFile.
    messages.Answer(MessageAnswer::No);
    router.DisplayFile(file);
    EXPECT_TRUE(recorder.calls.isEmpty()); // no caption, no history entry
    ASSERT_EQ(messages.Shown().size(), 1);
    EXPECT_EQ(messages.Shown()[0].Text, "File Type is not Supported by this Software. Do you want "
                                        "to Open the File with another Program?");
    EXPECT_EQ(messages.Shown()[0].Buttons, MessageButtons::YesNo);

    messages.Answer(MessageAnswer::Yes);
    router.DisplayFile(file);
    // Even after Yes the only call is OpenUrl: a file shown by another program gets no caption and
    // no history entry here.
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("OpenUrl(%1)").arg(file)});
    EXPECT_TRUE(State().CurrentFile.isEmpty());
}

TEST_F(FileRoutingTest, OpeningWithTheDesktopRefusesProgramsAndReportsFailures)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("run.sh");
    QFile(script).open(QIODevice::WriteOnly);
    // The execute permission makes run.sh count as a program. start.desktop is created without it
    // and must be refused all the same.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString launcher = dir.filePath("start.desktop");
    QFile(launcher).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath("gone.xyz");

    FileRouter router(recorder.services, recorder.hooks);
    for (const QString& path : {script, launcher}) {
        // OpenWithAssociatedProgram takes no argument and works on State().CurrentFile, so that is
        // set before each call.
        State().CurrentFile = path;
        router.OpenWithAssociatedProgram();
    }
    // Neither file reached OpenUrl; each refusal shows one message that names the file.
    EXPECT_TRUE(recorder.calls.isEmpty());
    ASSERT_EQ(messages.Shown().size(), 2);
    EXPECT_TRUE(messages.Shown()[0].Text.contains(script));
    EXPECT_TRUE(messages.Shown()[1].Text.contains(launcher));

    messages.Clear();
    // The extension is set by hand because DisplayFile, which normally stores it, is not run, and
    // the message ends with it. openSucceeds is still true, so the error comes from the file not
    // existing and not from the desktop's answer.
    State().CurrentFile = missing;
    State().CurrentFileExt = QStringLiteral("XYZ");
    router.OpenWithAssociatedProgram();
    ASSERT_EQ(messages.Texts(), QStringList{"Error Loading File Type - Check Explorer Options to "
                                            "set up Program for this File Type - XYZ"});
}

TEST_F(FileRoutingTest, FileToolsAreEnabledForTheFirstPictureOnly)
{
    // Undoes the setting from SetUp. The first picture raises the flag, so the second one no
    // longer calls EnableFileTools.
    State().PictureShownOnce = false;
    FileRouter router(recorder.services, recorder.hooks);
    router.DisplayFile(QStringLiteral("/p/a.jpg"));
    router.DisplayFile(QStringLiteral("/p/b.png"));
    EXPECT_EQ(recorder.calls.count(QStringLiteral("EnableFileTools")), 1);
    EXPECT_TRUE(State().PictureShownOnce);
}

TEST_F(FileRoutingTest, AFailingDocumentLoadLeavesNoDocumentFlag)
{
    recorder.services.Documents.LoadDocument = [](const QString&) {
        throw std::runtime_error("load failed");
    };
    FileRouter router(recorder.services, recorder.hooks);
    // The exception must reach the caller, and the document flag must still be cleared on the way
    // out.
    EXPECT_THROW(router.DisplayFile(QStringLiteral("/d/page.html")), std::runtime_error);
    EXPECT_FALSE(router.IsDocumentType());
    // The same router is used again after the failure: a picture must go to LoadImage as usual,
    // unaffected by the document that failed.
    recorder.calls.clear();
    router.DisplayFile(QStringLiteral("/p/next.jpg"));
    EXPECT_TRUE(recorder.calls.contains(QStringLiteral("LoadImage(/p/next.jpg)")));
}
