#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class HelpWindow;

// The help pages in the program folder's Help folder, and the help context
// numbers that the windows and controls carry.

inline const QString kHelpContentsPage = QStringLiteral("index.html");

struct HelpTopic
{
    int Context;
    QString Page;  // file name in Help/
    QString Where; // the window or tab that carries the number
};

// Every help context number the program's windows and controls use.
const QList<HelpTopic>& HelpTopics();

// The page of a context; the contents page for 0 (no context) and for a
// number no window uses.
QString HelpPageForContext(int context);

// The page of a main-window tab (1 Find ... 8 Tools), for the tabs whose
// help tools carry no number of their own.
QString HelpPageForTab(int tabIndex);

// The help commands of the main window. It owns the one help window,
// created on first use, and answers context help (F1 and the help buttons
// of every window) while it lives. Destroying it, or CloseHelp, closes the
// help window, as the program's shutdown does.
class ProgramHelp
{
public:
    // helpFolder gives the folder of the pages; by default the program
    // folder's Help folder.
    explicit ProgramHelp(std::function<QString()> helpFolder = {});
    ~ProgramHelp();
    ProgramHelp(const ProgramHelp&) = delete;
    ProgramHelp& operator=(const ProgramHelp&) = delete;

    void ShowHelpContents();
    void ShowHelpSearch();
    void ShowHelpContext(int context);
    void ShowHelpForTab(int tabIndex);
    void CloseHelp();

    // The help window while it is open.
    HelpWindow* Window() const { return window_; }

private:
    HelpWindow* OpenWindow();
    void Present();

    std::function<QString()> helpFolder_;
    QPointer<HelpWindow> window_;
};
