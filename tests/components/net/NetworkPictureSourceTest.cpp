// Pictures fetched from a server on 127.0.0.1.

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <optional>

#include "components/net/NetworkPictureSource.h"
#include "support/EventLoopHelpers.h"
#include "support/LocalHttpServer.h"

namespace {

// Drives a NetworkPictureSource against a local HTTP server and checks the statuses it reports and
// the picture it keeps. Small helpers build the server's answers, and LoadAndWait performs one
// load, gathering its statuses until one other than 1 arrives. Status 1 comes while the transfer
// runs; 4 ends a load whose picture was decoded, 3 one whose body was no picture, and 0 one that
// failed before that. A server's answers are set before the loads that ask for them.
QByteArray Encoded(const char* format, QColor color)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so it is passed explicitly.
    image.save(&buffer, format);
    return bytes;
}

LocalHttpServer::Response Stalled()
{
    LocalHttpServer::Response response = LocalHttpServer::Answer(200, "image/png");
    response.Stall = true;
    return response;
}

LocalHttpServer::Response Redirect(const QByteArray& location)
{
    LocalHttpServer::Response response = LocalHttpServer::Answer(302, "text/plain");
    response.Location = location;
    return response;
}

// Loads address and waits for the load's last status (4, 3 or 0).
struct LoadRun
{
    QList<int> Statuses;
    // Ready state read inside the handler at status 1; once the load has ended the state is 0
    // again, so it could not be checked afterwards.
    bool ReadyDuringTransfer = false;
};

LoadRun LoadAndWait(NetworkPictureSource& source, const QString& address)
{
    LoadRun run;
    // Set before Load, and anew for each run, so that a run gathers its own statuses from the
    // first one on.
    source.SetStatusHandler([&](int status) {
        if (status == 1)
            run.ReadyDuringTransfer = source.ReadyState() == 1;
        run.Statuses << status;
    });
    source.Load(address);
    EXPECT_TRUE(run.Statuses.isEmpty()); // never from inside the call
    // Status 1 does not end the wait. The empty check must come first, since last() needs an
    // element.
    EXPECT_TRUE(
        WaitFor([&] { return !run.Statuses.isEmpty() && run.Statuses.last() != 1; }, 20000));
    EXPECT_EQ(source.ReadyState(), 0);
    return run;
}

} // namespace

TEST(NetworkPictureSourceTest, PicturesArriveDecoded)
{
    LocalHttpServer server;
    server.Serve(QStringLiteral("/a.png"),
                 LocalHttpServer::Answer(200, "image/png", Encoded("png", Qt::red)));
    server.Serve(QStringLiteral("/b.jpg"),
                 LocalHttpServer::Answer(200, "image/jpeg", Encoded("jpeg", Qt::blue)));
    NetworkPictureSource source;
    for (const QString& path : {QStringLiteral("/a.png"), QStringLiteral("/b.jpg")}) {
        SCOPED_TRACE(path.toStdString());
        const LoadRun run = LoadAndWait(source, server.Url(path));
        // The whole list is compared, so a repeated 1 or a status after an earlier end would fail
        // too.
        EXPECT_EQ(run.Statuses, (QList<int>{1, 4}));
        EXPECT_TRUE(run.ReadyDuringTransfer);
        EXPECT_EQ(source.Picture().Size(), QSize(48, 32));
        EXPECT_EQ(source.AsyncLoadSource(), server.Url(path));
    }
}

TEST(NetworkPictureSourceTest, EveryBadAnswerEndsAsAFailure)
{
    LocalHttpServer server;
    const QByteArray png = Encoded("png", Qt::green);
    // Half the bytes are sent under the full length, so the transfer itself comes up short and
    // ends with 0, not with the 3 of a complete body that cannot be decoded.
    LocalHttpServer::Response cut =
        LocalHttpServer::Answer(200, "image/png", png.left(png.size() / 2));
    cut.AnnouncedLength = png.size();
    server.Serve(QStringLiteral("/cut.png"), cut);
    // 4096 bytes against the limit of 1024 set on the source below.
    server.Serve(QStringLiteral("/big.png"),
                 LocalHttpServer::Answer(200, "image/png", QByteArray(4096, 'x')));
    server.Serve(QStringLiteral("/stall.png"), Stalled());
    server.Serve(QStringLiteral("/away.png"), Redirect("ftp://127.0.0.1/a.png"));
    // This body and the next arrive whole and are announced as JPEG; the content decides, giving
    // 3.
    server.Serve(QStringLiteral("/text.jpg"),
                 LocalHttpServer::Answer(200, "image/jpeg", "<html>not a picture</html>"));
    server.Serve(QStringLiteral("/script.jpg"),
                 LocalHttpServer::Answer(200, "image/jpeg", "%!PS-Adobe-3.0\n/showpage {} def\n"));

    struct Case
    {
        const char* Name;
        QString Address;
        int LastStatus;
    };
    const Case cases[] = {
        {"404", server.Url(QStringLiteral("/none.png")), 0},
        {"body cut short", server.Url(QStringLiteral("/cut.png")), 0},
        {"over the cap", server.Url(QStringLiteral("/big.png")), 0},
        {"stalled server", server.Url(QStringLiteral("/stall.png")), 0},
        {"redirect to another scheme", server.Url(QStringLiteral("/away.png")), 0},
        {"not a picture", server.Url(QStringLiteral("/text.jpg")), 3},
        {"PostScript", server.Url(QStringLiteral("/script.jpg")), 3},
        {"file address", QStringLiteral("file:///etc/hostname"), 0},
        {"bare path", QStringLiteral("/tmp/a.png"), 0},
    };
    // One source runs through all the cases, so each failure must also leave it able to take the
    // next load.
    NetworkPictureSource source;
    source.SetLimits(1024, 1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const LoadRun run = LoadAndWait(source, c.Address);
        // Guards last() below; a failure here leaves the whole test, not just this case.
        ASSERT_FALSE(run.Statuses.isEmpty());
        EXPECT_EQ(run.Statuses.last(), c.LastStatus);
        EXPECT_TRUE(source.Picture().IsNull());
    }
}

TEST(NetworkPictureSourceTest, ANewLoadSilencesTheOneBefore)
{
    LocalHttpServer server;
    server.Serve(QStringLiteral("/stall.png"), Stalled());
    server.Serve(QStringLiteral("/a.png"),
                 LocalHttpServer::Answer(200, "image/png", Encoded("png", Qt::red)));
    NetworkPictureSource source;
    QList<int> statuses;
    source.SetStatusHandler([&](int status) { statuses << status; });
    source.Load(server.Url(QStringLiteral("/stall.png")));
    // Follows with no event handled in between, so the stalled load has reported nothing yet. The
    // single 1 expected below belongs to this load; a status from the first would lengthen the
    // list.
    source.Load(server.Url(QStringLiteral("/a.png")));
    ASSERT_TRUE(WaitFor([&] { return statuses.contains(4); }, 20000));
    EXPECT_EQ(statuses, (QList<int>{1, 4}));

    statuses.clear();
    source.Load(server.Url(QStringLiteral("/a.png")));
    source.Cancel();
    // The condition is never met, so the full 300 ms pass and a status still on its way has time
    // to show up.
    WaitFor([] { return false; }, 300);
    EXPECT_TRUE(statuses.isEmpty());
}
