/*
 * Runs the shutdown sequence with recording callbacks in place of a real main window. Steps that
 * act append their name to one list, so a test sees both which steps ran and in what order.
 * Questions about unsaved work come before the closing steps, and an answer that keeps the program
 * open leaves all of those steps undone. The shared state supplies the picture name, the save flag
 * and the folder option, and receives the remembered folder.
 */
#include <gtest/gtest.h>

#include "fakes/ScriptedMessages.h"
#include "frame/Shutdown.h"
#include "shared/SharedState.h"

namespace {

class ShutdownTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        State().LoadedPictureFile = "/p/beach.jpg";
        steps.StopCD = [this] { calls << "StopCD"; };
        // The result is read when the step is called, so a test can change saveSucceeds between
        // runs without setting the step again.
        steps.SaveFileAs = [this](const QString& path) {
            calls << "SaveFileAs(" + path + ")";
            return saveSucceeds;
        };
        steps.StoreWindowGeometry = [this] { calls << "StoreWindowGeometry"; };
        // A query rather than an action: it records nothing, and so closingSteps has no entry for
        // it.
        steps.CurrentFolder = [] { return QString("/home/u/Pictures"); };
        steps.SaveOptions = [this] { calls << "SaveOptions"; };
        steps.UnloadWindows = {[this] { calls << "Unload Select1"; },
                               [this] { calls << "Unload QuikTip1"; }};
        steps.CloseHelp = [this] { calls << "CloseHelp"; };
    }

    // The list comparison respects order, so a step that moves, repeats or drops out fails the
    // test.
    const QStringList closingSteps = {"StopCD",         "StoreWindowGeometry", "SaveOptions",
                                      "Unload Select1", "Unload QuikTip1",     "CloseHelp"};
    ShutdownSteps steps;
    QStringList calls;
    bool saveSucceeds = true;
    ScriptedMessages messages;
};

} // namespace

TEST_F(ShutdownTest, AnUnchangedPictureClosesWithoutAQuestion)
{
    EXPECT_TRUE(RunShutdown(steps));
    EXPECT_EQ(calls, closingSteps);
    EXPECT_TRUE(messages.Shown().isEmpty());
    EXPECT_EQ(State().Options.LastFolder, "/home/u/Pictures");
}

TEST_F(ShutdownTest, TheSaveQuestionDecidesWhetherTheProgramCloses)
{
    const struct
    {
        MessageAnswer answer;
        bool saveSucceeds;
        bool closes;
        // Tells whether the save step is called, not whether it succeeds: in the second case the
        // call is recorded, fails, and nothing after it runs.
        bool saves;
    } cases[] = {
        {MessageAnswer::Yes, true, true, true},
        {MessageAnswer::Yes, false, false, true}, // failed or cancelled save: stay open
        {MessageAnswer::No, true, true, false},
        {MessageAnswer::Cancel, true, false, false},
    };
    for (const auto& c : cases) {
        // Set for each case, so every round starts with an unsaved picture whatever the round
        // before did to the flag.
        State().NEEDSAVE_FLG = true;
        calls.clear();
        messages.Clear();
        saveSucceeds = c.saveSucceeds;
        // The answer must be in place before the run, because the question is asked inside
        // RunShutdown.
        messages.Answer(c.answer);
        EXPECT_EQ(RunShutdown(steps), c.closes);
        ASSERT_EQ(messages.Shown().size(), 1);
        EXPECT_EQ(messages.Shown()[0].Text,
                  "Do you want to Save the Current Picture - /p/beach.jpg ? ");
        EXPECT_EQ(messages.Shown()[0].Buttons, MessageButtons::YesNoCancel);
        QStringList expected;
        if (c.saves)
            expected << "SaveFileAs(/p/beach.jpg)";
        if (c.closes)
            expected += closingSteps;
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(ShutdownTest, LastFolderIsKeptWhenItsOptionIsOffOrTheFolderCannotBeStored)
{
    State().Options.LastFolder = "/old";
    State().Options.SaveLastFolder = false;
    RunShutdown(steps);
    EXPECT_EQ(State().Options.LastFolder, "/old");

    State().Options.SaveLastFolder = true;
    // A folder name with a line break is not stored: the old value stays and a message is shown.
    steps.CurrentFolder = [] { return QString("/home/u/two\nlines"); };
    RunShutdown(steps);
    EXPECT_EQ(State().Options.LastFolder, "/old");
    // The messages are not cleared between the two runs, so this one is the total for both.
    EXPECT_EQ(messages.Shown().size(), 1);
}

TEST_F(ShutdownTest, AWindowWithUnsavedWorkCanKeepTheProgramOpen)
{
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        calls.clear();
        // True lets the program close and false keeps it open. The question comes before StopCD,
        // so a refusal leaves even the CD playing.
        steps.CloseQuestions = {[this, answer] {
            calls << "Ask favourite list";
            return answer;
        }};
        EXPECT_EQ(RunShutdown(steps), answer);
        EXPECT_EQ(calls, answer ? QStringList{"Ask favourite list"} + closingSteps
                                : QStringList{"Ask favourite list"});
    }
}
