#include "slideshow/SlideShowPart.h"

SlideShowPart::SlideShowPart(SlideShowHooks hooks) : hooks_(std::move(hooks))
{
    RunnerHooks.SetToolEnabled = hooks_.SetToolEnabled;
    RunnerHooks.FolderFiles = hooks_.FindFolderFiles;
    RunnerHooks.SlideShowFile = [this] { return CURSLIDESHOW_FILE; };
    // The music goes through the media component's player once it is
    // connected here (MakeMusic); until then a show's music is skipped.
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
