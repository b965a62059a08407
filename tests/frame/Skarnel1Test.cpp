/*
 * Drives the composed main window from load through activation and commands to closing, and checks
 * what it shows, stores and passes to its pages. Tests put the option, colour or sample files they
 * need into folders, build a window on them, call Form_Load and, where it matters, activate the
 * window directly or by showing it. Results are read from the window, from the shared State() and
 * from the options file written on closing. Stored files have to exist before Form_Load, while
 * changes to State().Options come after it, because the load fills them.
 */
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTimer>

#include "components/web/DocumentTextView.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedModalDialogs.h"
#include "finding/FileSearch.h"
#include "shared/FileFilters.h"
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/files/ShellFileList.h"
#include "fakes/ScriptedMessages.h"
#include "finding/FindingPart.h"
#include "frame/ColorsFile.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/OptionsFile.h"
#include "frame/Skarnel1.h"
#include "shared/ColorValues.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/Twips.h"
#include "support/AnimationFiles.h"
#include "support/EventLoopHelpers.h"
#include "web/DocumentsPart.h"

// The program folder is new for every test, so the load finds no Options.INI or Colors.INI unless
// the test has written one. The windows are locals of the test bodies and go before these members
// do, so the folders and the message recorder are still there when a window closes.
class Skarnel1Test : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no window is built on a
    // folder that could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(dataDir.isValid());
    }

    ProgramPlaces Places() const { return {programDir.path(), dataDir.path()}; }
    // The file that the window loads its options from and writes on closing, as it lies in the
    // first folder of Places().
    QString OptionsPath() const { return QDir(programDir.path()).filePath("Options.INI"); }

    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    ScriptedMessages messages;
};

TEST_F(Skarnel1Test, ShowsTheTitleAndTheEightTabs)
{
    Skarnel1 window({}, Places());
    window.Form_Load();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lumivex 2.0"));
    ASSERT_EQ(window.TabStrip1->Count(), 8);
    const QStringList captions = {"Find and Open", "Pictures",  "Videos",   "Music",
                                  "Slide Show",    "Documents", "Internet", "Tools"};
    for (int i = 0; i < 8; ++i) {
        // The strip numbers its tabs from 1, while its tab bar and MainTabs() count from 0. Hence
        // i + 1 here and plain i below: "Find and Open" is tab 1 of the strip and entry 0 of the
        // other two.
        EXPECT_EQ(window.TabStrip1->Caption(i + 1), captions[i]);
        EXPECT_EQ(window.TabStrip1->Bar()->tabToolTip(i),
                  MainTabs()[static_cast<size_t>(i)].ToolTip);
    }
    // The key is not the caption: the fifth tab reads "Slide Show" but its key is "Slide".
    EXPECT_EQ(MainTabs()[4].Key, QStringLiteral("Slide"));
}

TEST_F(Skarnel1Test, FirstStartRunsOnDefaultsAndClosingWritesTheOptions)
{
    {
        Skarnel1 window({}, Places());
        window.Form_Load();
        EXPECT_EQ(State().ProgramFolder, programDir.path());
        EXPECT_TRUE(messages.Texts().contains("Use the Utility Menu Option - Set Program Options"));
        EXPECT_TRUE(messages.Texts().contains("Use the Utility Menu Option - Set Window Colors"));
        EXPECT_EQ(State().Options.LastFolder, programDir.path());
        // Loading stores no options, even on a first start; closing does. The two play list
        // entries, in contrast, are there as soon as the load is over.
        EXPECT_FALSE(QFile::exists(OptionsPath()));
        EXPECT_TRUE(QDir(programDir.path()).exists("VideoPlayList"));
        EXPECT_TRUE(QDir(programDir.path()).exists("MusicPlayList"));
        window.close();
    }
    EXPECT_TRUE(QFile::exists(OptionsPath()));
    // The colours file is written only by the colour page's Apply.
    EXPECT_FALSE(QFile::exists(QDir(programDir.path()).filePath("Colors.INI")));
}

TEST_F(Skarnel1Test, GeometryComesFromTheOptionsInTwipsAndGoesBackOnClose)
{
    // The two sizes are judged separately: the width of 9000 is kept although the height of 400 is
    // replaced by 7000. At 96 dpi a pixel is 15 twips, so the window is 600 pixels wide and about
    // 467 high, at (100, 60).
    OptionsRecord stored;
    SetDefaultOptions(stored, programDir.path());
    stored.MainWindowLeft = 1500;
    stored.MainWindowTop = 900;
    stored.MainWindowWidth = 9000;
    stored.MainWindowHeight = 400; // too small: start-up gives the default
    ASSERT_TRUE(SaveOptions(stored, OptionsPath()));

    Skarnel1 window({}, Places());
    window.Form_Load();
    const qreal dpi = window.screen()->logicalDotsPerInchX();
    EXPECT_EQ(window.width(), TwipsToPixels(9000, dpi));
    EXPECT_EQ(window.height(), TwipsToPixels(7000, dpi));
    EXPECT_EQ(window.pos(), QPoint(TwipsToPixels(1500, dpi), TwipsToPixels(900, dpi)));

    window.resize(TwipsToPixels(12000, dpi), TwipsToPixels(6000, dpi));
    window.close();

    OptionsRecord reread;
    ReadOptionsFile(reread, OptionsPath());
    // Sizes pass through whole pixels on their way back, so they may be off by part of a pixel; 15
    // twips is one pixel at 96 dpi. The position was not touched after the load and has to return
    // as it was stored.
    EXPECT_NEAR(reread.MainWindowWidth, 12000, 15);
    EXPECT_NEAR(reread.MainWindowHeight, 6000, 15);
    EXPECT_NEAR(reread.MainWindowLeft, 1500, 15);
    EXPECT_NEAR(reread.MainWindowTop, 900, 15);
}

// A picture named on the command line is read only once the window has
// been painted: a large one no longer keeps the window from showing.
TEST_F(Skarnel1Test, TheWindowIsPaintedBeforeACommandLinePictureIsRead)
{
    QTemporaryDir files;
    const QString picture = QDir(files.path()).filePath("first.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));

    Skarnel1 window({picture}, Places());
    window.Form_Load();
    State().Options.ShowTipsAtStartup = false;
    // Counts the paint and update events sent to the window itself. The filter returns false, so
    // the events still reach the window and it really paints. Qt drops a filter object that is
    // destroyed, so the counter may go before the window does.
    struct PaintCounter : QObject
    {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint)
                ++Paints;
            return false;
        }
    } counter;
    window.installEventFilter(&counter);
    // Stays at -1 if no picture is ever loaded, so the check for more than 0 fails both for a load
    // that never came and for one that came before the first paint.
    int paintsBeforeLoad = -1;
    const PathProcedure load = window.Services.Pictures.LoadImage;
    // Notes the paints seen so far, then hands the path to the real loader, so that the picture is
    // still shown and the caption still set.
    window.Services.Pictures.LoadImage = [&](const QString& path) {
        paintsBeforeLoad = counter.Paints;
        load(path);
    };
    window.show();
    ASSERT_TRUE(WaitFor([] { return !State().FirstActivationPending; }));
    EXPECT_EQ(State().LoadedPictureFile, picture);
    EXPECT_GT(paintsBeforeLoad, 0);
    EXPECT_EQ(window.windowTitle(), "Lumivex 2.0 - " + picture);
    // The replacement refers to locals declared after the window, which are destroyed before it.
    // The real loader goes back in before the window closes.
    window.Services.Pictures.LoadImage = load;
    window.close();
}

TEST_F(Skarnel1Test, AFileOnTheCommandLineIsShownOnTheTabOfItsClass)
{
    QTemporaryDir files;
    const QString picture = QDir(files.path()).filePath("beach day.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(picture));
    const QString text = QDir(files.path()).filePath("notes.txt");
    QFile note(text);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("hello\r\n");
    note.close();

    {
        Skarnel1 window({picture}, Places());
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        EXPECT_EQ(window.windowTitle(), "Lumivex 2.0"); // nothing shown before activation
        // Called directly, on a window that is not shown, the activation has loaded the picture by
        // the time it returns, so the checks need no waiting.
        window.Form_Activate();
        EXPECT_EQ(State().LoadedPictureFile, picture);
        EXPECT_EQ(window.windowTitle(), "Lumivex 2.0 - " + picture);
        EXPECT_TRUE(window.Services.List3.Entries.contains(picture));
        // The argument is used up once its file is shown.
        EXPECT_TRUE(window.Args.Arg1.isEmpty());
    }
    // State() outlives the window. Without the reset the second window would start with the first
    // one's loaded picture and with its first activation already done.
    ResetSharedState();
    {
        Skarnel1 window({text}, Places());
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        window.Form_Activate();
        EXPECT_EQ(window.TabStrip1->SelectedIndex(), DocumentsTab);
    }
}

// What the composed window wires, checked on the window itself: the stored
// colours and options reach the pages and the file list it builds.
TEST_F(Skarnel1Test, StoredColoursAndTheFileListOptionReachTheComposedPages)
{
    // The colours checked below all differ, so a page that was given another page's colour fails.
    // The slide page has no colour of its own name: it takes ServiceBackColor.
    ColorScheme scheme;
    SetDefaultColors(scheme);
    scheme.ServiceBackColor = 0x203040;
    scheme.PictureBackColor = 0x102030;
    scheme.VideoBackColor = 0x405060;
    scheme.MusicBackColor = 0x506070;
    scheme.DocumentBackColor = 0x607080;
    scheme.InternetBackColor = 0x708090;
    ASSERT_TRUE(SaveColors(scheme, QDir(programDir.path()).filePath("Colors.INI")));

    QTemporaryDir folder;
    // A leading dot makes a file hidden on Unix-like systems. Both files stay empty, as the checks
    // compare just their names.
    for (const char* name : {"seen.jpg", ".hidden.jpg"}) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    OptionsRecord stored;
    SetDefaultOptions(stored, programDir.path());
    stored.FileListOption = true;
    stored.LastFolder = folder.path();
    ASSERT_TRUE(SaveOptions(stored, OptionsPath()));

    Skarnel1 window({}, Places());
    window.Form_Load();
    // Falls back to the page itself when it has no layout, an empty one, or a first item that is
    // not a widget.
    const auto pageBack = [&](int tab) {
        QWidget* page = window.TabStrip1->Page(tab);
        // The page itself, or the part's panel that fills it.
        QWidget* panel = page->layout() && page->layout()->count() > 0
                             ? page->layout()->itemAt(0)->widget()
                             : nullptr;
        return (panel ? panel : page)->palette().color(QPalette::Window);
    };
    EXPECT_EQ(pageBack(PicturesTab), ToQColor(scheme.PictureBackColor));
    EXPECT_EQ(pageBack(VideosTab), ToQColor(scheme.VideoBackColor));
    EXPECT_EQ(pageBack(MusicTab), ToQColor(scheme.MusicBackColor));
    EXPECT_EQ(pageBack(SlideTab), ToQColor(scheme.ServiceBackColor));
    EXPECT_EQ(pageBack(DocumentsTab), ToQColor(scheme.DocumentBackColor));
    EXPECT_EQ(pageBack(InternetTab), ToQColor(scheme.InternetBackColor));

    // The option shows hidden files in the Find list; Apply with it off
    // hides them again.
    State().Options.ShowTipsAtStartup = false;
    window.Form_Activate();
    ShellFileList* list = window.Finding().PTxShList1;
    // The names come in the order of the list, so the comparisons below check the sorting as well
    // as which files are listed.
    const auto listed = [&] {
        QStringList names;
        for (int i = 0; i < list->ItemCount(); ++i)
            names << QFileInfo(list->ItemPath(i)).fileName();
        return names;
    };
    EXPECT_EQ(listed(), (QStringList{".hidden.jpg", "seen.jpg"}));
    State().Options.FileListOption = false;
    window.ApplyWindowColors();
    EXPECT_EQ(listed(), QStringList{"seen.jpg"});
}

namespace {

// Takes a point in the widget's own coordinates. sendEvent delivers at once instead of queueing,
// so the effect of a click can be checked on the next line. The last button argument is the state
// after the event, which is why a release reports no button held.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Runs the event loop for a while, the clock's ticks and queued work included.
void Settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // ms is the least time spent here; a slow handler can stretch it. The 20 limits a single pass,
    // so the clock is looked at again while events keep coming.
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

// The path once seen to send the Find tab back to Pictures: a picture on the
// command line, Pictures, Find, a double-click on a JPEG, Open File with
// another Application failing with its message, then Find again, also from
// the Tools tab. The tab clicked stays, and the bar names the page shown.
TEST_F(Skarnel1Test, TheFindTabStaysAfterADoubleClickedPictureAndAFailedOpenWith)
{
    QTemporaryDir files;
    const auto picture = [&](const char* name, Qt::GlobalColor color) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(color);
        const QString path = QDir(files.path()).filePath(name);
        // EXPECT and not ASSERT: GoogleTest's fatal checks return without a value, which a lambda
        // that returns a path can't do.
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    };
    const QString first = picture("first.jpg", Qt::red);
    const QString second = picture("second.jpg", Qt::green);

    Skarnel1 window({first}, Places());
    window.Form_Load();
    State().Options.ShowTipsAtStartup = false;
    window.show();
    window.Form_Activate();
    QTabBar* bar = window.TabStrip1->Bar();
    const auto click = [&](int tab) {
        SendMouse(bar, QEvent::MouseButtonPress, bar->tabRect(tab - 1).center());
        SendMouse(bar, QEvent::MouseButtonRelease, bar->tabRect(tab - 1).center());
    };
    // The strip's selection, the bar's highlighted tab and the visible panel are compared
    // separately, since a page switched without the bar would leave them disagreeing. isVisible()
    // is true only inside a shown window, so the test has to call show() first.
    const auto showing = [&](int tab) {
        return window.TabStrip1->SelectedIndex() == tab && bar->currentIndex() == tab - 1 &&
               window.TabPanels[static_cast<size_t>(tab - 1)]->isVisible();
    };
    click(PicturesTab);
    click(FindTab);
    ASSERT_TRUE(showing(FindTab));

    // The double-click shows the picture on its tab.
    ShellFileList* list = window.Finding().PTxShList1;
    QListView* view = list->IconView();
    // The list already stands on the folder of the command-line picture. Its rows are taken to
    // follow the folder's sorted names: first.jpg is row 0 and second.jpg row 1.
    const int row =
        static_cast<int>(QDir(files.path()).entryList(QDir::Files).indexOf("second.jpg"));
    const QModelIndex item = view->model()->index(row, 0);
    // Shown in the list (asking for its place lays out what is pending).
    ASSERT_TRUE(WaitFor([&] { return view->visualRect(item).isValid(); }));
    const QPoint at = view->visualRect(item).center();
    QWidget* surface = view->viewport();
    // A Qt item view accepts a double-click just on the item it last saw pressed, so a second
    // press at the same point goes before the double-click event.
    SendMouse(surface, QEvent::MouseButtonPress, at);
    SendMouse(surface, QEvent::MouseButtonRelease, at);
    SendMouse(surface, QEvent::MouseButtonPress, at);
    SendMouse(surface, QEvent::MouseButtonDblClick, at);
    SendMouse(surface, QEvent::MouseButtonRelease, at);
    ASSERT_EQ(State().LoadedPictureFile, second);
    ASSERT_TRUE(showing(PicturesTab));

    // Open with another program fails with its message.
    window.Services.Frame.OpenWithAssociatedProgram = [] {
        ShowMessage(QStringLiteral("Error Loading File Type - Check Explorer Options to set up "
                                   "Program for this File Type - JPG"));
    };
    window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_mnuOpenOLE"));
    ASSERT_TRUE(messages.Texts().last().startsWith("Error Loading File Type"));

    int ticks = 0;
    QObject::connect(window.Timer1, &QTimer::timeout, &window, [&ticks] { ++ticks; });
    // The first round stays on the Find tab until the window's timer has fired after the click, as
    // a tick could move the tab. The later rounds give queued work 60 ms each, which keeps six
    // rounds short.
    for (int attempt = 0; attempt < 6; ++attempt) {
        click(FindTab);
        if (attempt == 0) { // past a tick of the clock
            const int before = ticks;
            ASSERT_TRUE(WaitFor([&] { return ticks > before; }));
        } else {
            Settle(60);
        }
        EXPECT_TRUE(showing(FindTab)) << attempt;
        click(ToolsTab);
        EXPECT_TRUE(showing(ToolsTab)) << attempt;
    }
    click(FindTab);
    EXPECT_TRUE(showing(FindTab));
    // The last move was from Tools to Find, so Tools is the previous tab. The picture opened by
    // the double-click is still the loaded one: changing tabs has not replaced it.
    EXPECT_EQ(State().PreviousTabIndex, ToolsTab);
    EXPECT_EQ(State().LoadedPictureFile, second);
}

TEST_F(Skarnel1Test, DocumentsShowOnTheirTabAndItsToolsActOnThem)
{
    QTemporaryDir files;
    const QString first = QDir(files.path()).filePath("first.txt");
    const QString second = QDir(files.path()).filePath("second.log");
    // Each file holds its base name and " text", so the text shown tells which document it is.
    // "first text" is 10 bytes, the size that Properties has to report further down. The QFile
    // closes at the end of each round, which puts the bytes on disk before the window reads them.
    for (const QString& path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QFileInfo(path).baseName().toUtf8() + " text");
    }
    Skarnel1 window({}, Places());
    window.Form_Load();
    messages.Clear();
    DocumentsPart& documents = window.Documents();
    // The text may arrive after the call that asked for it, so this polls until it matches or the
    // time runs out.
    auto shows = [&](const QString& text) {
        return WaitFor([&] { return documents.Text1()->toPlainText() == text; }, 20000);
    };

    window.Services.Frame.DisplayFile(first);
    // Asked for without waiting for the first document: the later request has to win, and both
    // still enter the list in the order they were opened.
    window.Services.Frame.DisplayFile(second);
    ASSERT_TRUE(shows("second text"));
    EXPECT_EQ(window.TabStrip1->SelectedIndex(), DocumentsTab);
    EXPECT_EQ(window.Services.List6.Entries, QStringList({first, second}));
    EXPECT_EQ(window.ToolBarComp1->State(second), 1); // its View-menu entry
    for (const char* tool : {"ID_TxtBack", "ID_TxtForward", "ID_TxtSave", "ID_TxtPrint",
                             "ID_TxtProperties", "ID_mnuCopy"})
        EXPECT_TRUE(window.ToolBarComp1->Available(tool)) << tool;

    // Nothing has been selected in the text, and the copy takes the whole of it.
    window.Dispatcher().ToolBarComp1_ToolClick("ID_mnuCopy");
    EXPECT_EQ(QApplication::clipboard()->text(), "second text");

    // Back moves the list's selected entry along with the text. Properties then reports on
    // first.txt, which shows that the commands follow this selection and not the document opened
    // last.
    window.Dispatcher().ToolBarComp1_ToolClick("ID_TxtBack");
    ASSERT_TRUE(shows("first text"));
    EXPECT_EQ(window.Services.List6.SelectedEntry(), first);
    window.Dispatcher().ToolBarComp1_ToolClick("ID_TxtProperties");
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_TRUE(messages.Texts().last().startsWith("File: " + first + "\n\nSize:  10 Bytes "));

    // Shown again from the file list, a listed document becomes the one the
    // commands act on.
    window.Services.Frame.DisplayFile(second);
    ASSERT_TRUE(shows("second text"));
    EXPECT_EQ(window.Services.List6.SelectedEntry(), second);
    // Showing a listed document again selects its entry and adds no second one.
    EXPECT_EQ(window.Services.List6.ListCount(), 2);
}

TEST_F(Skarnel1Test, TheSearchCommandsAndTheComputerNameAreWired)
{
    // The computer's own name is taken at the first start-up.
    Skarnel1 window({}, Places());
    window.Form_Load();
    EXPECT_EQ(State().Options.NetworkComputer, QSysInfo::machineHostName().toUpper());
    EXPECT_FALSE(State().Options.AskComputerName);

    // Find Next through the toolbar: the filter of the file type is applied
    // and the walk from the top finds the folder under the home folder.
    const QString folder = QDir::home().filePath("wiring/found");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "/match.lumivexfind");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    State().FILE_TYPE = "*.LUMIVEXFIND";
    State().FindFileType = kAllFilesFilter;
    // Set to 0 here so that kAllFilesFilter, checked after the walk, must have come from the
    // search.
    State().CurrentFilterIndex = 0;
    window.Dispatcher().ToolBarComp1_ToolClick("ID_FindNext");
    // The walk goes on after the click has returned, and Find stays disabled until it ends. This
    // check has to come before anything runs the event loop, or the search might already be over.
    EXPECT_FALSE(window.ToolBarComp1->Enabled("ID_Find"));
    ASSERT_TRUE(WaitFor([&window] { return !window.Search().Running(); }));
    EXPECT_EQ(window.Finding().PTxShList1->CurrentFolder(), folder);
    EXPECT_EQ(State().CurrentFilterIndex, kAllFilesFilter);
    EXPECT_TRUE(window.ToolBarComp1->Enabled("ID_Find"));
    EXPECT_EQ(window.windowTitle(), "Lumivex 2.0 - found");
    // Removes the tree from its top folder, as no QTemporaryDir cleans up in the home folder.
    QDir(QDir::home().filePath("wiring")).removeRecursively();

    // Set Computer Name: the name chosen in the chooser.
    ScriptedModalDialogs dialogs;
    // Queued before the command is sent, because a modal box keeps the click from returning until
    // it is closed, and this step is what closes it.
    dialogs.Then([](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("ComputerList");
        list->setCurrentRow(0); // this machine
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The start-up has already stored this machine's name, so a different one is put in first;
    // otherwise the check would pass without the chooser doing anything.
    State().Options.NetworkComputer = "SOMEONE";
    window.Dispatcher().ToolBarComp1_ToolClick("ID_mnuUtilitiesSetComputer");
    EXPECT_EQ(State().Options.NetworkComputer, QSysInfo::machineHostName().toUpper());
    EXPECT_FALSE(State().Options.AskComputerName);
}

TEST_F(Skarnel1Test, AFoldersFirstPictureIsNoEpsReadButTheUsersOpenIs)
{
    QTemporaryDir files;
    QImage preview(20, 10, QImage::Format_RGB32);
    preview.fill(Qt::darkGreen);
    const QString eps = QDir(files.path()).filePath("drawing.eps");
    {
        QFile file(eps);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(EpsWithPreview(RedBoxEps(40, 20), preview));
    }
    Skarnel1 window({}, Places());
    window.Form_Load();
    State().Options.ShowTipsAtStartup = false;
    window.show();
    window.Form_Activate();
    // Lets the start-up finish first, so that its own work can't mix with the folder change below.
    ASSERT_TRUE(WaitFor([] { return !State().FirstActivationPending; }));

    // Entering the folder loads its first picture without the user asking.
    ASSERT_TRUE(window.Finding().ChangeListFolder(files.path()));
    // The file is entered in the picture list although it is not shown, and the refusal is
    // reported by a message.
    EXPECT_EQ(window.Services.List3.Entries, QStringList{eps});
    EXPECT_NE(State().LoadedPictureFile, eps);
    EXPECT_EQ(messages.Texts().last(), "Cannot Display this File - " + eps);

    // Opened by the user, it shows.
    window.Services.Frame.DisplayFile(eps);
    EXPECT_EQ(State().LoadedPictureFile, eps);
    window.close();
}
