#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/web/DocumentRequestRules.h"

namespace {

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(DocumentRequestRules, PassOnlyTheDocumentsFolderAndTheEnginesOwnPages)
{
    QTemporaryDir root;
    const QString docs = root.filePath("docs");
    Touch(docs + "/page.html");
    Touch(docs + "/pic.png");
    Touch(docs + "/img/deep/pic.png");
    Touch(root.filePath("other/secret.txt"));
    Touch(root.filePath("docs-evil/page.html")); // shares the folder's name as a prefix
    QFile::link(root.filePath("other/secret.txt"), docs + "/link.txt");

    struct Case
    {
        QUrl address;
        bool allowed;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(docs + "/page.html"), true},
        {QUrl::fromLocalFile(docs + "/pic.png"), true},
        {QUrl::fromLocalFile(docs + "/img/deep/pic.png"), true},
        {QUrl::fromLocalFile(docs + "/not-there-yet.css"), true},
        {QUrl::fromLocalFile(root.filePath("other/secret.txt")), false},
        {QUrl::fromLocalFile(docs + "/../other/secret.txt"), false},
        {QUrl::fromLocalFile(root.filePath("docs-evil/page.html")), false},
        {QUrl::fromLocalFile(docs + "/link.txt"), false}, // a link out of the folder
        {QUrl::fromLocalFile("/etc/passwd"), false},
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
        EXPECT_EQ(DocumentRequestAllowed(c.address, docs), c.allowed)
            << c.address.toString().toStdString();
    // Without a document nothing on disk is reachable.
    EXPECT_FALSE(DocumentRequestAllowed(QUrl::fromLocalFile(docs + "/page.html"), QString()));
}
