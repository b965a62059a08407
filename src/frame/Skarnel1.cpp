#include "frame/Skarnel1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>

#include "frame/ColorsFile.h"
#include "frame/MainTabs.h"
#include "frame/OptionsFile.h"
#include "frame/ProgramFolder.h"
#include "frame/RuntimeStart.h"
#include "frame/WindowGeometry.h"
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
}

Skarnel1::~Skarnel1() = default;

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
