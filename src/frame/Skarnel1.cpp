#include "frame/Skarnel1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>

#include "components/Toolbar.h"
#include "frame/ColorsFile.h"
#include "frame/CommandDispatcher.h"
#include "frame/CommandTable.h"
#include "frame/FilterTools.h"
#include "frame/MainTabs.h"
#include "frame/OptionsFile.h"
#include "frame/ProgramFolder.h"
#include "frame/RecentFiles.h"
#include "frame/RuntimeStart.h"
#include "frame/ToolbarDropDowns.h"
#include "frame/WindowGeometry.h"
#include "shared/FileFilters.h"
#include "shared/Messages.h"
#include "shared/ProgramFiles.h"
#include "shared/SharedState.h"
#include "shared/Twips.h"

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
}

Skarnel1::~Skarnel1() = default;

void Skarnel1::CreateToolbar()
{
    toolbar_ = std::make_unique<ToolBarComponent>();
    ToolBarComp1 = toolbar_.get();
    BuildCommandTable(*toolbar_);
    // The address band gets a row of its own under the tab bands.
    toolbar_->AttachTo(this, {AddressBand});

    dispatcher_ = std::make_unique<CommandDispatcher>(*toolbar_, Services, this);
    connect(toolbar_.get(), &ToolBarComponent::toolClick, this,
            [this](const QString& id) { dispatcher_->ToolBarComp1_ToolClick(id); });
    connect(toolbar_.get(), &ToolBarComponent::toolDropDown, this,
            [this](const QString& id) { ToolBarComp1_ToolDropDown(*toolbar_, id); });
    FillFrameServices();
    ServicesChanged();
}

void Skarnel1::FillFrameServices()
{
    FrameServices& frame = Services.Frame;
    frame.SelectTab = [this](int tabIndex) {
        if (tabIndex >= FindTab && tabIndex <= ToolsTab)
            TabStrip1->setCurrentIndex(tabIndex - 1);
    };
    frame.SelectedTab = [this] { return TabStrip1->currentIndex() + 1; };
    frame.UnloadMainWindow = [this] { close(); };
    frame.AddRecentViewMenuItem = [this](const QString& path) {
        ::AddRecentViewMenuItem(*toolbar_, State().ProgramFolder, path);
        dispatcher_->UpdateToolAvailability(path);
    };
    frame.ClearViewedFiles = [this] {
        RemoveRecentViewMenuItems(*toolbar_);
        Services.List3.Clear();
        Services.List6.Clear();
    };
    frame.SetToolStateAndRun = [this](const QString& id, int state) {
        dispatcher_->SetToolStateAndRun(id, state);
    };
}

void Skarnel1::ServicesChanged()
{
    dispatcher_->UpdateToolAvailability();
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
    if (style >= 0 && style < static_cast<int>(viewTools.size())) {
        ToolStateGuard guard;
        toolbar.SetState(QString::fromLatin1(viewTools[static_cast<size_t>(style)]), 1);
    }

    // The filter name shows from the start, unless the screen is too narrow.
    dispatcher_->SetScreenWidthTwips(ScreenWidthTwips);
    const QString filterName = QStringLiteral("ID_FilterName");
    if (ScreenWidthTwips == kNarrowScreenTwips)
        toolbar.SetVisible(filterName, false);
    else
        toolbar.SetCaption(filterName, FileFilters().FilterNames[kAllMultiMediaFilter].trimmed());
    ServicesChanged();
}

void Skarnel1::CreateTabs()
{
    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    for (const MainTab& tab : MainTabs()) {
        auto* page = new QWidget(TabStrip1);
        page->setObjectName(QStringLiteral("TabPanel%1").arg(tab.Index));
        TabPanels[static_cast<size_t>(tab.Index - 1)] = page;
        const int at = TabStrip1->addTab(page, tab.Caption);
        TabStrip1->setTabToolTip(at, tab.ToolTip);
    }
    setCentralWidget(TabStrip1);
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

    GetCommandLine(Args, arguments_);
    const bool hasFile = !Args.Arg1.trimmed().isEmpty();
    state.ProgramFolder =
        FindProgramFolder(places_.ApplicationFolder, places_.DataFolder, hasFile).ProgramFolder;

    SetDefaultColors(state.Colors);
    ReadColorsFile(state.Colors, ColorsFilePath());

    SetDefaultOptionsAndState();
    ReadOptionsFile(state.Options, OptionsFilePath());

    ClampWindowGeometry(state.Options);
    PlaceWindowFromOptions();

    InitRuntimeState(state);
    SetUpToolbarOnLoad();
}

void Skarnel1::SetDefaultOptionsAndState()
{
    SharedState& state = State();
    SetDefaultOptions(state.Options, state.ProgramFolder);
    setWindowTitle(kProgramTitle);
    VideoPlayerPreset = true;
    MusicPlayerPreset = false;
    state.InternetPictureLoading = false;
    state.FavoriteListFromPictures = false;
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
    StoreWindowGeometry();
    SaveOptions();
    event->accept();
}
