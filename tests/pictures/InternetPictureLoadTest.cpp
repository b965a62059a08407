// Loads by address over a scripted source and a clock the test sets.

#include <QLabel>

#include "PicturesFixture.h"
#include "fakes/ScriptedPictureSource.h"
#include "pictures/InternetPictureLoad.h"

namespace {

// The address is just a string to these tests: the scripted source answers for it and no network
// is used.
const QString kAddress = QStringLiteral("http://pictures.example/sea.png");

// Steps a load through its states by hand: OpenAddress starts it, source_.Report delivers a
// status, and moving nowMs_ before CheckInternetPictureTimeout plays the passing of time. The
// hooks record the busy state and the addresses given up.
class InternetPictureLoadTest : public PicturesFixture
{
protected:
    void SetUp() override
    {
        PicturesFixture::SetUp();
        QImage downloaded(40, 30, QImage::Format_RGB32);
        downloaded.fill(Qt::cyan);
        source_.Result = PictureValue::FromImage(downloaded);
        InternetLoadHooks hooks;
        hooks.SetWindowBusy = [this](bool busy) { windowBusy_ = busy; };
        hooks.RemoveFailedAddress = [this](const QString& address) { removed_ << address; };
        // The clock reads nowMs_ at each call, so a wait of 91 seconds costs the test no time.
        load_ = std::make_unique<InternetPictureLoad>(*part_, source_, hooks,
                                                      [this] { return nowMs_; });
    }
    void TearDown() override
    {
        // The load was built on part_ and source_, so it is released while both still exist.
        load_.reset();
        PicturesFixture::TearDown();
    }

    // What the address window does: the next picture load is an address.
    void OpenAddress(const QString& address)
    {
        State().CurrentFile = address;
        // The flag is set before LoadImage, since it is what marks the name as an address to be
        // fetched.
        State().InternetPictureLoading = true;
        part_->LoadImage(address);
    }

    // isHidden reports the frame's own state, so it works without the window being on screen,
    // where isVisible would be false either way.
    bool NoticeShown() const { return !load_->Frame5->isHidden(); }
    bool ViewerBusy() const { return part_->Image1()->cursor().shape() == Qt::WaitCursor; }

    ScriptedPictureSource source_;
    std::unique_ptr<InternetPictureLoad> load_;
    qint64 nowMs_ = 1'000'000;
    bool windowBusy_ = false;
    QStringList removed_;
};

} // namespace

TEST_F(InternetPictureLoadTest, ADownloadedPictureIsShownAsTheCurrentUnsavedOne)
{
    const QString before = MakePicture(QStringLiteral("before.png"), {20, 20}, Qt::red);
    part_->LoadImage(before);
    OpenAddress(kAddress);
    EXPECT_EQ(source_.Loads, QStringList{kAddress});
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(windowBusy_ && ViewerBusy());
    EXPECT_TRUE(part_->Image1()->isHidden());
    EXPECT_TRUE(load_->InternetLoadPending());
    // The address counts as the loaded picture as soon as the load begins, before a status has
    // arrived.
    EXPECT_EQ(State().LoadedPictureFile, kAddress);
    EXPECT_EQ(part_->LOADPICTURE_FILE(), kAddress);

    source_.Report(1);
    // Status 4 ends the download with a picture. It clears the notice and the busy cursors and
    // marks the picture as needing to be saved.
    source_.Report(4);
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(windowBusy_ || ViewerBusy());
    EXPECT_FALSE(part_->Image1()->isHidden());
    EXPECT_TRUE(State().NEEDSAVE_FLG);
    EXPECT_FALSE(load_->InternetLoadPending());

    // The address becomes the current file in this step and not when the download ends, so the
    // checks of CurrentFile come after it.
    part_->FinishInternetLoad(); // the first paint
    EXPECT_EQ(State().CurrentFile, kAddress);
    EXPECT_TRUE(State().InternetPictureShown);
    EXPECT_FALSE(State().InternetPictureLoading);
    EXPECT_EQ(ShownColor(), QColor(Qt::cyan));
    // The image reset keeps the downloaded picture; no list entry for it.
    part_->ImageReset();
    EXPECT_EQ(ShownColor(), QColor(Qt::cyan));
    EXPECT_FALSE(List3Entries().contains(kAddress));

    // 200 seconds is well past the limit, so silence here shows that a finished load is no longer
    // timed.
    nowMs_ += 200'000;
    load_->CheckInternetPictureTimeout();
    EXPECT_TRUE(messages_.Shown().isEmpty());
}

// A failure report shows its message at once but leaves the notice, the busy state and the load
// pending. The check ends them once more than 90 seconds have passed: at 90,000 ms nothing
// happens, at 91,000 ms the address is removed.
TEST_F(InternetPictureLoadTest, TheCheckGivesUpOnlyAfterNinetySecondsOfNoProgress)
{
    struct Case
    {
        const char* Name;
        // Reported in order before the clock moves: 0 is a failure, 1 means data is arriving, and
        // 3 after 1 is a picture that cannot be decoded.
        QList<int> Statuses;
        qint64 CheckAfterMs;
        bool GivesUp;
        QStringList Messages;
    };
    const QString failed = QStringLiteral("Error Loading Picture");
    const QString gone = QStringLiteral("Picture Not found on the Internet");
    const Case cases[] = {
        {"failed, checked at 90 s", {0}, 90'000, false, {failed}},
        {"failed, checked at 91 s", {0}, 91'000, true, {failed, gone}},
        {"undecodable, checked at 91 s", {1, 3}, 91'000, true, {failed, gone}},
        {"no answer at all, 91 s", {}, 91'000, true, {gone}},
        {"still receiving after 90 s", {1}, 120'000, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        messages_.Clear();
        removed_.clear();
        OpenAddress(kAddress);
        for (int status : c.Statuses)
            source_.Report(status);
        // The clock is not set back between rows, so each row's wait counts from its own
        // OpenAddress and not from the start of the test.
        nowMs_ += c.CheckAfterMs;
        load_->CheckInternetPictureTimeout();
        EXPECT_EQ(messages_.Texts(), c.Messages);
        EXPECT_EQ(removed_, c.GivesUp ? QStringList{kAddress} : QStringList{});
        EXPECT_EQ(NoticeShown(), !c.GivesUp);
        EXPECT_EQ(windowBusy_, !c.GivesUp);
        EXPECT_EQ(load_->InternetLoadPending(), !c.GivesUp);
        if (c.GivesUp) {
            EXPECT_FALSE(State().InternetPictureLoading);
            EXPECT_FALSE(State().NEEDSAVE_FLG);
            // Once given up, the next check says nothing.
            messages_.Clear();
            load_->CheckInternetPictureTimeout();
            EXPECT_TRUE(messages_.Shown().isEmpty());
        }
        // End whatever is left before the next row.
        source_.Ready = 0;
        // The first and last rows get here still pending, and what they leave would otherwise run
        // into the next row or the tear-down.
        load_->CancelForLocalLoad();
    }
}

TEST_F(InternetPictureLoadTest, EveryAddressLoadIsPendingEvenAfterAnEarlierOneReported)
{
    OpenAddress(kAddress);
    source_.Report(1);
    source_.Report(4);
    part_->FinishInternetLoad();

    // The second load fails at once; it still ends at the check.
    const QString second = QStringLiteral("http://pictures.example/missing.png");
    OpenAddress(second);
    // A failure from an earlier state that still counted as reported would go unnoticed by the
    // check, so the first load is run to its end before this one.
    source_.Report(0);
    nowMs_ += 91'000;
    load_->CheckInternetPictureTimeout();
    // The first address is not in the list, because its load succeeded.
    EXPECT_EQ(removed_, QStringList{second});
    EXPECT_FALSE(NoticeShown());
}

TEST_F(InternetPictureLoadTest, ALocalPictureDuringADownloadEndsIt)
{
    const QString local = MakePicture(QStringLiteral("local.png"), {20, 20}, Qt::yellow);
    OpenAddress(kAddress);
    source_.Report(1);
    // With the flag cleared, LoadImage takes the next name as a local file, though the download is
    // still under way.
    State().InternetPictureLoading = false;
    // Opening an address may already have cancelled something, so the test looks for growth from
    // here and not for a fixed count.
    const int cancels = source_.Cancels;
    part_->LoadImage(local);
    EXPECT_GT(source_.Cancels, cancels);
    EXPECT_FALSE(NoticeShown());
    EXPECT_FALSE(windowBusy_ || ViewerBusy());
    EXPECT_FALSE(load_->InternetLoadPending());
    EXPECT_EQ(State().CurrentFile, local);
    EXPECT_EQ(ShownColor(), QColor(Qt::yellow));
    // A paint of a local picture never makes an address current.
    part_->FinishInternetLoad();
    EXPECT_EQ(State().CurrentFile, local);
}
