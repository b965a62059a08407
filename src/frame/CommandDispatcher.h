#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "shared/Services.h"

class QWidget;
class ToolBarComponent;

// A screen this wide (640 pixels) has no room for the filter name label.
inline constexpr int kNarrowScreenTwips = 9600;

// Runs the command of every tool of the main toolbar: a procedure of the
// part that owns it (through its service slot), a window of that part, or a
// short piece of work of its own. The tools of the table are dispatched by
// identifier, the filter and recent-file tools by their category.
//
// A command whose part is not built has an empty slot; its tool is then
// disabled (UpdateToolAvailability) and a click on it does nothing.
class CommandDispatcher
{
public:
    // window is the main window, whose pointer shows the hourglass while a
    // command runs; it may be null.
    CommandDispatcher(ToolBarComponent& toolbar, ProgramServices& services,
                      QWidget* window = nullptr);

    // The toolbar's click event. Returns at once while ToolStateUpdating is
    // set, leaving even the pointer alone.
    void ToolBarComp1_ToolClick(const QString& toolId);

    // Sets a tool's state and then runs its command as a click does (the
    // command is skipped while the guard is set). For the code whose command
    // must follow a state it sets: the search start ticking a filter tool,
    // the picture's double-click, the magnifier.
    void SetToolStateAndRun(const QString& toolId, int state);

    // Disables the tools whose part is not built and enables the others
    // (their own enabled flags stay as code set them). Tools without a
    // command are left alone.
    void UpdateToolAvailability();
    void UpdateToolAvailability(const QString& toolId);

    // The identifiers of the table that run a command; the others (menus,
    // labels, spacers, the button parts of the drop-down tools, Paste, Cut)
    // do nothing when clicked.
    QStringList CommandIds() const;
    // Whether the part behind a tool's command is built.
    bool CommandBuilt(const QString& toolId) const;

    // The screen width in twips taken at start-up; at 9600 the filter
    // name label is hidden instead of showing the filter chosen.
    void SetScreenWidthTwips(int twips) { screenWidthTwips_ = twips; }

private:
    struct Route
    {
        std::function<void()> Run;
        std::function<bool()> Built;
    };

    void BuildRoutes();
    void Add(const char* id, std::function<void()> run, std::function<bool()> built);
    void AddCall(const char* id, const Procedure& slot);

    bool AskToSavePicture();
    bool SavePictureAs(const QString& path);
    void SaveShownPicture();
    void EditPicture(const Procedure& showWindow);
    void CopyShownItem();
    void ContextHelp(int helpContext, bool alsoSearchTool);
    int SelectedTab() const;
    int PlayerIndex() const;
    void GoToTypedAddress();
    void RunSlideShowOnFolder();
    void ApplyFilterTool(const QString& caption);
    void ShowRecentFile(const QString& caption);

    ToolBarComponent& toolbar_;
    ProgramServices& services_;
    QPointer<QWidget> window_;
    QHash<QString, Route> routes_;
    int screenWidthTwips_ = 0;
};

// Where a typed address should be played instead of browsed: the address as
// the player takes it (a local path for a file), or "" when the address is
// not a sound, video or CD file. The extension is read from the address's
// path, never its host ("www.abc.net.au" is a page); only http, https and
// local files are played.
QString PlayableMediaAddress(const QString& typed);
