#include "frame/Skarnel1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>

#include "components/devices/SaneScanner.h"
#include "components/files/ShellFileList.h"
#include "components/net/NetworkPictureSource.h"
#include "components/window/HelpWindow.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "components/window/WaitCursor.h"
#include "finding/FileSearch.h"
#include "finding/FindingPart.h"
#include "frame/About1.h"
#include "frame/ColorsFile.h"
#include "frame/CommandDispatcher.h"
#include "frame/CommandTable.h"
#include "frame/FileRouting.h"
#include "frame/FilterTools.h"
#include "frame/HelpContexts.h"
#include "frame/MainTabs.h"
#include "frame/MainWindowColors.h"
#include "frame/OptionsFile.h"
#include "frame/ProgramFolder.h"
#include "frame/QuikTip1.h"
#include "frame/RuntimeStart.h"
#include "frame/Shutdown.h"
#include "frame/StatusClock.h"
#include "frame/TabChange.h"
#include "frame/ToolsTabPage.h"
#include "frame/WindowGeometry.h"
#include "media/MediaPart.h"
#include "pictures/InternetPictureLoad.h"
#include "pictures/PicturesPart.h"
#include "pictures/PrintCommands.h"
#include "pictures/Scanning.h"
#include "shared/FileFilters.h"
#include "shared/Messages.h"
#include "shared/ProgramFiles.h"
#include "shared/SharedState.h"
#include "shared/Twips.h"
#include "slideshow/SlideShowPart.h"
#include "slideshow/SlideShowTab.h"
#include "web/DocumentsPart.h"
#include "web/GetURL1.h"
#include "web/InternetFavorites.h"
#include "web/InternetPart.h"

ProgramPlaces ProgramPlaces::FromSystem()
{
    return {QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)};
}

Skarnel1::Skarnel1(QStringList arguments, ProgramPlaces places, QWidget* parent)
    : QMainWindow(parent), arguments_(std::move(arguments)), places_(std::move(places))
{
    setObjectName(QStringLiteral("Skarnel1"));
    setWindowTitle(kProgramTitle);
    CreateTabs();
    CreateToolbar();
    ComposeFindTab();
    ComposePicturesTab();
    ComposeMediaTabs();
    ComposeDocumentsTab();
    ComposeInternetTab();
    ComposeToolsTab();
    ComposeSlideShow();
    ComposeFrameServices();
    ServicesChanged();

    Timer1 = new QTimer(this);
    Timer1->setInterval(900);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
}

Skarnel1::~Skarnel1()
{
    CloseQuickTips();
    CloseAboutBox();
    // The tab changes the pages' destruction might raise reach no part.
    TabStrip1->SetBeforeChange({});
    TabStrip1->SetAfterChange({});
    // Nor do resizes while the parts go.
    Services.Media.ResizePlayerPages = {};
}

void Skarnel1::ServicesChanged()
{
    dispatcher_->UpdateToolAvailability();
}

QString Skarnel1::OptionsFilePath() const
{
    return ProgramFile(State().ProgramFolder, QStringLiteral("\\Options.INI"));
}

QString Skarnel1::ColorsFilePath() const
{
    return ProgramFile(State().ProgramFolder, QStringLiteral("\\Colors.INI"));
}

qreal Skarnel1::DotsPerInch() const
{
    const QScreen* shown = screen();
    return shown ? shown->logicalDotsPerInchX() : 96.0;
}

void Skarnel1::Form_Load()
{
    SharedState& state = State();

    if (const QScreen* shown = screen()) {
        const QSize size = shown->size();
        ScreenWidthTwips = PixelsToTwips(size.width(), DotsPerInch());
        const int heightTwips = PixelsToTwips(size.height(), DotsPerInch());
        ThumbCmFactorX = ScreenWidthTwips / 9600.0 * 1.4 * 544.26;
        ThumbCmFactorY = heightTwips / 7200.0 * 1.4 * 507.41;
    }
    state.FirstActivationPending = true;
    // The first activation puts the pointer back.
    startupCursor_ = std::make_unique<WaitCursor>();
    Timer1_Timer();

    GetCommandLine(Args, arguments_);
    const bool hasFile = !Args.Arg1.trimmed().isEmpty();
    state.ProgramFolder =
        FindProgramFolder(places_.ApplicationFolder, places_.DataFolder, hasFile).ProgramFolder;

    SetDefaultColors(state.Colors);
    state.CurrentPageNumber = 1;
    state.CurrentFileExt.clear();
    state.LastThumbFolder.clear();
    ReadColorsFile(state.Colors, ColorsFilePath());

    SetDefaultOptionsAndState();
    ReadOptionsFile(state.Options, OptionsFilePath());
    ToolsPage->Options->SetThumbCmFactors(ThumbCmFactorX, ThumbCmFactorY);
    ToolsPage->ShowSettingsOnPages();

    QSize freeArea;
    if (const QScreen* shown = screen())
        freeArea = shown->availableGeometry().size();
    ClampWindowGeometry(state.Options, PixelsToTwips(freeArea.width(), DotsPerInch()),
                        PixelsToTwips(freeArea.height(), DotsPerInch()));
    PlaceWindowFromOptions();
    // The splitter has its width only once the window shows at its size.
    splitterRatioPending_ = true;
    CallIfProvided(Services.Finding.GetLocalComputerName);

    // The play-list folders exist from the first start on.
    for (const QString& folder :
         {QStringLiteral("\\VideoPlayList\\"), QStringLiteral("\\MusicPlayList\\")})
        QDir().mkpath(ProgramFile(state.ProgramFolder, folder));
    CallIfProvided(Services.Media.LoadVideoPlayListNames);
    CallIfProvided(Services.Media.LoadMusicPlayListNames);
    media_->SetProgramFolder(state.ProgramFolder);
    CallIfProvided(Services.Media.PresetPlayers);

    InitRuntimeState(state,
                     {Services.Media.MinVideoBtn_Click, Services.SlideShow.ResetSlideShowSettings});
    finding_->DisableFileTools();
    ApplyWindowColors();
    SetUpToolbarOnLoad();
    state.QuickTipsOpen = state.Options.ShowTipsAtStartup;
}

void Skarnel1::SetDefaultOptionsAndState()
{
    SharedState& state = State();
    SetDefaultOptions(state.Options, state.ProgramFolder);
    setWindowTitle(kProgramTitle);
    state.InternetPictureLoading = false;
    state.FavoriteListFromPictures = false;
}

// The toolbar's part of the load step: the bands of the other tabs hidden,
// the filter tools added, the view style of the file list ticked.
void Skarnel1::SetUpToolbarOnLoad()
{
    ToolBarComponent& toolbar = *toolbar_;
    for (int band : {PicturesBand, PlayerBand, DocumentsBand, InternetBand, AddressBand})
        toolbar.SetBandVisible(band, false);
    toolbar.SetEnabled(QStringLiteral("ID_mnuPaste"), false);

    AddFilterTools(toolbar, State().ProgramFolder);
    toolbar.SetVisible(QStringLiteral("ID_Stop"), false);

    static const std::array<const char*, 4> viewTools = {"ID_LargeIcons", "ID_SmallIcons",
                                                         "ID_ListIcons", "ID_Details"};
    const int style = State().Options.FileListViewStyle;
    finding_->PTxShList1->SetViewStyle(style);
    if (style >= 0 && style < static_cast<int>(viewTools.size())) {
        ToolStateGuard guard;
        toolbar.SetState(QString::fromLatin1(viewTools[static_cast<size_t>(style)]), 1);
    }
    dispatcher_->SetScreenWidthTwips(ScreenWidthTwips);
    ServicesChanged();
}

void Skarnel1::Form_Activate()
{
    SharedState& state = State();
    // A message shown by the first activation lets the timers and the
    // window's activation call in again before it ends; those calls do
    // nothing.
    if (firstActivationRunning_)
        return;
    if (state.FirstActivationPending) {
        const QScopedValueRollback running(firstActivationRunning_, true);
        if (!state.Options.LastFolder.trimmed().isEmpty() && state.Options.SaveLastFolder) {
            if (finding_->ChangeListFolder(state.Options.LastFolder))
                finding_->FillPictureListFromFolder();
        }
        if (!Args.Arg1.trimmed().isEmpty()) {
            JoinCommandLineArgs(Args);
            const QString file = Args.Arg1;
            // Taken before it is shown, so that it is shown once.
            Args.Arg1.clear();
            const QString folder = QFileInfo(file).absolutePath();
            if (QFileInfo(folder).isDir())
                finding_->ChangeListFolder(folder);
            router_->DisplayFile(file);
            // Also a file that routing passes over (no extension, or one the
            // program does not know) is named.
            setWindowTitle(kProgramTitle + QStringLiteral(" - ") + file);
        } else {
            setWindowTitle(kProgramTitle);
        }
        startupCursor_.reset();
        // The filter name shows from the start, unless the screen is narrow.
        const QString filterName = QStringLiteral("ID_FilterName");
        if (ScreenWidthTwips == kNarrowScreenTwips)
            toolbar_->SetVisible(filterName, false);
        else
            toolbar_->SetCaption(filterName,
                                 FileFilters().FilterNames[kAllMultiMediaFilter].trimmed());
        state.FirstActivationPending = false;
    }
    if (state.QuickTipsOpen && state.Options.ShowTipsAtStartup)
        ShowQuickTips(this);
}

void Skarnel1::Form_Resize()
{
    if (isMinimized())
        return;
    CallIfProvided(Services.Media.ResizePlayerPages);
}

void Skarnel1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The pages that show have their new size already.
    Form_Resize();
}

void Skarnel1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Restored from the task bar at the size it had: no resize comes.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
    // The first activation waits for the window's first paint (below), so
    // the window shows before a picture named on the command line is read.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        !(State().FirstActivationPending && !firstPaintDone_))
        Form_Activate();
}

bool Skarnel1::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // The window has been painted once: the start-up finishes now, also
    // without a window manager that would activate the window.
    if (event->type() == QEvent::UpdateRequest && !firstPaintDone_ && isVisible()) {
        firstPaintDone_ = true;
        QTimer::singleShot(0, this, [this] {
            if (State().FirstActivationPending)
                Form_Activate();
        });
    }
    return handled;
}

void Skarnel1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Should no paint come (a window shown off screen), the start-up still
    // finishes.
    if (State().FirstActivationPending)
        QTimer::singleShot(1000, this, [this] {
            if (State().FirstActivationPending)
                Form_Activate();
        });
}

bool Skarnel1::eventFilter(QObject* watched, QEvent* event)
{
    // The splitter has its new size when the event comes, and its own
    // resize handling keeps the sizes set here.
    if (finding_ && watched == finding_->Splitter1 && event->type() == QEvent::Resize &&
        (splitterRatioPending_ || State().FirstActivationPending))
        ApplySplitterRatio();
    return QMainWindow::eventFilter(watched, event);
}

void Skarnel1::GoBackToPreviousTab()
{
    TabStrip1->Select(State().PreviousTabIndex);
}

void Skarnel1::Timer1_Timer()
{
    const ClockTargets targets = ClockTargetsFor(TabStrip1->SelectedIndex());
    const QDateTime now = QDateTime::currentDateTime();
    if (targets.MenuBarTools) {
        toolbar_->SetCaption(QStringLiteral("ID_Date"), ClockDate(now));
        toolbar_->SetCaption(QStringLiteral("ID_Time"), ClockTime(now));
    }
    if (targets.ToolsLabels && ToolsPage) {
        if (QLabel* date = ToolsPage->Label2[6])
            date->setText(ClockDate(now));
        if (QLabel* time = ToolsPage->Label2[7])
            time->setText(ClockTime(now));
    }
    if (targets.SlideLabels && slideShow_) {
        const SlideShowTab* slides = slideShow_->Page();
        if (QLabel* date = slides->Label2[8])
            date->setText(ClockDate(now));
        if (QLabel* time = slides->Label2[9])
            time->setText(ClockTime(now));
    }
}

void Skarnel1::RecordSplitterRatio()
{
    const QList<int> sizes = finding_->Splitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    State().Options.SplitterPercent = static_cast<int16_t>(
        SplitterPercentFor(sizes.value(0), total, State().Options.SplitterPercent));
}

// The tree pane takes SplitterPercent of the splitter's width: at every
// resize of the start-up, and at least once with the window shown.
void Skarnel1::ApplySplitterRatio()
{
    QSplitter* splitter = finding_->Splitter1;
    const int total = splitter->contentsRect().width() - splitter->handleWidth();
    if (splitter->count() != 2 || total <= 0)
        return;
    const int tree = total * State().Options.SplitterPercent / 100;
    splitter->setSizes({tree, total - tree});
    if (isVisible())
        splitterRatioPending_ = false;
}

void Skarnel1::PlaceWindowFromOptions()
{
    const OptionsRecord& options = State().Options;
    const qreal dpi = DotsPerInch();
    move(TwipsToPixels(options.MainWindowLeft, dpi), TwipsToPixels(options.MainWindowTop, dpi));
    resize(TwipsToPixels(options.MainWindowWidth, dpi),
           TwipsToPixels(options.MainWindowHeight, dpi));
}

void Skarnel1::StoreWindowGeometry()
{
    // A minimised or maximised window keeps the place it had when normal.
    const bool normal =
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    const QRect area = normal ? QRect(pos(), size()) : normalGeometry();
    if (!area.isValid())
        return;
    OptionsRecord& options = State().Options;
    const qreal dpi = DotsPerInch();
    options.MainWindowLeft = PixelsToTwips(area.left(), dpi);
    options.MainWindowTop = PixelsToTwips(area.top(), dpi);
    options.MainWindowHeight = PixelsToTwips(area.height(), dpi);
    options.MainWindowWidth = PixelsToTwips(area.width(), dpi);
}

void Skarnel1::SaveOptions()
{
    ::SaveOptions(State().Options, OptionsFilePath());
}

void Skarnel1::closeEvent(QCloseEvent* event)
{
    ShutdownSteps steps;
    steps.StopCD = Services.Media.StopCD;
    steps.SaveFileAs = Services.Pictures.SaveFileAs;
    steps.StoreWindowGeometry = [this] { StoreWindowGeometry(); };
    steps.CurrentFolder = [this] { return finding_->PTxShList1->CurrentFolder(); };
    steps.SaveOptions = [this] { SaveOptions(); };
    steps.CloseQuestions = {Services.Finding.QueryUnloadFavoriteLists,
                            Services.Media.QueryUnloadPlayLists};
    steps.UnloadWindows = {Services.Finding.UnloadHistoryAndFavorites,
                           Services.Finding.UnloadWindows,
                           Services.Documents.UnloadWindows,
                           Services.Pictures.UnloadWindows,
                           [] { CloseQuickTips(); },
                           [] { CloseAboutBox(); }};
    steps.CloseHelp = [this] { help_->CloseHelp(); };
    if (RunShutdown(steps))
        event->accept();
    else
        event->ignore();
}
