#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

#include "pictures/PicturesFixture.h"
#include "support/EventLoopHelpers.h"

using ReadAheadTest = PicturesFixture;

// While a picture shows, the pictures Back and Forward step to are read
// ahead; a step to one of them shows it without reading the file again.
TEST_F(ReadAheadTest, TheNeighboursOfThePictureShownAreReadAheadAndShownFromThere)
{
    const QString red = MakePicture("red.png", QSize(60, 40), Qt::red);
    const QString green = MakePicture("green.png", QSize(60, 40), Qt::green);
    const QString blue = MakePicture("blue.png", QSize(60, 40), Qt::blue);
    const QString grey = MakePicture("grey.png", QSize(60, 40), Qt::gray);
    part_->List3().Entries = {red, green, blue, grey};
    part_->List3().ListIndex = 0;
    part_->LoadImage(red);
    part_->ReadAhead().WaitForAll();
    // Forward to green, Back (wrapping) to grey.
    EXPECT_EQ(part_->ReadAhead().PreparedPaths(), (QStringList{green, grey}));

    // Read already: the step shows it at once.
    part_->ShowNextPicture();
    EXPECT_FALSE(part_->StepPending());
    EXPECT_EQ(ShownColor(), QColor(Qt::green));
    EXPECT_EQ(part_->ReadAhead().Hits(), 1);
    EXPECT_EQ(State().LoadedPictureFile, green);
    EXPECT_EQ(Selected(), 1);
    part_->ReadAhead().WaitForAll();
    EXPECT_EQ(part_->ReadAhead().PreparedPaths(), (QStringList{blue, red}));

    part_->ShowPreviousPicture();
    EXPECT_FALSE(part_->StepPending());
    EXPECT_EQ(ShownColor(), QColor(Qt::red));
    EXPECT_EQ(part_->ReadAhead().Hits(), 2);
    EXPECT_TRUE(messages_.Shown().isEmpty());
}

// A neighbour changed on disk after it was read ahead is read again, and
// one that has become unreadable gives the load error as before.
TEST_F(ReadAheadTest, AFileChangedSinceItWasReadAheadIsReadAgain)
{
    const QString first = MakePicture("first.png", QSize(60, 40), Qt::red);
    const QString second = MakePicture("second.png", QSize(60, 40), Qt::green);
    const QString third = MakePicture("third.png", QSize(60, 40), Qt::blue);
    part_->List3().Entries = {first, second, third};
    part_->List3().ListIndex = 0;
    part_->LoadImage(first);
    part_->ReadAhead().WaitForAll();

    // Same size, same second: only the content and the change time differ.
    QImage yellow(60, 40, QImage::Format_RGB32);
    yellow.fill(Qt::yellow);
    ASSERT_TRUE(yellow.save(second, "png"));
    StepForward();
    EXPECT_EQ(ShownColor(), QColor(Qt::yellow));

    part_->ReadAhead().WaitForAll();
    {
        QFile file(third);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("no longer a picture");
    }
    StepForward();
    EXPECT_EQ(messages_.Texts(),
              QStringList{QStringLiteral("Cannot Display this File - ") + third});
    EXPECT_EQ(ShownColor(), QColor(Qt::yellow));
}

// Switched off, every step reads its file.
TEST_F(ReadAheadTest, OffNothingIsReadAhead)
{
    const QString first = MakePicture("first.png", QSize(60, 40), Qt::red);
    const QString second = MakePicture("second.png", QSize(60, 40), Qt::green);
    part_->List3().Entries = {first, second};
    part_->List3().ListIndex = 0;
    part_->ReadAhead().SetEnabled(false);
    part_->LoadImage(first);
    EXPECT_TRUE(part_->ReadAhead().PreparedPaths().isEmpty());
    part_->ShowNextPicture();
    EXPECT_EQ(ShownColor(), QColor(Qt::green));
    EXPECT_EQ(part_->ReadAhead().Hits(), 0);
}

namespace {

// The file reader of the read-ahead, counting the reads of each file that
// ran to their end. A read of a gated file holds until the gate opens or
// the read is no longer wanted (it is then counted as abandoned); a held
// file's read holds until the gate opens, wanted or not, as a decoder slow
// to stop does. A gate left shut opens by itself after a while, so that code waiting for a read
// on the test's thread fails the test instead of hanging it. Its counts
// outlive the test for reads still under way at its end.
class CountingReader
{
public:
    PreparedPictures::Reader Reader()
    {
        return [counts = counts_](const QString& path, PictureValue& into, int& page,
                                  bool openedByUser, const std::function<bool()>& keepGoing) {
            const auto wanted = [&keepGoing] { return !keepGoing || keepGoing(); };
            {
                std::unique_lock lock(counts->Mutex);
                counts->Started[path] += 1;
                const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (
                    ((counts->Gated.contains(path) && wanted()) || counts->Held.contains(path)) &&
                    std::chrono::steady_clock::now() < giveUp)
                    counts->Opened.wait_for(lock, std::chrono::milliseconds(1));
            }
            page = 1;
            const int error = LoadPictureFile(path, into, 0, page, 1, openedByUser, keepGoing);
            const std::lock_guard lock(counts->Mutex);
            if (wanted())
                counts->Finished[path] += 1;
            else
                counts->Abandoned << path;
            return error;
        };
    }

    void Gate(const QString& path)
    {
        const std::lock_guard lock(counts_->Mutex);
        counts_->Gated << path;
    }
    void Hold(const QString& path)
    {
        const std::lock_guard lock(counts_->Mutex);
        counts_->Held << path;
    }
    void Open()
    {
        const std::lock_guard lock(counts_->Mutex);
        counts_->Gated.clear();
        counts_->Held.clear();
        counts_->Opened.notify_all();
    }
    void Open(const QString& path)
    {
        const std::lock_guard lock(counts_->Mutex);
        counts_->Gated.remove(path);
        counts_->Held.remove(path);
        counts_->Opened.notify_all();
    }
    int Started(const QString& path) const
    {
        const std::lock_guard lock(counts_->Mutex);
        return counts_->Started.value(path);
    }
    int Finished(const QString& path) const
    {
        const std::lock_guard lock(counts_->Mutex);
        return counts_->Finished.value(path);
    }
    QStringList Abandoned() const
    {
        const std::lock_guard lock(counts_->Mutex);
        return counts_->Abandoned;
    }

private:
    struct Counts
    {
        std::mutex Mutex;
        std::condition_variable Opened;
        QSet<QString> Gated;
        QSet<QString> Held;
        QMap<QString, int> Started;
        QMap<QString, int> Finished;
        QStringList Abandoned;
    };
    std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};

} // namespace

// Stepping on through the list reads each picture once, whether the user
// waits for the read-ahead or steps on before it is done: the picture
// asked for is taken from the read-ahead or read once by the step, and the
// one just left is kept for the step back.
TEST_F(ReadAheadTest, SteppingOnReadsEachPictureOnce)
{
    const QList<QColor> colors = {Qt::red,     Qt::green,  Qt::blue,     Qt::gray,
                                  Qt::magenta, Qt::yellow, Qt::darkCyan, Qt::darkRed};
    QStringList paths;
    for (qsizetype i = 0; i < colors.size(); ++i)
        paths << MakePicture(QStringLiteral("p%1.png").arg(i), QSize(60, 40), colors[i]);
    for (const bool pausing : {true, false}) {
        SCOPED_TRACE(pausing ? "pausing" : "rapid");
        // A fresh part for each way of stepping.
        TearDown();
        SetUp();
        CountingReader reader;
        part_->ReadAhead().SetReader(reader.Reader());
        part_->List3().Entries = paths;
        part_->List3().ListIndex = 0;
        part_->LoadImage(paths[0]);
        for (int i = 1; i <= 4; ++i) {
            if (pausing)
                part_->ReadAhead().WaitForAll();
            StepForward();
            EXPECT_EQ(ShownColor(), colors[i]);
        }
        part_->ReadAhead().WaitForAll();
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(reader.Finished(paths[i]), 1) << "picture " << i;
        // And back: the picture just left needs no read.
        part_->ShowPreviousPicture();
        EXPECT_FALSE(part_->StepPending());
        EXPECT_EQ(ShownColor(), colors[3]);
        part_->ReadAhead().WaitForAll();
        EXPECT_EQ(reader.Finished(paths[3]), 1);
        if (pausing) {
            EXPECT_EQ(part_->ReadAhead().Hits(), 5);
        }
        EXPECT_TRUE(messages_.Shown().isEmpty());
    }
}

// A step the user asks for comes first: a read ahead of a picture that is
// no longer a neighbour stops, the picture asked for is read at once, and
// what is still a neighbour stays.
TEST_F(ReadAheadTest, AStepAbandonsAReadAheadNoLongerWanted)
{
    QStringList paths;
    const QList<QColor> colors = {Qt::red, Qt::green, Qt::blue, Qt::gray, Qt::magenta};
    for (qsizetype i = 0; i < colors.size(); ++i)
        paths << MakePicture(QStringLiteral("p%1.png").arg(i), QSize(60, 40), colors[i]);
    CountingReader reader;
    part_->ReadAhead().SetReader(reader.Reader());
    reader.Gate(paths[1]);
    part_->List3().Entries = paths;
    part_->List3().ListIndex = 0;
    part_->LoadImage(paths[0]);
    // Forward first: the read of the next picture holds.
    ASSERT_TRUE(WaitFor([&] { return reader.Started(paths[1]) == 1; }));

    // Back instead, wrapping to the last picture.
    StepBack();
    EXPECT_EQ(ShownColor(), colors[4]);
    ASSERT_TRUE(WaitFor([&] { return reader.Abandoned().contains(paths[1]); }));
    part_->ReadAhead().WaitForAll();
    EXPECT_EQ(reader.Finished(paths[1]), 0);
    EXPECT_EQ(reader.Finished(paths[4]), 1);
    // The neighbours of the last picture; the one two back as well when
    // the step came before its picture was read.
    const QStringList prepared = part_->ReadAhead().PreparedPaths();
    EXPECT_TRUE(prepared.contains(paths[0]) && prepared.contains(paths[3]));
    EXPECT_FALSE(prepared.contains(paths[1]));

    // Forward again to the first picture, kept from before.
    part_->ShowNextPicture();
    EXPECT_FALSE(part_->StepPending());
    EXPECT_EQ(ShownColor(), colors[0]);
    EXPECT_EQ(reader.Finished(paths[0]), 1);
    reader.Open();
}

// A step to the picture whose read ahead is under way takes that read
// instead of reading the file a second time, and waits for it off this
// thread: the window goes on answering while the picture is read.
// Stepping faster than pictures are read, the one after the next is read
// as well.
TEST_F(ReadAheadTest, AStepToThePictureBeingReadAheadTakesThatRead)
{
    const QString red = MakePicture("red.png", QSize(60, 40), Qt::red);
    const QString green = MakePicture("green.png", QSize(60, 40), Qt::green);
    const QString blue = MakePicture("blue.png", QSize(60, 40), Qt::blue);
    const QString grey = MakePicture("grey.png", QSize(60, 40), Qt::gray);
    const QString cyan = MakePicture("cyan.png", QSize(60, 40), Qt::cyan);
    CountingReader reader;
    part_->ReadAhead().SetReader(reader.Reader());
    reader.Gate(green);
    part_->List3().Entries = {red, green, blue, grey, cyan};
    part_->List3().ListIndex = 0;
    part_->LoadImage(red);
    ASSERT_TRUE(WaitFor([&] { return reader.Started(green) == 1; }));

    part_->ShowNextPicture();
    EXPECT_TRUE(part_->StepPending());
    EXPECT_EQ(ShownColor(), QColor(Qt::red));
    EXPECT_EQ(Selected(), 0);
    reader.Open();
    WaitForStep();
    EXPECT_EQ(ShownColor(), QColor(Qt::green));
    EXPECT_EQ(reader.Started(green), 1);
    EXPECT_EQ(part_->ReadAhead().Hits(), 1);
    EXPECT_EQ(part_->ReadAhead().PreparedPaths(), (QStringList{blue, grey, red}));
    part_->ReadAhead().WaitForAll();
    EXPECT_EQ(reader.Finished(red), 1);
}

// Steps that come while a picture is read each count: they move the step
// on from the picture reached, the pictures passed over are never shown
// (nor named in the caption or the history, which come with DisplayFile),
// and the picture finally reached is shown with the state every load gives
// as soon as its own read ends.
TEST_F(ReadAheadTest, StepsWhileAPictureIsReadMoveOnAndPassOverThePicturesBetween)
{
    const QList<QColor> colors = {Qt::red, Qt::green, Qt::blue, Qt::gray, Qt::magenta, Qt::cyan};
    QStringList paths;
    for (qsizetype i = 0; i < colors.size(); ++i)
        paths << MakePicture(QStringLiteral("p%1.png").arg(i), QSize(60, 40), colors[i]);
    for (const int direction : {1, -1}) {
        SCOPED_TRACE(direction);
        TearDown();
        SetUp();
        CountingReader reader;
        part_->ReadAhead().SetReader(reader.Reader());
        for (qsizetype i = 1; i < paths.size(); ++i)
            reader.Gate(paths[i]);
        part_->List3().Entries = paths;
        part_->List3().ListIndex = 0;
        part_->LoadImage(paths[0]);
        displayed_.clear();

        for (int i = 0; i < 3; ++i) {
            if (direction > 0)
                part_->ShowNextPicture();
            else
                part_->ShowPreviousPicture();
        }
        // Nothing changed yet: the picture shown is still the current one.
        EXPECT_TRUE(part_->StepPending());
        EXPECT_EQ(Selected(), 0);
        EXPECT_EQ(State().CurrentFile, paths[0]);
        EXPECT_TRUE(displayed_.isEmpty());

        const int reached = 3; // three steps either way round six pictures
        reader.Open(paths[reached]);
        WaitForStep();
        EXPECT_EQ(displayed_, QStringList{paths[reached]});
        EXPECT_EQ(ShownColor(), colors[reached]);
        EXPECT_EQ(Selected(), reached);
        EXPECT_EQ(State().CurrentFile, paths[reached]);
        EXPECT_EQ(State().LoadedPictureFile, paths[reached]);
        EXPECT_EQ(toolStates_.value(paths[reached]), 1);
        EXPECT_TRUE(messages_.Shown().isEmpty());
        reader.Open();
    }
}

// A step waiting for its picture ends without showing it when something
// else comes first: a picture shown from elsewhere, or the list emptied.
TEST_F(ReadAheadTest, AStepEndsUnshownWhenAnotherPictureOrAnEmptyListComesFirst)
{
    const QString red = MakePicture("red.png", QSize(60, 40), Qt::red);
    const QString green = MakePicture("green.png", QSize(60, 40), Qt::green);
    const QString blue = MakePicture("blue.png", QSize(60, 40), Qt::blue);
    const struct
    {
        const char* what;
        std::function<void()> meanwhile;
        QColor shown;
    } cases[] = {
        {"another picture", [&] { part_->LoadImage(blue); }, Qt::blue},
        {"list cleared", [&] { part_->List3().Clear(); }, Qt::red},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        TearDown();
        SetUp();
        CountingReader reader;
        part_->ReadAhead().SetReader(reader.Reader());
        reader.Gate(green);
        part_->List3().Entries = {red, green, blue};
        part_->List3().ListIndex = 0;
        part_->LoadImage(red);
        displayed_.clear();
        part_->ShowNextPicture();
        ASSERT_TRUE(part_->StepPending());
        test.meanwhile();
        reader.Open();
        part_->ReadAhead().WaitForAll();
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(part_->StepPending());
        EXPECT_FALSE(displayed_.contains(green));
        EXPECT_EQ(ShownColor(), test.shown);
        // The next step starts from the picture shown.
        if (!part_->List3().Entries.isEmpty()) {
            StepForward();
            EXPECT_EQ(ShownColor(), QColor(Qt::red)); // blue wraps to red
        }
    }
}

// Reads abandoned that are slow to stop hold no step back: the picture the
// steps reach is read beside them and shown while they still run.
TEST_F(ReadAheadTest, ReadsAbandonedButStillRunningHoldNoStepBack)
{
    const QList<QColor> colors = {Qt::red, Qt::green, Qt::blue, Qt::gray, Qt::magenta, Qt::cyan};
    QStringList paths;
    for (qsizetype i = 0; i < colors.size(); ++i)
        paths << MakePicture(QStringLiteral("p%1.png").arg(i), QSize(60, 40), colors[i]);
    CountingReader reader;
    part_->ReadAhead().SetReader(reader.Reader());
    // Both neighbours of the first picture, and the one after the next.
    for (const int held : {1, 2, 5})
        reader.Hold(paths[held]);
    part_->List3().Entries = paths;
    part_->List3().ListIndex = 0;
    part_->LoadImage(paths[0]);
    ASSERT_TRUE(
        WaitFor([&] { return reader.Started(paths[1]) == 1 && reader.Started(paths[5]) == 1; }));

    // Three steps on: the reads of the pictures passed over are abandoned
    // but go on holding their workers.
    for (int i = 0; i < 3; ++i)
        part_->ShowNextPicture();
    WaitForStep();
    EXPECT_EQ(ShownColor(), colors[3]);
    EXPECT_EQ(Selected(), 3);
    for (const int held : {1, 2, 5})
        EXPECT_EQ(reader.Finished(paths[held]) + reader.Abandoned().count(paths[held]), 0)
            << "picture " << held << " let go before the step ended";
    reader.Open();
    part_->ReadAhead().WaitForAll();
    EXPECT_TRUE(reader.Abandoned().contains(paths[1]));
}
