#pragma once

#include <QIcon>
#include <QString>
#include <functional>

// What the Find tab calls in the main window and the other parts. The main
// window fills these when it composes the tab; an empty hook is skipped (a
// count read through an empty hook is 0).
struct FindingHooks
{
    // Routing and the picture loader.
    std::function<void(const QString& path)> DisplayFile;
    std::function<void(const QString& path)> LoadImage;

    // The hidden list of viewed pictures List3.
    std::function<int()> PictureListCount;
    std::function<QString(int index)> PictureListEntry;
    std::function<void(const QString& path)> AddPictureListEntry;
    std::function<void(int index)> SelectPictureListEntry;

    // Entries of the open video play list, List4(1).
    std::function<int()> VideoPlayListCount;

    // Tools of the toolbar by identifier ("ID_Stop"). Changing whether a tool
    // is enabled or shown, its caption or its picture runs no command.
    std::function<void(const QString& toolId, bool enabled)> SetToolEnabled;
    std::function<void(const QString& toolId, bool visible)> SetToolVisible;
    std::function<void(const QString& toolId, const QString& caption)> SetToolCaption;
    std::function<void(const QString& toolId, const QIcon& picture)> SetToolPicture;
    // The play-list button on the video player's panel.
    std::function<void(bool enabled)> SetListToggleBtnEnabled;

    // The main window's status text.
    std::function<void(const QString& text)> SetStatusText;
};
