#pragma once

#include "shared/services/DocumentServices.h"
#include "shared/services/FindingServices.h"
#include "shared/services/FrameServices.h"
#include "shared/services/MediaServices.h"
#include "shared/services/PictureServices.h"
#include "shared/services/SlideShowServices.h"
#include "shared/services/ViewedFileList.h"
#include <utility>

// What the main window and the Find tab call in the other parts of the
// program. Each part fills the slots of the procedures it has built when the
// main window composes it; an empty slot means the part does not provide
// that procedure in this build, and the tools that would call it stay
// disabled. Procedures report their own failures in message boxes. Each
// part's slots have a header of their own in services/.

// One set of slots per part, owned by the main window, with the hidden
// lists that several parts share.
struct ProgramServices
{
    PictureServices Pictures;
    MediaServices Media;
    SlideShowServices SlideShow;
    DocumentServices Documents;
    FindingServices Finding;
    FrameServices Frame;

    ViewedFileList List3; // pictures viewed since start-up
    ViewedFileList List6; // documents viewed since start-up
};

// Runs slot with the arguments when the part provides it; false when not.
template <typename Slot, typename... Args> bool CallIfProvided(const Slot& slot, Args&&... args)
{
    if (!slot)
        return false;
    slot(std::forward<Args>(args)...);
    return true;
}
