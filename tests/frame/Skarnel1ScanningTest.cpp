// The main window's File menu scans through the real scanner layer, here
// SANE's test backend alone.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/pictures/PictureView.h"
#include "components/window/TabStrip.h"
#include "components/window/Toolbar.h"
#include "fakes/ScriptedMessages.h"
#include "frame/CommandDispatcher.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "pictures/Scanning.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"

// The scan is started the way the user starts it, by the menu command, while the settings box is
// replaced by a function, so nothing waits for input.
TEST(Skarnel1ScanningTest, AcquireFromTheMenuShowsTheScanOnThePicturesTab)
{
    QTemporaryDir programDir, dataDir, saneConfig;
    QFile conf(QDir(saneConfig.path()).filePath(QStringLiteral("dll.conf")));
    // SANE reads the names of its backends from dll.conf in the folder SANE_CONFIG_DIR gives. Both
    // are in place before the window exists, so the scanner layer can't start on the machine's own
    // configuration.
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("test\n");
    conf.close();
    qputenv("SANE_CONFIG_DIR", saneConfig.path().toUtf8());
    ScriptedMessages messages;

    {
        Skarnel1 window({}, {programDir.path(), dataDir.path()});
        window.Form_Load();
        // Switched off after Form_Load, which fills the options, and before the activation that
        // would show the tips.
        State().Options.ShowTipsAtStartup = false;
        window.Form_Activate();
        ScanningDialogs dialogs;
        dialogs.ChooseSettings = [](const ScannerDevice&, const ScanOptions&) {
            ScanSettings settings;
            settings.Mode = QStringLiteral("Color");
            settings.Resolution = 100;
            // br-x and br-y are the far corner of the scanned area. In millimetres, 51 by 25 at
            // 100 dpi gives about 200 by 98 pixels, a quick scan.
            settings.MoreOptions = {{QStringLiteral("br-x"), 51}, {QStringLiteral("br-y"), 25}};
            return std::optional<ScanSettings>(settings);
        };
        window.Scanning().SetDialogs(dialogs);
        // Drops the start-up's messages, so the check after the scan sees its own alone.
        messages.Clear();

        ASSERT_TRUE(window.ToolBarComp1->Enabled(QStringLiteral("ID_mnuTwainAcquirePicture")));
        window.Dispatcher().ToolBarComp1_ToolClick(QStringLiteral("ID_mnuTwainAcquirePicture"));
        ASSERT_TRUE(WaitFor([&] { return !window.Scanning().Busy(); }));

        EXPECT_TRUE(messages.Shown().isEmpty())
            << messages.Texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("TWAIN ACQUIRE IMAGE"));
        EXPECT_EQ(window.TabStrip1->SelectedIndex(), PicturesTab);
        EXPECT_TRUE(State().NEEDSAVE_FLG);
        EXPECT_TRUE(State().AcquiredPictureUnsaved);
        // A scan has no file yet, so it adds no entry to the list of opened pictures.
        EXPECT_TRUE(window.Services.List3.Entries.isEmpty());
        messages.Answer(MessageAnswer::No); // closing asks to save the scan
    }
}
