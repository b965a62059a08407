/*
 * Decides whether the program may close and, once nothing objects, runs the closing steps in a
 * fixed order. The picture's save question comes first, then the CloseQuestions in turn, and the
 * first refusal ends the run with false. The window's place and the last folder are stored before
 * SaveOptions runs, so the written options include them.
 */
#include "frame/Shutdown.h"

#include "frame/OptionsFile.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

namespace {

// The save question; false when the program must stay open.
bool OfferToSaveThePicture(const ShutdownSteps& steps)
{
    SharedState& state = State();
    if (!state.NEEDSAVE_FLG)
        return true;
    const MessageAnswer answer =
        AskQuestion(QStringLiteral("Do you want to Save the Current Picture - ") +
                        state.LoadedPictureFile + QStringLiteral(" ? "),
                    MessageButtons::YesNoCancel);
    switch (answer) {
    case MessageAnswer::Yes:
        // An unset SaveFileAs counts as a failed save: the program stays open.
        return steps.SaveFileAs && steps.SaveFileAs(state.LoadedPictureFile);
    case MessageAnswer::No:
        return true;
    // Cancel, like any other answer, keeps the program open.
    default:
        return false;
    }
}

} // namespace

bool RunShutdown(const ShutdownSteps& steps)
{
    // Asked before anything else happens, so a Cancel leaves all as it was.
    if (!OfferToSaveThePicture(steps))
        return false;
    for (const auto& question : steps.CloseQuestions) {
        if (question && !question())
            return false;
    }
    if (steps.StopCD)
        steps.StopCD();
    if (steps.StoreWindowGeometry)
        steps.StoreWindowGeometry();
    SharedState& state = State();
    if (state.Options.SaveLastFolder && steps.CurrentFolder) {
        const QString folder = steps.CurrentFolder();
        // An empty folder leaves the stored one as it was.
        if (!folder.isEmpty())
            SetLastFolder(state.Options, folder);
    }
    if (steps.SaveOptions)
        steps.SaveOptions();
    for (const auto& unload : steps.UnloadWindows) {
        if (unload)
            unload();
    }
    if (steps.CloseHelp)
        steps.CloseHelp();
    return true;
}
