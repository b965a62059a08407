#pragma once

#include <QMainWindow>
#include <array>
#include <memory>

#include "frame/CommandLine.h"
#include "shared/Services.h"

class CommandDispatcher;
class QTabWidget;
class ToolBarComponent;

// Where the program looks for its folder: the folder of the program file,
// and the per-user data folder used when that one is not writable.
struct ProgramPlaces
{
    QString ApplicationFolder;
    QString DataFolder;

    static ProgramPlaces FromSystem();
};

// The main window. It composes the pages of the eight tabs, the toolbar
// with its command table and dispatcher, and the objects of each part of
// the program; its load step brings the program up and its close stores the
// window's place and the options.
class Skarnel1 : public QMainWindow
{
    Q_OBJECT

public:
    Skarnel1(QStringList arguments, ProgramPlaces places, QWidget* parent = nullptr);
    ~Skarnel1() override;

    // Brings the program up: command line, program folder, colours,
    // options, run-time state, the window's place and size.
    void Form_Load();

    // Writes the options file from the shared options.
    void SaveOptions();

    QString OptionsFilePath() const;
    QString ColorsFilePath() const;

    // The slots through which the frame calls the parts. A part fills its
    // slots when it is composed; call ServicesChanged() afterwards so that
    // its tools become available.
    ProgramServices Services;
    void ServicesChanged();
    CommandDispatcher& Dispatcher() { return *dispatcher_; }

    CommandLineArgs Args;
    ToolBarComponent* ToolBarComp1 = nullptr;
    QTabWidget* TabStrip1 = nullptr;
    std::array<QWidget*, 8> TabPanels{}; // TabPanel1 to TabPanel8

    // Screen metrics taken at load; the options page shows thumbnail sizes
    // with the two factors.
    int ScreenWidthTwips = 0;
    double ThumbCmFactorX = 0;
    double ThumbCmFactorY = 0;

    // The players' start-up presets.
    bool VideoPlayerPreset = true;
    bool MusicPlayerPreset = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The toolbar's bands are shown and hidden by the tabs, not by the user.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    void CreateTabs();
    void CreateToolbar();
    void FillFrameServices();
    void SetUpToolbarOnLoad();
    void SetDefaultOptionsAndState();
    void PlaceWindowFromOptions();
    void StoreWindowGeometry();
    qreal DotsPerInch() const;

    QStringList arguments_;
    ProgramPlaces places_;
    std::unique_ptr<ToolBarComponent> toolbar_;
    std::unique_ptr<CommandDispatcher> dispatcher_;
};
