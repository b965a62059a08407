#pragma once

#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

#include "fakes/RecordingEditOperations.h"
#include "fakes/ScriptedMessages.h"
#include "pictures/EditWindowFrame.h"
#include "shared/SharedState.h"

// An editing window on a tagged picture, its operations recorded, with the
// main window's tool states and help recorded.
class EditWindowsFixture : public ::testing::Test
{
protected:
    struct ToolCall
    {
        QString Id;
        int State;
        bool Guarded;
    };

    void SetUp() override { State().EditorPictureFile = QStringLiteral("/pics/a.png"); }

    void TearDown() override { delete window_; }

    EditWindowHooks Hooks()
    {
        EditWindowHooks hooks;
        hooks.Session.LoadPicture = [this](const QString& path, PictureValue& into) {
            if (loadError_ != 0)
                return loadError_;
            into = TaggedPicture(QFileInfo(path).fileName());
            return 0;
        };
        hooks.Session.ViewedFile = [] { return QStringLiteral("/pics/a.png"); };
        hooks.Session.SetViewPicture = [this](const PictureValue& p) { view_ = TagOf(p); };
        hooks.SetToolState = [this](const QString& id, int state) {
            tools_.append({id, state, State().ToolStateUpdating != 0});
        };
        hooks.ShowContextHelp = [this](int context) { help_ << context; };
        return hooks;
    }

    template <typename Window> Window* Open()
    {
        auto* window = new Window(Hooks(), ops_);
        window_ = window;
        window->show();
        ops_.Calls.clear();
        return window;
    }

    static QString Tag(const PictureValue& picture) { return TagOf(picture); }

    RecordingEditOperations ops_;
    ScriptedMessages messages_;
    int loadError_ = 0;
    QString view_;
    QList<ToolCall> tools_;
    QList<int> help_;
    QPointer<EditWindowFrame> window_;
};
