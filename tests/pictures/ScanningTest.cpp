// Select Source and Acquire over a fake scanner, with the pictures part on a
// window of its own.

#include <QSettings>

#include "PicturesFixture.h"
#include "fakes/FakeScanner.h"
#include "pictures/Scanning.h"

namespace {

// Runs ScanningCommands over a fake scanner and scripted dialogs: sourceAnswer_ and
// settingsAnswer_ decide what the user picks, and the recording members show what the commands
// handed to the dialogs.
class ScanningTest : public PicturesFixture
{
protected:
    void SetUp() override
    {
        PicturesFixture::SetUp();
        // The chosen source outlives a ScanningCommands object, so the stored group is cleared
        // here and again in TearDown; otherwise one test's choice could decide the scanner in the
        // next.
        QSettings().remove(QStringLiteral("Scanning"));
        QImage scan(30, 20, QImage::Format_Grayscale8);
        scan.fill(200);
        scanner_.ScanPicture = PictureValue::FromImage(scan);
        commands_ = std::make_unique<ScanningCommands>(scanner_, *part_, Dialogs());
    }

    void TearDown() override
    {
        // The commands were built on *part_, so they go before the base class tears its own things
        // down.
        commands_.reset();
        QSettings().remove(QStringLiteral("Scanning"));
        PicturesFixture::TearDown();
    }

    // The callbacks stand in for the user. They store what a test needs to see in members and,
    // where an answer is due, return the one set by the test. They capture this, so the fixture
    // must outlive commands_.
    ScanningDialogs Dialogs()
    {
        ScanningDialogs dialogs;
        dialogs.ChooseSource = [this](const QList<ScannerDevice>& devices, const QString& current) {
            offeredDevices_ = devices;
            offeredCurrent_ = current;
            return sourceAnswer_;
        };
        dialogs.ChooseSettings = [this](const ScannerDevice& device, const ScanOptions&) {
            settingsDevice_ = device.Name;
            return settingsAnswer_;
        };
        // The cancel function is kept instead of being run, so a test can press Cancel at a moment
        // of its choosing while a scan is held.
        dialogs.ShowProgress = [this](std::function<void()> cancel) {
            progressEvents_ << QStringLiteral("show");
            cancelProgress_ = std::move(cancel);
        };
        dialogs.UpdateProgress = [this](int percent) {
            progressEvents_ << QString::number(percent);
        };
        dialogs.HideProgress = [this] { progressEvents_ << QStringLiteral("hide"); };
        return dialogs;
    }

    // Compares size and pixels, as QImage equality does, so a scan has to differ from the loaded
    // picture for this to tell them apart: 30 x 20 gray against 10 x 10 red.
    bool ShowsScan() const
    {
        return part_->Image1()->Picture().Image() == scanner_.ScanPicture.Image();
    }

    FakeScanner scanner_;
    std::unique_ptr<ScanningCommands> commands_;
    // No value means the dialog was cancelled. The source dialog starts out cancelled, the
    // settings dialog starts out accepted with default settings.
    std::optional<QString> sourceAnswer_;
    std::optional<ScanSettings> settingsAnswer_ = ScanSettings{};
    QList<ScannerDevice> offeredDevices_;
    QString offeredCurrent_;
    QString settingsDevice_;
    QStringList progressEvents_;
    std::function<void()> cancelProgress_;
};

} // namespace

TEST_F(ScanningTest, EveryFailureShowsItsCodeAndTextUnderTheScanningTitle)
{
    const QString loaded = MakePicture(QStringLiteral("a.png"), {10, 10}, Qt::red);
    part_->LoadImage(loaded);
    tabs_.clear();
    struct Case
    {
        const char* Name;
        std::function<void()> Arrange;
        QString Text;
    };
    // The cases fail at successive stages: listing the devices, reading the options, the settings
    // dialog and the scan itself. A cancelled dialog is reported like a failure, with code 20090.
    const Case cases[] = {
        {"no scanning library", [this] { scanner_.DevicesCode = ScanError::NoScanningLibrary; },
         QStringLiteral("Error '20079, Twain source manager not found' was generated.")},
        {"no scanner", [this] { scanner_.DevicesCode = ScanError::NoDevice; },
         QStringLiteral("Error '20082, Twain no Data Source' was generated.")},
        {"busy device", [this] { scanner_.OptionsCode = ScanError::DeviceBusy; },
         QStringLiteral(
             "Error '20083, Twain DS is connected to max possible apps' was generated.")},
        {"scan dialog cancelled", [this] { settingsAnswer_.reset(); },
         QStringLiteral("Error '20090, Twain operation was cancelled' was generated.")},
        {"device failure", [this] { scanner_.ScanCode = ScanError::Failure; },
         QStringLiteral("Error '20080, Twain failure due to unknown causes' was generated.")},
        {"too large", [this] { scanner_.ScanCode = ScanError::NotEnoughMemory; },
         QStringLiteral(
             "Error '20081, Twain not enough memory to perform operation' was generated.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Assigning over scanner_ resets the codes and recorded calls but keeps the same object,
        // which is the one commands_ works with. Arrange must run after these resets, or its
        // failure would be wiped out.
        scanner_ = FakeScanner();
        scanner_.ScanPicture = PictureValue::FromImage(QImage(5, 5, QImage::Format_RGB32));
        settingsAnswer_ = ScanSettings{};
        messages_.Clear();
        c.Arrange();
        // Raised beforehand so that the check below proves a failed acquire lowers it.
        State().AcquiredPictureUnsaved = true;
        commands_->AcquireTwainPicture();
        ASSERT_EQ(messages_.Shown().size(), 1);
        EXPECT_EQ(messages_.Shown()[0].Text, c.Text);
        EXPECT_EQ(messages_.Shown()[0].Title, QStringLiteral("File Information Error"));
        EXPECT_EQ(messages_.Shown()[0].Buttons, MessageButtons::Ok);
        // Nothing of a failed acquire reaches the view or the names.
        EXPECT_FALSE(State().AcquiredPictureUnsaved);
        EXPECT_EQ(State().LoadedPictureFile, loaded);
        EXPECT_EQ(ShownColor(), QColor(Qt::red));
        EXPECT_TRUE(tabs_.isEmpty());
        EXPECT_TRUE(window_.Captions.isEmpty());
        // A run left busy would make the next case's acquire do nothing, and no message would
        // appear.
        EXPECT_FALSE(commands_->Busy());
    }

    // Select Source reports the same way.
    scanner_.DevicesCode = ScanError::NoDevice;
    messages_.Clear();
    commands_->SelectTwainSource();
    ASSERT_EQ(messages_.Shown().size(), 1);
    EXPECT_EQ(messages_.Shown()[0].Title, QStringLiteral("File Information Error"));
}

TEST_F(ScanningTest, SelectSourceKeepsTheChoiceAndChangesNoPictureTabOrCaption)
{
    const QString loaded = MakePicture(QStringLiteral("a.png"), {10, 10}, Qt::red);
    part_->LoadImage(loaded);
    tabs_.clear();

    // The second of the two scanners is picked, so the choice cannot be mistaken for the fallback
    // to the first, fake:0.
    sourceAnswer_ = QStringLiteral("fake:1");
    commands_->SelectTwainSource();
    EXPECT_EQ(offeredDevices_.size(), 2);
    EXPECT_EQ(ScanningCommands::ChosenSource(), QStringLiteral("fake:1"));

    // Cancel keeps the previous choice, which the dialog was shown.
    sourceAnswer_.reset();
    commands_->SelectTwainSource();
    EXPECT_EQ(offeredCurrent_, QStringLiteral("fake:1"));
    EXPECT_EQ(ScanningCommands::ChosenSource(), QStringLiteral("fake:1"));

    EXPECT_EQ(State().LoadedPictureFile, loaded);
    EXPECT_EQ(ShownColor(), QColor(Qt::red));
    EXPECT_TRUE(tabs_.isEmpty());
    EXPECT_TRUE(window_.Captions.isEmpty());
    EXPECT_TRUE(messages_.Shown().isEmpty());
    EXPECT_FALSE(scanner_.Calls.contains(QStringLiteral("scan fake:1")));

    // Acquire uses the chosen scanner; a chosen one that is gone gives way
    // to the first found.
    commands_->AcquireTwainPicture();
    EXPECT_EQ(settingsDevice_, QStringLiteral("fake:1"));
    ScanningCommands::SetChosenSource(QStringLiteral("gone:7"));
    // The scan just acquired counts as unsaved, and acquiring again would first ask about saving
    // it. Lowering the flag takes that question away, so the run goes straight on to the settings
    // dialog.
    State().NEEDSAVE_FLG = false;
    commands_->AcquireTwainPicture();
    EXPECT_EQ(settingsDevice_, QStringLiteral("fake:0"));
}

TEST_F(ScanningTest, AnAcquiredPictureIsTheCurrentUnsavedOneAndTheResetKeepsIt)
{
    const QString loaded = MakePicture(QStringLiteral("a.png"), {10, 10}, Qt::red);
    part_->LoadImage(loaded);
    const QStringList listBefore = List3Entries();
    tabs_.clear();
    ScanSettings chosen;
    chosen.Mode = QStringLiteral("Gray");
    chosen.Resolution = 100;
    settingsAnswer_ = chosen;

    commands_->AcquireTwainPicture();

    EXPECT_TRUE(messages_.Shown().isEmpty());
    EXPECT_EQ(scanner_.LastSettings.Mode, QStringLiteral("Gray"));
    EXPECT_EQ(scanner_.LastSettings.Resolution, 100);
    EXPECT_TRUE(ShowsScan());
    EXPECT_TRUE(part_->Image1()->isVisible());
    // A scan has no file, so this fixed text takes the place of the path in both names and in the
    // caption, and the list gains no entry.
    EXPECT_EQ(State().CurrentFile, QStringLiteral("TWAIN ACQUIRE IMAGE"));
    EXPECT_EQ(State().LoadedPictureFile, QStringLiteral("TWAIN ACQUIRE IMAGE"));
    EXPECT_TRUE(State().AcquiredPictureUnsaved);
    EXPECT_TRUE(State().NEEDSAVE_FLG);
    EXPECT_EQ(tabs_, QList<int>{2});
    EXPECT_EQ(window_.Captions, QStringList{QStringLiteral("TWAIN ACQUIRE IMAGE")});
    EXPECT_EQ(List3Entries(), listBefore);
    EXPECT_EQ(progressEvents_,
              (QStringList{QStringLiteral("show"), QStringLiteral("50"), QStringLiteral("hide")}));

    // The image reset brings back the scan, not the picture before it.
    part_->ImageReset();
    EXPECT_TRUE(ShowsScan());
}

TEST_F(ScanningTest, AChangedPictureIsOfferedForSavingBeforeAScan)
{
    const QString loaded = MakePicture(QStringLiteral("a.png"), {10, 10}, Qt::red);
    const QString target = dir_.filePath(QStringLiteral("saved.png"));
    struct Case
    {
        const char* Name;
        MessageAnswer Answer;
        bool SaveSucceeds;
        bool Scans;
    };
    // SaveSucceeds counts only for the answer Yes. Yes with a cancelled save dialog must stop the
    // scan just as Cancel does, since the scan would replace changes that are still unsaved.
    const Case cases[] = {
        {"cancel", MessageAnswer::Cancel, false, false},
        {"yes, save cancelled", MessageAnswer::Yes, false, false},
        {"yes, saved", MessageAnswer::Yes, true, true},
        {"no", MessageAnswer::No, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reloading brings back a.png after a round that scanned, and the flag is raised after the
        // load so that the load cannot affect it.
        part_->LoadImage(loaded);
        State().NEEDSAVE_FLG = true;
        scanner_.Calls.clear();
        messages_.Clear();
        messages_.Answer(c.Answer);
        if (c.Answer == MessageAnswer::Yes) {
            if (c.SaveSucceeds)
                dialogs_.Choose(target);
            else
                dialogs_.Cancel();
        }

        commands_->AcquireTwainPicture();

        ASSERT_GE(messages_.Shown().size(), 1);
        EXPECT_EQ(messages_.Shown()[0].Text,
                  QStringLiteral("Do you want to Save the Current Picture - ") + loaded +
                      QStringLiteral(" ? "));
        EXPECT_EQ(messages_.Shown()[0].Buttons, MessageButtons::YesNoCancel);
        EXPECT_EQ(scanner_.Calls.contains(QStringLiteral("scan fake:0")), c.Scans);
        EXPECT_EQ(ShowsScan(), c.Scans);
        if (!c.Scans) {
            EXPECT_TRUE(State().NEEDSAVE_FLG); // the change is still there to save
            EXPECT_EQ(State().LoadedPictureFile, loaded);
        }
        if (c.SaveSucceeds) {
            EXPECT_TRUE(QFileInfo::exists(target));
        }
        State().NEEDSAVE_FLG = false;
    }
}

TEST_F(ScanningTest, CancelDuringTheScanEndsItWithTheCancelledMessage)
{
    scanner_.HoldScan = true;
    // With HoldScan set the scan does not finish inside this call, so it returns while the
    // commands are still busy and the test can act in between.
    commands_->AcquireTwainPicture();
    EXPECT_TRUE(commands_->Busy());
    // A second Acquire while one runs does nothing.
    commands_->AcquireTwainPicture();
    EXPECT_EQ(scanner_.Calls.count(QStringLiteral("scan fake:0")), 1);

    // Calling an empty std::function throws, so the test stops here if no cancel function was
    // handed over.
    ASSERT_TRUE(cancelProgress_);
    cancelProgress_();
    // Cancelling takes effect before cancelProgress_ returns; the test runs no event loop in
    // between.
    EXPECT_FALSE(commands_->Busy());
    EXPECT_EQ(progressEvents_.last(), QStringLiteral("hide"));
    ASSERT_EQ(messages_.Shown().size(), 1);
    EXPECT_EQ(messages_.Shown()[0].Text,
              QStringLiteral("Error '20090, Twain operation was cancelled' was generated."));
    EXPECT_FALSE(State().AcquiredPictureUnsaved);
    EXPECT_FALSE(ShowsScan());
}
