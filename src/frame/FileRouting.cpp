/*
 * Picks a loader callback for a path from its extension, or offers the file to the desktop when
 * the extension is unknown. DisplayFile leaves the extension in the shared state, where
 * RouteDocument and OpenWithAssociatedProgram read it back, so both depend on what was stored
 * before they run. The document flag is raised for one routing at most and lowered by a scope
 * guard.
 */
#include "frame/FileRouting.h"

#include "components/window/WaitCursor.h"
#include "frame/MainTabs.h"
#include "shared/FileTypes.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

namespace {

// Documents the browser view shows; every other document type is shown as
// text.
bool ShownInBrowser(const QString& ext)
{
    static const QStringList browserTypes = {
        QStringLiteral("DOC"),  QStringLiteral("HTM"),   QStringLiteral("HTML"),
        QStringLiteral("SHTM"), QStringLiteral("SHTML"), QStringLiteral("WPS"),
        QStringLiteral("ASP"),  QStringLiteral("PHP"),   QStringLiteral("PDF")};
    // The match is exact and case-sensitive, so ext has to come in upper case and without a dot:
    // "PDF" matches, "pdf" does not.
    return browserTypes.contains(ext);
}

// Clears the document flag on every way out of the routing, so a failing
// load cannot send the next picture to the document view.
class ClearOnExit
{
public:
    explicit ClearOnExit(bool& flag) : flag_(flag) {}
    ~ClearOnExit() { flag_ = false; }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

private:
    bool& flag_;
};

} // namespace

// Only a reference to services is kept, so that object must outlive the router; the hooks are
// owned here.
FileRouter::FileRouter(const ProgramServices& services, RoutingHooks hooks)
    : services_(services), hooks_(std::move(hooks))
{}

void FileRouter::DisplayFile(const QString& WrkFileName)
{
    SharedState& state = State();
    state.CurrentFileExt = GetFileExt(WrkFileName);
    if (state.CurrentFileExt.trimmed().isEmpty()) {
        state.CurrentFile.clear();
        return;
    }

    WaitCursor busy;
    // Set up before the flag can be raised, so the early return for an unknown type and an
    // exception from a loader both pass through it.
    ClearOnExit clearDocumentFlag(isDocumentType_);
    const int index = FindFileType(state.CurrentFileExt);
    if (index < 0) {
        const MessageAnswer answer =
            AskQuestion(QStringLiteral("File Type is not Supported by this Software. Do you want "
                                       "to Open the File with another Program?"),
                        MessageButtons::YesNo);
        if (answer == MessageAnswer::Yes) {
            // OpenWithAssociatedProgram takes its path from CurrentFile, not from an argument, so
            // the path is stored for the call and cleared again after it.
            state.CurrentFile = WrkFileName;
            OpenWithAssociatedProgram();
        }
        state.CurrentFile.clear();
        return;
    }
    const FileClass fileClass = FileClassOf(index);
    isDocumentType_ = fileClass == FileClass::Document;

    // The caption names the file before its loader runs, also when the
    // loader then fails.
    MainWindow().SetCaption(kProgramTitle + QStringLiteral(" - ") + WrkFileName);
    if (hooks_.AddToHistory)
        hooks_.AddToHistory(WrkFileName);

    // Media is tested first and by path, so a file that passes this test goes to the media loader
    // whatever its class says.
    if (IsMediaFile(WrkFileName)) {
        CallIfProvided(services_.Media.LoadMediaFile, WrkFileName);
    } else if (!isDocumentType_) {
        CallIfProvided(services_.Pictures.LoadImage, WrkFileName);
        if (!state.PictureShownOnce) {
            if (hooks_.EnableFileTools)
                hooks_.EnableFileTools();
            // Set even when no hook is given, so the file tools are enabled at most once, after
            // the first picture has been handed to its loader.
            state.PictureShownOnce = true;
        }
    } else {
        RouteDocument(WrkFileName);
    }
}

void FileRouter::RouteDocument(const QString& path)
{
    const SharedState& state = State();
    CallIfProvided(services_.Documents.AddToDocumentList, path);
    // With DocumentsAsText off, a PDF goes to LoadDocument and a TXT to LoadText; with it on, both
    // go to LoadText.
    if (state.Options.DocumentsAsText || !ShownInBrowser(state.CurrentFileExt))
        CallIfProvided(services_.Documents.LoadText, path);
    else
        CallIfProvided(services_.Documents.LoadDocument, path);
    // Lowered here, ahead of the guard in DisplayFile, so that IsDocumentType() is already false
    // while the tab is being selected.
    isDocumentType_ = false;
    if (state.AutoShowViewerTab)
        MainWindow().SelectTab(DocumentsTab);
}

void FileRouter::OpenWithAssociatedProgram()
{
    WaitCursor busy;
    const OpenResult result = OpenWithDesktop(State().CurrentFile, hooks_.OpenUrl);
    switch (result.Outcome) {
    case OpenOutcome::Opened:
        break;
    case OpenOutcome::Refused:
        ShowMessage(result.Message);
        break;
    case OpenOutcome::Failed:
        ShowMessage(QStringLiteral("Error Loading File Type - Check Explorer Options to set up "
                                   "Program for this File Type - ") +
                    State().CurrentFileExt);
        break;
    }
}
