#include "slideshow/SlideShowPart.h"

SlideShowPart::SlideShowPart(SlideShowHooks hooks) : hooks_(std::move(hooks))
{
    RunnerHooks.SetToolEnabled = hooks_.SetToolEnabled;
    RunnerHooks.FolderFiles = hooks_.FindFolderFiles;
    RunnerHooks.SlideShowFile = [this] { return CURSLIDESHOW_FILE; };
    // TODO(music): connect the media component's player here once it exists:
    // a small SlideMusicPlayer over a hidden sound player, returned by
    // RunnerHooks.MakeMusic. Play puts the file and plays it, and reports a
    // player that closes at once (missing or unplayable file) as the failed
    // start; IsStopped is play state stopped (ended) or closed. Until then
    // SLSRun1 plays no music and a show's music files are skipped.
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
