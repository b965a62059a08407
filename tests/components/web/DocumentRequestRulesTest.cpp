/*
 * Checks which addresses a shown document may load. The first test builds a temporary tree of
 * regular files, links, a FIFO and a bound socket, then runs a table of addresses through
 * DocumentRequestAllowed and compares each answer with the expected one. The second pins how
 * LocalPathOf turns a file address into a path, and which hosts count as this machine.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "components/web/DocumentRequestRules.h"
#include "shared/FileDescriptor.h"

namespace {

// Makes missing parent folders first, since opening a file for writing does not create them. A
// failed ASSERT returns from this helper only; the calling test runs on.
void Write(const QString& path, qint64 size = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size)); // sparse: a huge file costs no disk
}

} // namespace

TEST(DocumentRequestRules, PassReadableRegularFilesAnywhereAndTheEnginesOwnPages)
{
    QTemporaryDir root;
    const QString docs = root.filePath("docs/html");
    Write(docs + "/page.html", 10);
    Write(root.filePath("docs/images/logo.png"), 10);
    Write(root.filePath("other/style.css"), 10);
    // These two sit on either side of the limit: exactly kMaxDocumentBytes passes, one byte more
    // is refused.
    Write(root.filePath("at-cap.png"), kMaxDocumentBytes);
    Write(root.filePath("past-cap.png"), kMaxDocumentBytes + 1);
    QFile::link(root.filePath("other/style.css"), docs + "/link.css");
    QFile::link(root.filePath("nowhere.css"), docs + "/dangling.css");
    const QString fifo = root.filePath("fifo.png");
    // Nothing opens the write end, so a check that opened this FIFO for reading in blocking mode
    // would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile::link(fifo, docs + "/fifo-link.png");
    QFile::link("/proc/self/status", docs + "/proc-link.txt");
    const QString socketPath = root.filePath("socket.png");
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // sun_path is a fixed array; strictly less leaves room for the ending zero that address{}
    // already put there.
    ASSERT_LT(socketName.size(), int(sizeof(address.sun_path)));
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    ASSERT_EQ(::bind(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    struct Case
    {
        QUrl address;
        bool allowed;
    };
    // Links are judged by what they lead to: link.css ends at a regular file and passes, while
    // fifo-link.png and proc-link.txt fail for their targets.
    const Case cases[] = {
        {QUrl::fromLocalFile(docs + "/page.html"), true},
        {QUrl::fromLocalFile(docs + "/../images/logo.png"), true},
        {QUrl::fromLocalFile(root.filePath("other/style.css")), true},
        {QUrl::fromLocalFile(docs + "/link.css"), true},
        {QUrl("file://localhost" + docs + "/page.html"), true},
        {QUrl::fromLocalFile(root.filePath("at-cap.png")), true},
        {QUrl::fromLocalFile(root.filePath("past-cap.png")), false},
        {QUrl::fromLocalFile(docs + "/not-there.css"), false},
        {QUrl::fromLocalFile(docs + "/dangling.css"), false},
        {QUrl::fromLocalFile(docs), false}, // a folder
        {QUrl::fromLocalFile(fifo), false},
        {QUrl::fromLocalFile(docs + "/fifo-link.png"), false},
        {QUrl::fromLocalFile(socketPath), false},
        {QUrl::fromLocalFile("/dev/zero"), false},
        {QUrl::fromLocalFile("/dev/null"), false},
        {QUrl::fromLocalFile("/proc/self/status"), false}, // made by the kernel on each read
        {QUrl::fromLocalFile(docs + "/proc-link.txt"), false},
        {QUrl("file://server/share" + docs + "/page.html"), false},
        {QUrl("http://127.0.0.1/pic.png"), false},
        {QUrl("https://example.org/"), false},
        {QUrl("data:text/html,<b>x</b>"), false},
        {QUrl("blob:file:///abc"), false},
        {QUrl("made-up-scheme://x"), false},
        {QUrl("mailto:someone@example.org"), false},
        {QUrl("about:blank"), true},
        {QUrl("chrome-error://chromewebdata/"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentRequestAllowed(c.address), c.allowed)
            << c.address.toString().toStdString();

    // A file the user may not read, where the rights are kept (not as root).
    const QString locked = root.filePath("locked.png");
    Write(locked, 10);
    // Only the owner's write right is left, so even the user who made the file cannot read it.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (::geteuid() != 0) {
        EXPECT_EQ(CheckLocalFile(locked), LocalFileState::Unreadable);
    }
}

TEST(DocumentRequestRules, LocalPathsOfFileAddressesOnThisMachineOnly)
{
    // The escape %20 is decoded to a blank and the fragment #top is dropped.
    EXPECT_EQ(LocalPathOf(QUrl("file:///usr/share/doc/a%20b.html#top")),
              QStringLiteral("/usr/share/doc/a b.html"));
    EXPECT_EQ(LocalPathOf(QUrl("file://localhost/usr/share/doc/a.html")),
              QStringLiteral("/usr/share/doc/a.html"));
    EXPECT_EQ(LocalPathOf(QUrl("file://server/usr/share/doc/a.html")), QString());
    EXPECT_EQ(LocalPathOf(QUrl("http://127.0.0.1/a.html")), QString());
}
