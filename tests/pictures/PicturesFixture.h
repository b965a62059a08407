/*
 * Puts a PicturesPart on a real window and records what the part asks of its surroundings. Calls
 * from the part pass through the hooks into lists and maps, which the tests then compare with what
 * they expect. Calls into the part go either straight to its methods or through the service
 * entries that it fills in during SetUp. The hooks read the shared State() at the moment of the
 * call, so the records also show whether the guard was up.
 */
#pragma once

#include <QDir>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "components/pictures/PictureView.h"
#include "fakes/FakeMainWindow.h"
#include "fakes/ScriptedFileDialogs.h"
#include "fakes/ScriptedMessages.h"
#include "fakes/ScriptedModalDialogs.h"
#include "pictures/PicturesPart.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"

// The pictures part on a window of its own, with the main window's hooks
// recorded: DisplayFile routes back to LoadImage, and a tool whose state
// changes while ToolStateUpdating is clear runs its command, as the
// dispatcher does.
class PicturesFixture : public ::testing::Test
{
protected:
    struct ToolCall
    {
        // Guarded is taken during the call, because ToolStateUpdating is back at zero by the time
        // a test looks.
        QString Id;
        int State;
        bool Guarded;
    };

    void SetUp() override
    {
        window_.OnSelectTab = [this](int index) { tabs_ << index; };
        host_ = std::make_unique<QWidget>();
        part_ = std::make_unique<PicturesPart>(Hooks());
        auto* layout = new QVBoxLayout(host_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(part_->Page());
        host_->resize(640, 480);
        host_->show();
        // Dispatch calls these entries, so they must be filled before a tool changes outside the
        // guard.
        part_->ProvideServices(services_);
    }

    void TearDown() override
    {
        // The hooks capture this fixture. Members declared after part_ are destroyed before it, so
        // the part has to go here, while the recorders still exist.
        part_.reset();
        host_.reset();
    }

    PicturesHooks Hooks()
    {
        PicturesHooks hooks;
        hooks.DisplayFile = [this](const QString& path) {
            // Recorded before the load, so a path whose load fails is listed too. A test's own
            // LoadImage call does not pass here.
            displayed_ << path;
            part_->LoadImage(path);
        };
        hooks.AddRecentViewMenuItem = [this](const QString& path) {
            recent_ << path;
            recentGuarded_ << (State().ToolStateUpdating != 0);
        };
        hooks.SetToolState = [this](const QString& id, int state) {
            const bool guarded = State().ToolStateUpdating != 0;
            toolCalls_.append({id, state, guarded});
            const int before = toolStates_.value(id, 0);
            // Stored before Dispatch, so a command that sets its own tool to the same state again
            // finds no change and does not start another round.
            toolStates_[id] = state;
            if (before != state && !guarded)
                Dispatch(id);
        };
        hooks.FileListSelectedPath = [this] { return fileListSelected_; };
        return hooks;
    }

    void Dispatch(const QString& id)
    {
        // An id without a branch below, such as ViewZoom, is recorded and runs nothing.
        dispatched_ << id;
        if (id == PictureTools::ViewNormal)
            services_.ViewNormal();
        else if (id == PictureTools::ViewStretch)
            services_.ViewStretch();
        else if (id == PictureTools::ViewFitImage)
            services_.ViewFitImage();
        else if (id == PictureTools::ViewPan)
            services_.ViewPan();
        else if (id == PictureTools::ViewSnap)
            services_.ViewSnap();
        else if (id == PictureTools::ViewMagnify && services_.ViewMagnify)
            services_.ViewMagnify();
    }

    // A picture file in the temporary folder, one colour, with a mark in
    // its top-left corner.
    QString MakePicture(const QString& name, QSize size, QColor color, const char* format = "png")
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        image.setPixel(0, 0, qRgb(1, 2, 3));
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    // Back and Forward as the user clicks them, waiting for the picture the
    // step shows: it is read off the interface thread.
    void StepForward()
    {
        part_->ShowNextPicture();
        WaitForStep();
    }
    void StepBack()
    {
        part_->ShowPreviousPicture();
        WaitForStep();
    }
    void WaitForStep()
    {
        EXPECT_TRUE(WaitFor([this] { return !part_->StepPending(); }));
    }

    // Pixel (5, 5) lies clear of the corner mark; the picture must be at least 6 by 6.
    QColor ShownColor() const { return part_->Image1()->Picture().Image().pixelColor(5, 5); }

    QStringList List3Entries() const { return part_->List3().Entries; }

    int Selected() const { return part_->List3().ListIndex; }

    ScriptedMessages messages_;
    ScriptedFileDialogs dialogs_;
    ScriptedModalDialogs modal_; // the part's own dialogs
    QTemporaryDir dir_;
    std::unique_ptr<QWidget> host_;
    std::unique_ptr<PicturesPart> part_;
    PictureServices services_;
    // The latest state for each tool, while toolCalls_ keeps the whole sequence.
    QMap<QString, int> toolStates_;
    QList<ToolCall> toolCalls_;
    QStringList dispatched_;
    QStringList displayed_;
    QStringList recent_;
    QList<bool> recentGuarded_;
    FakeMainWindow window_;
    QList<int> tabs_;
    int& selectedTab_ = window_.Selected;
    QString fileListSelected_;
};
