/*
 * Opens an editing window whose operations and hooks are recorded, so that tests can read what it
 * did from lists and tags. A test calls Open, works the controls and compares ops_.Calls, tools_,
 * help_ and view_ with what it expects. SetUp names the picture in the shared state first, because
 * the window takes its file from there. TearDown deletes the window while the members its hooks
 * write to still exist.
 */
#pragma once

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "components/window/HelpWindow.h"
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

    void SetUp() override
    {
        State().EditorPictureFile = QStringLiteral("/pics/a.png");
        SetContextHelpHandler([this](int context) { help_ << context; });
    }

    void TearDown() override
    {
        // The QPointer is null if the window is already gone, and deleting null does nothing.
        delete window_;
        // The handler captures this fixture, so it must not stay registered after it.
        SetContextHelpHandler({});
    }

    EditWindowHooks Hooks()
    {
        EditWindowHooks hooks;
        hooks.Session.LoadPicture = [this](const QString& path, PictureValue& into) {
            if (loadError_ != 0)
                return loadError_;
            // The tag is the bare file name, so expected strings start with "a.png" and not with
            // the path.
            into = TaggedPicture(QFileInfo(path).fileName());
            return 0;
        };
        hooks.Session.ViewedFile = [] { return QStringLiteral("/pics/a.png"); };
        hooks.Session.SetViewPicture = [this](const PictureValue& p) { view_ = TagOf(p); };
        hooks.SetToolState = [this](const QString& id, int state) {
            // The guard is read during the call, since it may be lowered again by the time a test
            // looks.
            tools_.append({id, state, State().ToolStateUpdating != 0});
        };
        return hooks;
    }

    // Calls are cleared after showing, so a test's list starts with its own first action. tools_
    // is kept, because the tool press on opening is itself checked.
    template <typename Window> Window* Open()
    {
        auto* window = new Window(Hooks(), ops_);
        window_ = window;
        window->show();
        ops_.Calls.clear();
        return window;
    }

    static QString Tag(const PictureValue& picture) { return TagOf(picture); }

    // What stands on the row of a slider's caption, as the user sees it:
    // the slider, its value label and its Accept button; the row's number.
    struct SliderRow
    {
        QScrollBar* Slider = nullptr;
        QLabel* Value = nullptr;
        QPushButton* Accept = nullptr;
        int Row = -1;
    };

    // Searches the grids of the tool area for a label with this text and takes columns 1 to 3 of
    // its row. An empty cell or a widget of another type gives null, and an unknown caption gives
    // null pointers with row -1, so callers check the pointers before use.
    static SliderRow RowOf(EditWindowFrame* window, const QString& caption)
    {
        const auto widgetAt = [](QGridLayout* grid, int row, int column) -> QWidget* {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            return item ? item->widget() : nullptr;
        };
        for (QGridLayout* grid : window->ToolArea->findChildren<QGridLayout*>()) {
            for (int i = 0; i < grid->count(); ++i) {
                auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
                if (!label || label->text() != caption)
                    continue;
                int row = 0, column = 0, rows = 0, columns = 0;
                grid->getItemPosition(i, &row, &column, &rows, &columns);
                return {qobject_cast<QScrollBar*>(widgetAt(grid, row, 1)),
                        qobject_cast<QLabel*>(widgetAt(grid, row, 2)),
                        qobject_cast<QPushButton*>(widgetAt(grid, row, 3)), row};
            }
        }
        return {};
    }

    RecordingEditOperations ops_;
    ScriptedMessages messages_;
    int loadError_ = 0;
    QString view_;
    QList<ToolCall> tools_;
    QList<int> help_;
    QPointer<EditWindowFrame> window_;
};
