// Test main shared by every test program.
//
// Before anything else it points HOME and the XDG folders at a temporary
// folder of its own, so no test reads or writes a real user's settings. It
// creates a QApplication, on the offscreen platform when no display is set
// (test discovery runs the programs at build time, often without one).
// Every test starts on a freshly started program's shared state.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "shared/SharedState.h"
#include "support/TestEnvironment.h"

namespace {
// Runs before the fixture is made, so its constructor and SetUp already
// see the start values.
class SharedStateReset : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ResetSharedState(); }
};
} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/lumivex-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    PointUserFoldersAt(home.path());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The players run on GStreamer, which also plays without a sound card.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");

    // The browser engine: no sandbox for root, drawing in software, as the
    // program sets it up. (A test program that links the engine gets the
    // engine's shared drawing contexts from its library.)
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvorin"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumivex"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedStateReset);
    return RUN_ALL_TESTS();
}
