// The main window opens a picture by its address: the address window, the
// download from a server on 127.0.0.1, the Pictures tab.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "components/window/TabStrip.h"
#include "fakes/ScriptedMessages.h"
#include "frame/MainTabs.h"
#include "frame/Skarnel1.h"
#include "pictures/InternetPictureLoad.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "support/LocalHttpServer.h"
#include "web/GetURL1.h"

TEST(Skarnel1InternetPictureTest, AnAddressOpenedInItsWindowShowsThePictureUnsaved)
{
    ResetSharedState();
    QTemporaryDir programDir, dataDir;
    ScriptedMessages messages;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    LocalHttpServer server;
    server.Serve(QStringLiteral("/shot.png"), LocalHttpServer::Answer(200, "image/png", png));
    const QString address = server.Url(QStringLiteral("/shot.png"));
    {
        Skarnel1 window({}, {programDir.path(), dataDir.path()});
        window.Form_Load();
        State().Options.ShowTipsAtStartup = false;
        State().Options.AutoShowPictures = true;
        window.show();
        window.Form_Activate();
        messages.Clear(); // the first start's own messages

        window.Services.Documents.ShowPictureAddressWindow();
        GetURL1* url = window.UrlWindow();
        ASSERT_NE(url, nullptr);
        url->Text1->setText(address);
        url->OpenBtn_Click();
        EXPECT_EQ(window.TabStrip1->SelectedIndex(), PicturesTab);
        EXPECT_TRUE(window.InternetLoad().InternetLoadPending());

        ASSERT_TRUE(WaitFor([] { return State().InternetPictureShown; }, 20000));
        EXPECT_EQ(State().CurrentFile, address);
        EXPECT_TRUE(State().NEEDSAVE_FLG);
        EXPECT_FALSE(window.InternetLoad().InternetLoadPending());
        EXPECT_FALSE(window.Services.List3.Entries.contains(address));
        EXPECT_TRUE(messages.Shown().isEmpty())
            << messages.Texts().join(QLatin1Char('\n')).toStdString();
        // The address is kept for next time.
        QFile list(QDir(programDir.path()).filePath(QStringLiteral("PictList.INI")));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        EXPECT_EQ(list.readAll(), address.toUtf8() + "\r\n");
        messages.Answer(MessageAnswer::No); // closing asks to save the download
    }
    ResetSharedState();
}
