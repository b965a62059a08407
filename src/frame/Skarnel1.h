#pragma once

#include <QMainWindow>
#include <array>

#include "frame/CommandLine.h"

class QTabWidget;

// Where the program looks for its folder: the folder of the program file,
// and the per-user data folder used when that one is not writable.
struct ProgramPlaces
{
    QString ApplicationFolder;
    QString DataFolder;

    static ProgramPlaces FromSystem();
};

// The main window. It composes the pages of the eight tabs and the objects
// of each part of the program; its load step brings the program up and its
// close stores the window's place and the options.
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

    CommandLineArgs Args;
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

private:
    void CreateTabs();
    void SetDefaultOptionsAndState();
    void PlaceWindowFromOptions();
    void StoreWindowGeometry();
    qreal DotsPerInch() const;

    QStringList arguments_;
    ProgramPlaces places_;
};
