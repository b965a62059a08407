#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>

#include "frame/CommandLine.h"
#include "shared/MainWindowService.h"
#include "shared/Services.h"

class CommandDispatcher;
class DocumentsPart;
class FileRouter;
class FileSearch;
class FindingPart;
class MediaPart;
class PicturesPart;
class ProgramHelp;
class GetURL1;
class InternetFavorites;
class InternetPart;
class InternetPictureLoad;
class NetworkPictureSource;
class PrintCommands;
class SlideShowPart;
class QTimer;
class ScannerOnFirstUse;
class ScanningCommands;
class TabChange;
class TabStrip;
class ToolBarComponent;
class ToolsTabPage;
class WaitCursor;
struct MainWindowColorTargets;

// Where the program looks for its folder: the folder of the program file,
// and the per-user data folder used when that one is not writable.
struct ProgramPlaces
{
    QString ApplicationFolder;
    QString DataFolder;

    static ProgramPlaces FromSystem();
};

// The main window. It composes the pages of the eight tabs, the toolbar
// with its command table and dispatcher, and one object per part of the
// program, and reaches them through the slots in Services. Its load step
// brings the program up, its first activation restores the last folder and
// shows a file named on the command line, and its close runs the shutdown.
class Skarnel1 : public QMainWindow
{
    Q_OBJECT

public:
    Skarnel1(QStringList arguments, ProgramPlaces places, QWidget* parent = nullptr);
    ~Skarnel1() override;

    // Brings the program up: command line, program folder, colours,
    // options, tables, run-time state, the window's place and size.
    void Form_Load();
    // Runs on every activation; the first one finishes the start-up.
    void Form_Activate();
    // Lays the pages out for the window's size: on every resize, on
    // restoring, and after a change to a tab whose page follows the size.
    void Form_Resize();

    // Writes the options file from the shared options.
    void SaveOptions();
    void ApplyWindowColors();

    QString OptionsFilePath() const;
    QString ColorsFilePath() const;

    // The slots through which the frame calls the parts. A part fills its
    // slots when it is composed; call ServicesChanged() afterwards so that
    // its tools become available.
    ProgramServices Services;
    void ServicesChanged();
    CommandDispatcher& Dispatcher() { return *dispatcher_; }
    FindingPart& Finding() { return *finding_; }
    ScanningCommands& Scanning() { return *scanning_; }
    PrintCommands& Printing() { return *printing_; }
    SlideShowPart& SlideShow() { return *slideShow_; }
    MediaPart& Media() { return *media_; }
    InternetPictureLoad& InternetLoad() { return *internetLoad_; }
    GetURL1* UrlWindow() const;
    DocumentsPart& Documents() { return *documents_; }
    FileSearch& Search() { return *search_; }
    InternetPart& Internet() { return *internet_; }
    InternetFavorites& Favorites() { return *favorites_; }

    CommandLineArgs Args;
    ToolBarComponent* ToolBarComp1 = nullptr;
    TabStrip* TabStrip1 = nullptr;
    std::array<QWidget*, 8> TabPanels{}; // TabPanel1 to TabPanel8
    ToolsTabPage* ToolsPage = nullptr;
    QTimer* Timer1 = nullptr;

    // Screen metrics taken at load; the options page shows thumbnail sizes
    // with the two factors.
    int ScreenWidthTwips = 0;
    double ThumbCmFactorX = 0;
    double ThumbCmFactorY = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The toolbar's bands are shown and hidden by the tabs, not by the user.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    bool firstPaintDone_ = false;
    // On while the first activation runs: a box it shows lets the timers
    // and the window's activation call in again.
    bool firstActivationRunning_ = false;
    // The stored splitter ratio waits for the splitter's real width.
    bool splitterRatioPending_ = false;
    // The busy pointer from the load step to the first activation.
    std::unique_ptr<WaitCursor> startupCursor_;

    // Composition, one step per part (Skarnel1Parts.cpp).
    void CreateTabs();
    void CreateToolbar();
    void ComposeFindTab();
    void ComposeHistoryAndFavorites();
    void ComposePicturesTab();
    void ComposeMediaTabs();
    void ComposeDocumentsTab();
    void ComposeInternetTab();
    void ComposeToolsTab();
    void ComposeSlideShow();
    void ComposeFrameServices();
    MainWindowColorTargets ColorTargets() const;

    void SetUpToolbarOnLoad();
    void SetDefaultOptionsAndState();
    void PlaceWindowFromOptions();
    void StoreWindowGeometry();
    void Timer1_Timer();
    void RecordSplitterRatio();
    void ApplySplitterRatio();
    void GoBackToPreviousTab();
    qreal DotsPerInch() const;

    // What every part asks of the window, installed while the window lives.
    class PartsWindowService final : public MainWindowService
    {
    public:
        explicit PartsWindowService(Skarnel1& window) : window_(window) {}
        void SelectTab(int tab) override;
        int SelectedTab() const override;
        void SetCaption(const QString& caption) override;
        QString Caption() const override;
        void BringToFront() override;
        void Later(std::function<void()> step) override;

    private:
        Skarnel1& window_;
    };
    PartsWindowService windowService_{*this};
    ScopedMainWindowService windowServiceInstalled_{&windowService_};

    QStringList arguments_;
    ProgramPlaces places_;
    std::unique_ptr<ToolBarComponent> toolbar_;
    std::unique_ptr<CommandDispatcher> dispatcher_;
    std::unique_ptr<FileRouter> router_;
    std::unique_ptr<TabChange> tabChange_;
    std::unique_ptr<FindingPart> finding_;
    std::unique_ptr<FileSearch> search_;
    std::unique_ptr<PicturesPart> pictures_;
    std::unique_ptr<ScannerOnFirstUse> scanner_;
    std::unique_ptr<ScanningCommands> scanning_;
    std::unique_ptr<PrintCommands> printing_;
    std::unique_ptr<SlideShowPart> slideShow_;
    std::unique_ptr<MediaPart> media_;
    std::unique_ptr<NetworkPictureSource> netSource_;
    std::unique_ptr<InternetPictureLoad> internetLoad_;
    QPointer<GetURL1> urlWindow_;
    std::unique_ptr<DocumentsPart> documents_;
    std::unique_ptr<InternetPart> internet_;
    std::unique_ptr<InternetFavorites> favorites_;
    std::unique_ptr<ProgramHelp> help_;
};
