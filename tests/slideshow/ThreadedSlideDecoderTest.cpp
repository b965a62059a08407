/*
 * Checks the decoder that turns picture files into framed slides of the screen's size and reports
 * through a callback. DecodeOne makes a request, waits for its callback and returns what it
 * brought, so most tests read as plain calls. The effect plan goes in when the decoder is made,
 * and the tests take the expected frame colour from that same plan.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/pictures/PostScriptPictures.h"
#include "slideshow/SlideShowRunner.h"
#include "support/AnimationFiles.h"
#include "support/EventLoopHelpers.h"

namespace {

// Error starts at -1, so a result that never arrived cannot pass for a success, which is 0.
struct Result
{
    bool Done = false;
    QImage Slide;
    int Error = -1;
};

// The callback fills the local result and sets Done, which is what the wait looks for. The index
// is always 0 here and is ignored when it comes back.
Result DecodeOne(SlideDecoder& decoder, const QString& path)
{
    Result result;
    decoder.Decode(0, path, [&result](int, const QImage& slide, int error) {
        result = {true, slide, error};
    });
    EXPECT_TRUE(WaitFor([&result] { return result.Done; }));
    return result;
}

} // namespace

TEST(ThreadedSlideDecoderTest, FitsThePictureToTheScreenInItsFrame)
{
    QTemporaryDir dir;
    const QString small = QDir(dir.path()).filePath("small.png");
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(small));

    const EffectPlan plan = BuildEffectPlan(SlideShowSettings::NewShow());
    // 218 x 118 leaves a 200 x 100 box inside a frame of 9 pixels on each side: 9 + 200 + 9 and 9
    // + 100 + 9. The 40 x 20 picture fills that box exactly when enlarged five times.
    const std::unique_ptr<SlideDecoder> decoder = MakeThreadedSlideDecoder(plan, {218, 118});
    const Result result = DecodeOne(*decoder, small);
    ASSERT_EQ(result.Error, 0);
    ASSERT_EQ(result.Slide.size(), QSize(218, 118));
    // 40 x 20 enlarged into the 200 x 100 box, framed, on the background.
    EXPECT_EQ(result.Slide.pixelColor(9, 59), QColor(Qt::green));
    // Columns 9 and 208 are the first and last inside the frame, so a picture one pixel too narrow
    // or out of place would fail.
    EXPECT_EQ(result.Slide.pixelColor(208, 59), QColor(Qt::green));
    EXPECT_EQ(result.Slide.pixelColor(0, 59), plan.Frame.Outer);
    EXPECT_EQ(result.Slide.pixelColor(109, 0), plan.Frame.Outer);
}

TEST(ThreadedSlideDecoderTest, PicturesTheImagingEngineRefusesComeBackAsErrors)
{
    QTemporaryDir dir;
    const QString text = QDir(dir.path()).filePath("notes.jpg");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no picture\n");
    file.close();

    const std::unique_ptr<SlideDecoder> decoder =
        MakeThreadedSlideDecoder(BuildEffectPlan(SlideShowSettings::NewShow()), {100, 80});
    // Three ways to fail: content that is no picture, a file that does not exist, and a folder.
    // One decoder takes them all, so an error must not stop it from answering the next request.
    for (const QString& path : {text, QDir(dir.path()).filePath("missing.png"), dir.path()}) {
        const Result result = DecodeOne(*decoder, path);
        EXPECT_NE(result.Error, 0) << path.toStdString();
        EXPECT_TRUE(result.Slide.isNull());
    }
}

// A slide show shows an EPS as the Pictures tab does: its preview where it
// has one, else Ghostscript's drawing of it.
TEST(ThreadedSlideDecoderTest, EpsPicturesShowByTheirPreviewOrDrawing)
{
    QTemporaryDir dir;
    QImage preview(40, 20, QImage::Format_RGB32);
    preview.fill(Qt::green);
    // The first file's PostScript would draw red while its preview is green, so the colour found
    // tells which of the two was shown.
    const struct
    {
        const char* Name;
        QByteArray Bytes;
        QColor Middle;
        bool NeedsGhostscript;
    } cases[] = {
        {"preview.eps", EpsWithPreview(RedBoxEps(40, 20), preview), Qt::green, false},
        {"drawn.eps", RedBoxEps(40, 20), Qt::red, true},
    };
    const EffectPlan plan = BuildEffectPlan(SlideShowSettings::NewShow());
    const std::unique_ptr<SlideDecoder> decoder = MakeThreadedSlideDecoder(plan, {218, 118});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without Ghostscript the case is recorded as a failure, not skipped silently, and the
        // loop goes on.
        if (c.NeedsGhostscript && GhostscriptProgram().isEmpty()) {
            ADD_FAILURE() << "Ghostscript is not installed";
            continue;
        }
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(c.Name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.Bytes);
        file.close();
        const Result result = DecodeOne(*decoder, path);
        ASSERT_EQ(result.Error, 0);
        ASSERT_EQ(result.Slide.size(), QSize(218, 118));
        // The picture fills the 200 x 100 box within the frame; the red box's
        // blue quarter lies at its lower left, away from the right side.
        EXPECT_EQ(result.Slide.pixelColor(180, 40), c.Middle);
        EXPECT_EQ(result.Slide.pixelColor(0, 59), plan.Frame.Outer);
    }
}

TEST(ThreadedSlideDecoderTest, CancelledResultsAreNeverDelivered)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("a.png");
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    const std::unique_ptr<SlideDecoder> decoder =
        MakeThreadedSlideDecoder(BuildEffectPlan(SlideShowSettings::NewShow()), {100, 80});
    int delivered = 0;
    decoder->Decode(0, path, [&delivered](int, const QImage&, int) { ++delivered; });
    // Cancels straight after the request, before this thread has waited for anything.
    decoder->CancelAll();
    // Waiting for a second result also gives the cancelled one time to turn up, so the count is
    // only checked after this.
    const Result after = DecodeOne(*decoder, path); // a later request still works
    EXPECT_EQ(after.Error, 0);
    EXPECT_EQ(delivered, 0);
}
