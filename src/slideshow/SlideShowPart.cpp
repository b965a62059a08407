/*
 * Ties the builder, its tab page and the runner together and offers them to the rest of the
 * program as callbacks. The callbacks hold this object's address, so it must stay in place and
 * outlive them.
 */
#include "slideshow/SlideShowPart.h"

#include "components/files/ShellFileList.h"
#include "shared/SharedState.h"
#include "slideshow/SlideMusic.h"

// Builder keeps references to List7 and CURSLIDESHOW_FILE, so both are declared before it. It also
// reads hooks.MainWindow before hooks_ moves from hooks, which holds only while Builder is
// declared ahead of hooks_.
SlideShowPart::SlideShowPart(SlideShowHooks hooks)
    : Builder(List7, CURSLIDESHOW_FILE, {hooks.MainWindow}), hooks_(std::move(hooks))
{
    RunnerHooks.SetToolEnabled = hooks_.SetToolEnabled;
    RunnerHooks.FolderFiles = hooks_.FindFolderFiles;
    RunnerHooks.SlideShowFile = [this] { return CURSLIDESHOW_FILE; };
    RunnerHooks.MakeMusic = [] { return std::make_unique<MediaSlideMusic>(); };
    if (!hooks_.Tab.RunBuiltShow)
        hooks_.Tab.RunBuiltShow = [this] { RunBuiltShow(); };
}

SlideShowPart::~SlideShowPart() = default;

SlideShowTab* SlideShowPart::Page()
{
    // Services that merely refresh skip a page not yet made; the favourites and folder services
    // call this and so create it.
    if (!page_)
        page_ = new SlideShowTab(Builder, hooks_.Tab);
    return page_;
}

void SlideShowPart::ProvideServices(SlideShowServices& services)
{
    services.AddFile = [this](const QString& path) {
        List7.AddFile(path);
        if (page_)
            page_->Refresh();
    };
    services.RunSlideShow = [this] { RunSlideShow(); };
    services.ResetSlideShowSettings = [this] {
        Builder.ResetSlideShowSettings();
        if (page_)
            page_->Refresh();
    };
    services.LayoutSlideTab = [this] {
        if (page_)
            page_->LayoutSlideTab();
    };
    services.SSFavoritesBtn_Click = [this] { Page()->SSFavoritesBtn_Click(); };
    services.SetSlideListFolder = [this](const QString& folder) {
        Page()->PTxShList2->SetCurrentFolder(folder);
    };
}

void SlideShowPart::RunSlideShow()
{
    SLSRun1::Run(RunnerHooks, hooks_.MainWindow);
}

void SlideShowPart::RunBuiltShow()
{
    // A copy, so ShowAsBuilt does not stay behind in RunnerHooks for a later RunSlideShow.
    SLSRun1Hooks hooks = RunnerHooks;
    hooks.ShowAsBuilt = [this] { return Builder.ShowAsBuilt(); };
    // The destructor clears the flag on every way out of Run, an exception included.
    struct FileShow
    {
        FileShow() { State().RunSlideShowFile = true; }
        ~FileShow() { State().RunSlideShowFile = false; }
    } flag;
    SLSRun1::Run(std::move(hooks), hooks_.MainWindow);
}
