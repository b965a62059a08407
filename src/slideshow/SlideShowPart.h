#pragma once

#include <QString>
#include <functional>

#include "shared/services/SlideShowServices.h"
#include "slideshow/SLSRun1.h"
#include "slideshow/SlideShowFile.h"

class QWidget;

// What the slide-show part needs of the main window.
struct SlideShowHooks
{
    QWidget* MainWindow = nullptr; // the runner's owner and screen
    std::function<void(const QString& toolId, bool enabled)> SetToolEnabled;
    // The files of the Find tab's folder, in the file list's order.
    std::function<QStringList()> FindFolderFiles;
};

// The Slide Show part: the builder's slide lists and current show file,
// and the full-screen runner. The Slide Show tab's page builds on it.
class SlideShowPart
{
public:
    explicit SlideShowPart(SlideShowHooks hooks);

    void ProvideServices(SlideShowServices& services);

    // Shows SLSRun1 modally on the show the hand-over flags name.
    void RunSlideShow();

    SlideLists List7;
    QString CURSLIDESHOW_FILE;
    // What the runner is given; tests replace its decoder, clock and music.
    SLSRun1Hooks RunnerHooks;

private:
    SlideShowHooks hooks_;
};
