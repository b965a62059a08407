
/*
 * Exercises the pictures part's SaveFileAs: a test sets the answer of a fake file dialog, calls
 * the method and checks the result, the dialog request, the messages, the list, the state flags
 * and the file on disk. SetUp loads a 40 x 30 red JPEG, which stays the shown picture in each
 * test. The path passed in decides what is written: the picture in the view, the picture selected
 * on the Find tab, or a plain copy of a file that is no picture. The dialog answer has to be set
 * before the call, because SaveFileAs asks for it while running.
 */
#include "PicturesFixture.h"
#include "support/FileTestHelpers.h"

namespace {

class SaveFileAsTest : public PicturesFixture
{
protected:
    void SetUp() override
    {
        PicturesFixture::SetUp();
        // Targets built by Out() lie here, so the folder must exist before anything is written
        // there. It differs from the source's folder, which lets a test see where the dialog
        // opens.
        QDir(dir_.path()).mkpath(QStringLiteral("out"));
        source_ = MakePicture(QStringLiteral("a.jpg"), {40, 30}, Qt::red, "jpeg");
        part_->LoadImage(source_);
        selectedTab_ = 2;
    }

    QString Out(const QString& name) const { return dir_.filePath(QStringLiteral("out/") + name); }

    QString source_;
};

DecodedPicture Decode(const QString& path)
{
    DecodeRequest request;
    request.Path = path;
    return DecodePicture(request);
}

} // namespace

TEST_F(SaveFileAsTest, SavesTheShownPictureAndRemembersTheFolder)
{
    // All three flags start raised so that the check after the save proves they were cleared, not
    // merely never set.
    State().NEEDSAVE_FLG = true;
    State().InternetPictureShown = true;
    State().AcquiredPictureUnsaved = true;
    dialogs_.Choose(Out(QStringLiteral("b.jpg")));
    EXPECT_TRUE(part_->SaveFileAs(source_));

    ASSERT_EQ(dialogs_.Requests().size(), 1);
    const SaveFileRequest& request = dialogs_.Requests()[0];
    EXPECT_EQ(request.Title, QStringLiteral("Enter New File Name for - ") + source_);
    EXPECT_EQ(request.Folder, dir_.path());
    EXPECT_EQ(request.FileName, QStringLiteral("a.jpg"));
    EXPECT_EQ(request.DefaultSuffix, QStringLiteral("JPG"));
    EXPECT_EQ(request.Patterns, QStringList{QStringLiteral("*.JPG")});

    EXPECT_EQ(Decode(Out(QStringLiteral("b.jpg"))).Format, PictureFormat::Jpeg);
    EXPECT_EQ(part_->ViewState().LastSaveFolder, dir_.filePath(QStringLiteral("out")));
    EXPECT_EQ(List3Entries(), (QStringList{source_, Out(QStringLiteral("b.jpg"))}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_FALSE(State().NEEDSAVE_FLG || State().InternetPictureShown ||
                 State().AcquiredPictureUnsaved);
    EXPECT_TRUE(messages_.Shown().isEmpty());

    // The next dialog opens where the last picture went; a target already
    // listed is not added again and the selection stays.
    part_->List3().ListIndex = 0;
    dialogs_.Choose(Out(QStringLiteral("b.jpg")));
    EXPECT_TRUE(part_->SaveFileAs(source_));
    EXPECT_EQ(dialogs_.Requests()[1].Folder, dir_.filePath(QStringLiteral("out")));
    EXPECT_EQ(List3Entries().size(), 2);
    EXPECT_EQ(Selected(), 0);
}

TEST_F(SaveFileAsTest, TheTargetsExtensionNamesTheFormat)
{
    // The upper-case c.PNG shows that letter case does not matter. The source stays a JPEG
    // throughout, so a match for the other formats can only come from the target's name.
    struct
    {
        const char* name;
        PictureFormat format;
    } const cases[] = {{"c.PNG", PictureFormat::Png},  {"c.bmp", PictureFormat::Bmp},
                       {"c.tga", PictureFormat::Tga},  {"c.jpeg", PictureFormat::Jpeg},
                       {"c.tif", PictureFormat::Tiff}, {"c.wmf", PictureFormat::Wmf},
                       {"c.emf", PictureFormat::Emf}};
    for (const auto& c : cases) {
        dialogs_.Choose(Out(QString::fromLatin1(c.name)));
        ASSERT_TRUE(part_->SaveFileAs(source_)) << c.name;
        const DecodedPicture back = Decode(Out(QString::fromLatin1(c.name)));
        EXPECT_EQ(back.Format, c.format) << c.name;
        EXPECT_EQ(back.Image.size(), QSize(40, 30)) << c.name;
    }
}

TEST_F(SaveFileAsTest, AFormatNoLibraryWritesIsRefusedAndNothingChanges)
{
    State().NEEDSAVE_FLG = true;
    // Messages are cleared in each round so the list compared holds this round's text alone, while
    // NEEDSAVE_FLG is raised once and must survive all three refusals.
    for (const char* name : {"c.cmp", "c.dxf", "c.txt"}) {
        const QString target = Out(QString::fromLatin1(name));
        messages_.Clear();
        dialogs_.Choose(target);
        EXPECT_FALSE(part_->SaveFileAs(source_)) << name;
        EXPECT_EQ(messages_.Texts(), QStringList{QStringLiteral("Error Saving File - ") + target});
        EXPECT_FALSE(QFile::exists(target)) << name;
    }
    EXPECT_TRUE(State().NEEDSAVE_FLG);
    EXPECT_EQ(List3Entries(), QStringList{source_});
    EXPECT_TRUE(part_->ViewState().LastSaveFolder.isEmpty());
}

TEST_F(SaveFileAsTest, CancelChangesNothing)
{
    State().NEEDSAVE_FLG = true;
    dialogs_.Cancel();
    EXPECT_FALSE(part_->SaveFileAs(source_));
    EXPECT_TRUE(State().NEEDSAVE_FLG);
    // Qt sets WA_SetCursor while a widget has a cursor of its own, so false here means the
    // cancelled call left no special cursor on the view.
    EXPECT_FALSE(part_->Image1()->testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(messages_.Shown().isEmpty());
}

TEST_F(SaveFileAsTest, SourceWithoutExtensionIsOfferedAsJpeg)
{
    // Cancelling is enough here: the extension is worked out before the dialog opens, since the
    // request already carries it, and CurrentFileExt keeps it after the cancel.
    dialogs_.Cancel();
    part_->SaveFileAs(dir_.filePath(QStringLiteral("noext")));
    EXPECT_EQ(State().CurrentFileExt, QStringLiteral("JPG"));
    EXPECT_EQ(dialogs_.Requests()[0].DefaultSuffix, QStringLiteral("JPG"));
    EXPECT_EQ(dialogs_.Requests()[0].Patterns, QStringList{QStringLiteral("*.JPG")});
}

TEST_F(SaveFileAsTest, APictureFromAnAddressIsOfferedUnderItsOwnName)
{
    const QString address = QStringLiteral("http://example.com/pics/pic.jpg?size=2");
    // The query ?size=2 is dropped from the name, and as an address has no local folder, the
    // current directory stands in. The title then shows that local path and not the address.
    const QString offered = QDir(QDir::currentPath()).filePath(QStringLiteral("pic.jpg"));
    dialogs_.Choose(Out(QStringLiteral("pic.jpg")));
    State().InternetPictureShown = true;
    ASSERT_TRUE(part_->SaveFileAs(address));
    EXPECT_EQ(dialogs_.Requests()[0].FileName, QStringLiteral("pic.jpg"));
    EXPECT_EQ(dialogs_.Requests()[0].Folder, QDir::currentPath());
    EXPECT_EQ(dialogs_.Requests()[0].Title, QStringLiteral("Enter New File Name for - ") + offered);
    EXPECT_EQ(State().CurrentFileExt, QStringLiteral("JPG"));
    EXPECT_TRUE(List3Entries().contains(Out(QStringLiteral("pic.jpg"))));
    EXPECT_FALSE(State().InternetPictureShown);
}

TEST_F(SaveFileAsTest, FromTheFindTabTheFileItselfIsSaved)
{
    // The view shows a.jpg changed; b.png is selected in the file list.
    const QString other = MakePicture(QStringLiteral("b.png"), {16, 8}, Qt::green);
    selectedTab_ = 1;
    fileListSelected_ = other;
    State().NEEDSAVE_FLG = true;
    dialogs_.Choose(Out(QStringLiteral("b2.png")));
    ASSERT_TRUE(part_->SaveFileAs(other));
    const DecodedPicture saved = Decode(Out(QStringLiteral("b2.png")));
    // The size 16 x 8 tells b.png from the 40 x 30 view, and PNG is lossless, so the green can be
    // compared exactly.
    EXPECT_EQ(saved.Image.size(), QSize(16, 8));
    EXPECT_EQ(saved.Image.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_TRUE(State().NEEDSAVE_FLG); // the shown picture is still unsaved
    EXPECT_TRUE(part_->ViewState().LastSaveFolder.isEmpty());
    EXPECT_EQ(List3Entries().last(), Out(QStringLiteral("b2.png")));

    // The shown picture's own file is saved from the view, on any tab.
    dialogs_.Choose(Out(QStringLiteral("a2.png")));
    fileListSelected_ = source_;
    ASSERT_TRUE(part_->SaveFileAs(source_));
    EXPECT_EQ(Decode(Out(QStringLiteral("a2.png"))).Image.size(), QSize(40, 30));
    EXPECT_FALSE(State().NEEDSAVE_FLG);
}

TEST_F(SaveFileAsTest, OtherFilesAreCopiedAndNeverReplaced)
{
    const QString text = dir_.filePath(QStringLiteral("notes.txt"));
    const QString video = dir_.filePath(QStringLiteral("clip.avi"));
    const QString existing = Out(QStringLiteral("kept.txt"));
    // Only the first entry spells out std::pair: the list's type is deduced from it and the other
    // two are converted. Each QFile closes at the end of its round, so the bytes are on disk
    // before the first save.
    for (const auto& [path, bytes] : {std::pair{text, QByteArray("hello")},
                                      {video, QByteArray("RIFF....AVI ")},
                                      {existing, QByteArray("keep me")}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    dialogs_.Choose(text);
    EXPECT_FALSE(part_->SaveFileAs(text));
    EXPECT_EQ(messages_.Texts().last(),
              QStringLiteral("Cannot Replace Same File if not a Picture - ") + text);

    dialogs_.Choose(existing);
    EXPECT_FALSE(part_->SaveFileAs(text));
    EXPECT_EQ(messages_.Texts().last(), QStringLiteral("Error Copying File - ") + existing);
    EXPECT_EQ(ReadBack(existing), QByteArray("keep me"));

    dialogs_.Choose(Out(QStringLiteral("clip2.avi")));
    EXPECT_TRUE(part_->SaveFileAs(video));
    EXPECT_EQ(ReadBack(Out(QStringLiteral("clip2.avi"))), QByteArray("RIFF....AVI "));
    // Copied files are not entered in the list, unlike saved pictures; it still holds only the
    // picture from SetUp.
    EXPECT_EQ(List3Entries(), QStringList{source_});
    EXPECT_EQ(dialogs_.Requests().last().Patterns, QStringList{QStringLiteral("*.AVI")});
}
