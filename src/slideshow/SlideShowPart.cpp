#include "slideshow/SlideShowPart.h"

#include "slideshow/SlideMusic.h"

SlideShowPart::SlideShowPart(SlideShowHooks hooks) : hooks_(std::move(hooks))
{
    RunnerHooks.SetToolEnabled = hooks_.SetToolEnabled;
    RunnerHooks.FolderFiles = hooks_.FindFolderFiles;
    RunnerHooks.SlideShowFile = [this] { return CURSLIDESHOW_FILE; };
    RunnerHooks.MakeMusic = [] { return std::make_unique<MediaSlideMusic>(); };
}

void SlideShowPart::ProvideServices(SlideShowServices& services)
{
    services.AddFile = [this](const QString& path) { List7.AddFile(path); };
    services.RunSlideShow = [this] { RunSlideShow(); };
}

void SlideShowPart::RunSlideShow()
{
    SLSRun1::Run(RunnerHooks, hooks_.MainWindow);
}
