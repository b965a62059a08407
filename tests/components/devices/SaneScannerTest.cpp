// The scanner layer against SANE's test backend: a configuration folder of
// our own whose dll.conf names only "test", so the system's scanners and the
// network are never probed.

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include "components/devices/SaneScanner.h"
#include "support/EventLoopHelpers.h"
#include <sane/sane.h>

namespace {

// The fixture gives each test its own folder and points the device library there in SetUp, before
// the test body makes a scanner. ScanWith turns the callback-based Scan into a call that waits for
// its result, so most scans below read as plain steps.
class SaneScannerTest : public ::testing::Test
{
protected:
    void SetUp() override { UseBackends("test\n"); }

    // Truncate makes a second call replace the backend list instead of adding to it. The test
    // without any scanner relies on this: SetUp has already written "test" by then.
    void UseBackends(const QByteArray& dllConf)
    {
        QFile conf(config_.filePath(QStringLiteral("dll.conf")));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(dllConf);
        // Closing writes out what QFile still buffers, so the file is complete before the library
        // is pointed at it.
        conf.close();
        // The environment belongs to the whole process, so each test's SetUp must set it again to
        // its own folder.
        qputenv("SANE_CONFIG_DIR", config_.path().toUtf8());
    }

    struct ScanResult
    {
        // Stays -1 when no answer came, because ScanWith then returns a default ScanResult. A test
        // that expects 0 fails on it instead of taking silence for success.
        int Code = -1;
        PictureValue Picture;
        QList<int> Progress;
    };

    // A scan of test:0 at 100 dpi over 51 x 25 mm (200 x 98 pixels).
    ScanResult ScanWith(SaneScanner& scanner, ScanSettings settings)
    {
        // The settings come in by value, so these additions stay out of the caller's copy, such as
        // the const table of cases.
        settings.Resolution = 100;
        // Prepending y before x leaves the order br-x, br-y, then the caller's options. At 100
        // dpi, 51 mm is 200.8 pixels and 25 mm is 98.4, which gives the whole 200 x 98 the tests
        // expect.
        settings.MoreOptions.prepend({QStringLiteral("br-y"), 25});
        settings.MoreOptions.prepend({QStringLiteral("br-x"), 51});
        std::optional<ScanResult> result;
        ScanResult partial;
        scanner.Scan(
            QStringLiteral("test:0"), settings,
            [&partial](int percent) { partial.Progress.append(percent); },
            [&](int code, PictureValue picture) {
                partial.Code = code;
                partial.Picture = std::move(picture);
                // Progress gathers in partial, and result is filled only here, once code and
                // picture are in place. Its having a value is therefore the sign that the scan has
                // ended.
                result = partial;
            });
        // An ASSERT can't stand here, as it returns without a value and this function has one to
        // return.
        EXPECT_TRUE(WaitFor([&] { return result.has_value(); }));
        return result.value_or(ScanResult{});
    }

    // Leaves Resolution alone: ScanWith sets it, and a test that calls Scan directly has to set it
    // itself.
    static ScanSettings Settings(const QString& mode, QList<std::pair<QString, QVariant>> more = {})
    {
        ScanSettings settings;
        settings.Mode = mode;
        settings.MoreOptions = std::move(more);
        return settings;
    }

    // Outlives the scanners, which are locals of the test bodies; the folder is removed when the
    // fixture is destroyed.
    QTemporaryDir config_;
};

TEST_F(SaneScannerTest, ListsTheTestDevicesAndTheirChoices)
{
    SaneScanner scanner;
    std::optional<QList<ScannerDevice>> devices;
    int code = -1;
    scanner.ListDevices([&](int c, QList<ScannerDevice> list) {
        code = c;
        devices = list;
    });
    ASSERT_TRUE(WaitFor([&] { return devices.has_value(); }));
    EXPECT_EQ(code, 0);
    // Asserted rather than expected, because at(0) below needs an element to read.
    ASSERT_GE(devices->size(), 2);
    EXPECT_EQ(devices->at(0).Name, QStringLiteral("test:0"));
    EXPECT_TRUE(devices->at(0).DisplayName().contains(QStringLiteral("test:0")));

    std::optional<ScanOptions> options;
    scanner.ReadOptions(QStringLiteral("test:0"), [&](int c, ScanOptions o) {
        code = c;
        options = o;
    });
    ASSERT_TRUE(WaitFor([&] { return options.has_value(); }));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(options->Modes, (QStringList{QStringLiteral("Gray"), QStringLiteral("Color")}));
    EXPECT_EQ(options->Mode, QStringLiteral("Gray"));
    EXPECT_TRUE(options->Resolutions.contains(300));
    EXPECT_TRUE(options->Sources.contains(QStringLiteral("Flatbed")));

    scanner.ReadOptions(QStringLiteral("nosuch:9"), [&](int c, ScanOptions o) {
        code = c;
        options = o;
    });
    // The reset follows the call, so the test counts on the answer coming later through the event
    // loop; an answer given inside ReadOptions would be wiped and the wait would run out. The code
    // is the signal here since options still holds the previous answer.
    code = -1;
    ASSERT_TRUE(WaitFor([&] { return code != -1; }));
    EXPECT_EQ(code, ScanError::NoDevice);
}

TEST_F(SaneScannerTest, ScansBecomePicturesOfTheirSizeDepthAndPixels)
{
    SaneScanner scanner;
    const QString grid = QStringLiteral("Grid");
    struct Case
    {
        const char* Name;
        ScanSettings Settings;
        // Counts all channels of a pixel, while the depth option counts one: colour at depth 8
        // gives 24, at depth 16 gives 48.
        int Bits;
        // Checked apart from Bits because the two can differ: the 48-bit picture sits in a format
        // of 64 bits per pixel, with the fourth channel unused.
        QImage::Format Format;
        // Last and with a default, so that only the padded case has to name it: 200 pixels less a
        // ppl-loss of 8 is 192.
        int Width = 200;
    };
    const Case cases[] = {
        {"gray 1 bit",
         Settings(QStringLiteral("Gray"),
                  {{QStringLiteral("depth"), 1}, {QStringLiteral("test-picture"), grid}}),
         1, QImage::Format_Mono},
        {"gray 8 bits",
         Settings(QStringLiteral("Gray"),
                  {{QStringLiteral("depth"), 8}, {QStringLiteral("test-picture"), grid}}),
         8, QImage::Format_Grayscale8},
        {"colour 8 bits",
         Settings(QStringLiteral("Color"),
                  {{QStringLiteral("depth"), 8}, {QStringLiteral("test-picture"), grid}}),
         24, QImage::Format_RGB888},
        {"colour 16 bits",
         Settings(QStringLiteral("Color"),
                  {{QStringLiteral("depth"), 16}, {QStringLiteral("test-picture"), grid}}),
         48, QImage::Format_RGBX64},
        {"colour three-pass",
         Settings(QStringLiteral("Color"), {{QStringLiteral("depth"), 8},
                                            {QStringLiteral("three-pass"), true},
                                            {QStringLiteral("test-picture"), grid}}),
         24, QImage::Format_RGB888},
        // Lines padded past their last pixel: the padding is not picture.
        {"padded lines",
         Settings(QStringLiteral("Gray"), {{QStringLiteral("depth"), 8},
                                           {QStringLiteral("ppl-loss"), 8},
                                           {QStringLiteral("test-picture"), grid}}),
         8, QImage::Format_Grayscale8, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ScanResult result = ScanWith(scanner, c.Settings);
        // Ends the whole test at the first scan that fails, since the pixel checks below need a
        // picture.
        ASSERT_EQ(result.Code, 0);
        const QImage image = result.Picture.Image();
        EXPECT_EQ(image.size(), QSize(c.Width, 98));
        EXPECT_EQ(image.format(), c.Format);
        EXPECT_EQ(result.Picture.BitsPerPixel, c.Bits);
        EXPECT_EQ(result.Picture.DotsPerInch, QSize(100, 100));
        // The grid starts with a white square; the next one, 10 mm on, is black.
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
        // At 100 dpi a 10 mm square is about 39 pixels wide, so 50 falls in the second square. One
        // step across or down is black, and one step both ways is white again, which would show up
        // swapped or inverted lines.
        EXPECT_EQ(image.pixelColor(50, 0), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(0, 50), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white));
        // Guards last(), which must not be called on an empty list.
        ASSERT_FALSE(result.Progress.isEmpty());
        EXPECT_EQ(result.Progress.last(), 100);
    }

    // Three frames, one per colour, make the same picture as one RGB frame.
    // (The test device keeps its settings from one scan to the next.)
    const QString pattern = QStringLiteral("Color pattern");
    // three-pass has to be switched off by name, because a case above turned it on and the device
    // keeps it.
    const QImage single = ScanWith(scanner, Settings(QStringLiteral("Color"),
                                                     {{QStringLiteral("three-pass"), false},
                                                      {QStringLiteral("test-picture"), pattern}}))
                              .Picture.Image();
    // The frames are asked for in the order green, blue, red. The pictures can match only if each
    // frame goes to its own channel and not to the one its place in the sequence suggests.
    const QImage threePass =
        ScanWith(scanner, Settings(QStringLiteral("Color"),
                                   {{QStringLiteral("three-pass"), true},
                                    {QStringLiteral("three-pass-order"), QStringLiteral("GBR")},
                                    {QStringLiteral("test-picture"), pattern}}))
            .Picture.Image();
    // Two null images compare equal, so without this check two failed scans would pass.
    EXPECT_FALSE(single.isNull());
    EXPECT_EQ(single, threePass);
}

TEST_F(SaneScannerTest, AHandScannerOfUnknownHeightGivesTheLinesItSent)
{
    SaneScanner scanner;
    ScanSettings settings = Settings(QStringLiteral("Gray"),
                                     {{QStringLiteral("hand-scanner"), true},
                                      {QStringLiteral("test-picture"), QStringLiteral("Grid")}});
    settings.Resolution = 100;
    std::optional<int> code;
    PictureValue picture;
    QList<int> progress;
    // Called directly because ScanWith would set br-x and br-y, and this scan must not be given an
    // area.
    scanner.Scan(
        QStringLiteral("test:0"), settings, [&](int percent) { progress.append(percent); },
        [&](int c, PictureValue p) {
            code = c;
            picture = std::move(p);
        });
    ASSERT_TRUE(WaitFor([&] { return code.has_value(); }));
    ASSERT_EQ(*code, 0);
    // At 100 dpi this is about 110 x 170 mm. The height has to come from the lines received.
    EXPECT_EQ(picture.Size(), QSize(433, 669));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), -1); // no percentage without a known length
}

// The statuses are checked on the mapping itself: the test device can fail a
// read with any of them, but its cancel then kills its reader thread
// mid-flight, which now and then leaves that thread holding the allocator's
// lock and the next scan hung inside the device library.
TEST(SaneStatusTest, EveryStatusBecomesItsImagingCode)
{
    // Plain ints, so that 999, which is no SANE status, can stand in the table and check the
    // fallback to Failure.
    const std::pair<int, int> table[] = {
        {SANE_STATUS_GOOD, ScanError::None},
        {SANE_STATUS_UNSUPPORTED, ScanError::Failure},
        {SANE_STATUS_CANCELLED, ScanError::Cancelled},
        {SANE_STATUS_DEVICE_BUSY, ScanError::DeviceBusy},
        {SANE_STATUS_INVAL, ScanError::InvalidValue},
        {SANE_STATUS_EOF, ScanError::Failure},
        {SANE_STATUS_JAMMED, ScanError::Failure},
        {SANE_STATUS_NO_DOCS, ScanError::Failure},
        {SANE_STATUS_COVER_OPEN, ScanError::Failure},
        {SANE_STATUS_IO_ERROR, ScanError::Failure},
        {SANE_STATUS_NO_MEM, ScanError::NotEnoughMemory},
        {SANE_STATUS_ACCESS_DENIED, ScanError::Failure},
        {999, ScanError::Failure},
    };
    for (const auto& [status, expected] : table) {
        SCOPED_TRACE(status);
        EXPECT_EQ(ScanErrorFromSaneStatus(status), expected);
    }
}

TEST_F(SaneScannerTest, CancelEndsASlowScanAtOnceAndTheNextScanWorks)
{
    SaneScanner scanner;
    // A delay on reads and a small limit on their size stretch the scan, so that it is still
    // running when Cancel is called.
    ScanSettings slow =
        Settings(QStringLiteral("Color"), {{QStringLiteral("read-delay"), true},
                                           {QStringLiteral("read-delay-duration"), 200000},
                                           {QStringLiteral("read-limit"), true},
                                           {QStringLiteral("read-limit-size"), 64}});
    slow.Resolution = 100;
    std::optional<int> code;
    int calls = 0;
    bool started = false;
    scanner.Scan(
        QStringLiteral("test:0"), slow, [&](int) { started = true; },
        [&](int c, PictureValue) {
            code = c;
            ++calls;
        });
    // Waiting for the first progress report makes sure the cancel meets a scan under way and not
    // one still starting.
    ASSERT_TRUE(WaitFor([&] { return started; }, 20000));
    QElapsedTimer timer;
    timer.start();
    scanner.Cancel();
    // No event loop runs between Cancel and this line, so the callback has to be called from
    // within Cancel itself.
    ASSERT_TRUE(code.has_value()); // at once, not when the device gets round to it
    EXPECT_EQ(*code, ScanError::Cancelled);

    // Uses the same scanner and device, so it succeeds only if the cancelled scan has let go of
    // them. It also runs the event loop, which gives a late second report the chance to show up in
    // calls.
    const ScanResult next = ScanWith(scanner, Settings(QStringLiteral("Gray")));
    EXPECT_EQ(next.Code, 0);
    EXPECT_EQ(next.Picture.Size(), QSize(200, 98));
    EXPECT_EQ(calls, 1); // the cancelled scan reports once only
}

TEST_F(SaneScannerTest, NoScannerConfiguredIsNoDevice)
{
    // Must come before the scanner is made, and replaces the list SetUp wrote.
    UseBackends("");
    SaneScanner scanner;
    std::optional<int> code;
    scanner.ListDevices([&](int c, QList<ScannerDevice> devices) {
        code = c;
        EXPECT_TRUE(devices.isEmpty());
    });
    // Also proves that the callback ran; otherwise its check of the list would be skipped
    // unnoticed.
    ASSERT_TRUE(WaitFor([&] { return code.has_value(); }));
    EXPECT_EQ(*code, ScanError::NoDevice);
}

} // namespace

// Without a usable library every call reports the missing source manager
// instead of calling through a function that was never found.
TEST_F(SaneScannerTest, WithoutItsLibraryEveryCallReportsNoScanningLibrary)
{
    // The two names fail at different stages: the first can't be loaded at all, the second loads
    // but lacks the functions looked up in it.
    const char* libraries[] = {
        "libsane-none-such.so.1", // no such file
        "libc.so.6",              // a library without the SANE functions
    };
    for (const char* library : libraries) {
        SCOPED_TRACE(library);
        SaneScanner scanner{QString::fromLatin1(library)};
        std::optional<int> listed;
        scanner.ListDevices([&](int c, QList<ScannerDevice> devices) {
            listed = c;
            EXPECT_TRUE(devices.isEmpty());
        });
        std::optional<int> read;
        scanner.ReadOptions(QStringLiteral("test:0"), [&](int c, ScanOptions) { read = c; });
        const ScanResult scanned = ScanWith(scanner, Settings(QStringLiteral("Gray")));
        // ScanWith has already run the event loop for its own answer, but that says nothing about
        // the two calls made before it, so they are waited for here.
        ASSERT_TRUE(WaitFor([&] { return listed.has_value() && read.has_value(); }));
        EXPECT_EQ(*listed, ScanError::NoScanningLibrary);
        EXPECT_EQ(*read, ScanError::NoScanningLibrary);
        EXPECT_EQ(scanned.Code, ScanError::NoScanningLibrary);
        EXPECT_TRUE(scanned.Picture.IsNull());
    }
}
