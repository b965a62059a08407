/*
 * Makes, loads and activates the main window for tests that need the whole program. SetUp runs
 * BeforeWindow, then builds the window and calls Form_Load; activation follows separately, with
 * the tips turned off first.
 */
#include "MainWindowStart.h"

#include <QDir>
#include <QImage>

#include "frame/Skarnel1.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"

QString SavePlainPicture(const QString& folder, const QString& name, QSize size, QColor color)
{
    const QString path = QDir(folder).filePath(name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path) ? path : QString();
}

void StartMainWindow(Skarnel1& window)
{
    window.Form_Load();
    State().Options.ShowTipsAtStartup = false;
    window.Form_Activate();
}

MainWindowTest::MainWindowTest() = default;
MainWindowTest::~MainWindowTest() = default;

void MainWindowTest::SetUp()
{
    ASSERT_TRUE(programDir.isValid());
    ASSERT_TRUE(dataDir.isValid());
    BeforeWindow();
    window =
        std::make_unique<Skarnel1>(QStringList{}, ProgramPlaces{programDir.path(), dataDir.path()});
    window->Form_Load();
}

void MainWindowTest::TearDown()
{
    // Destroys the window while the folders and scripted messages it uses still exist.
    window.reset();
}

void MainWindowTest::ActivateWindow()
{
    State().Options.ShowTipsAtStartup = false;
    window->Form_Activate();
}

void ShownMainWindowTest::SetUp()
{
    // A fatal failure in the base SetUp only leaves that function; without this wrapper the lines
    // below would go on and use a null window.
    ASSERT_NO_FATAL_FAILURE(MainWindowTest::SetUp());
    State().Options.ShowTipsAtStartup = false;
    window->show();
    ASSERT_TRUE(WaitFor([] { return !State().FirstActivationPending; }));
}
