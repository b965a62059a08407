#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "shared/services/SlideShowServices.h"
#include "slideshow/SLSRun1.h"
#include "slideshow/SlideShowBuilder.h"
#include "slideshow/SlideShowFile.h"
#include "slideshow/SlideShowTab.h"

class QWidget;

// What the slide-show part needs of the main window.
struct SlideShowHooks
{
    QWidget* MainWindow = nullptr; // the runner's owner and screen
    std::function<void(const QString& toolId, bool enabled)> SetToolEnabled;
    // The files of the Find tab's folder, in the file list's order.
    std::function<QStringList()> FindFolderFiles;
    // What the Slide Show tab calls out to.
    SlideShowTabHooks Tab;
};

// The Slide Show part: the builder's slide lists and current show file,
// the Slide Show tab that builds a show, and the full-screen runner.
class SlideShowPart
{
public:
    explicit SlideShowPart(SlideShowHooks hooks);
    ~SlideShowPart();

    void ProvideServices(SlideShowServices& services);

    // Shows SLSRun1 modally on the show the hand-over flags name.
    void RunSlideShow();
    // The tab's Run: the show as built, unsaved changes included.
    void RunBuiltShow();

    // The Slide Show tab's page, made on first use.
    SlideShowTab* Page();

    SlideLists List7;
    QString CURSLIDESHOW_FILE;
    // What the runner is given; tests replace its decoder, clock and music.
    SLSRun1Hooks RunnerHooks;
    SlideShowBuilder Builder;

private:
    SlideShowHooks hooks_;
    SlideShowTab* page_ = nullptr;
};
