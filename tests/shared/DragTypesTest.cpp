/*
 * Checks that what the Make functions pack into a QMimeData comes back through the matching
 * reader, and that the program's own drags are told apart from drags that come from outside.
 * Favourite drops also depend on the shared FavoriteChooserOpen flag, so each test sets it before
 * it reads.
 */
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "shared/DragTypes.h"
#include "shared/SharedState.h"

TEST(DragTypesTest, FavouritesAreReadOnlyWhileTheChooserIsOpen)
{
    // A comma, a line feed and an empty entry would be split or lost if the list were joined with
    // separators.
    const QStringList list = {"/a, b.jpg", "/two\nlines.png", "", "/c.mp3"};
    std::unique_ptr<QMimeData> whole(MakeFavoriteListDrag(list));
    std::unique_ptr<QMimeData> one(MakeFavoriteEntryDrag("/Zürich.jpg"));

    State().FavoriteChooserOpen = false;
    EXPECT_FALSE(ReadFavoriteDrop(whole.get()));
    EXPECT_FALSE(ReadFavoriteDrop(one.get()));

    State().FavoriteChooserOpen = true;
    const auto wholeDrop = ReadFavoriteDrop(whole.get());
    ASSERT_TRUE(wholeDrop);
    EXPECT_EQ(wholeDrop->Kind, FavoriteDragKind::WholeList);
    EXPECT_EQ(wholeDrop->Entries, list);
    const auto oneDrop = ReadFavoriteDrop(one.get());
    ASSERT_TRUE(oneDrop);
    EXPECT_EQ(oneDrop->Kind, FavoriteDragKind::Entry);
    EXPECT_EQ(oneDrop->Entries, QStringList{"/Zürich.jpg"});
}

TEST(DragTypesTest, EachPayloadIsReadOnlyByItsOwnReader)
{
    // Open, so the refused favourite drops below are due to the payload and not to the flag.
    State().FavoriteChooserOpen = true;
    std::unique_ptr<QMimeData> thumb(MakeThumbnailDrag("/pics/a.png"));
    EXPECT_EQ(ReadThumbnailDrop(thumb.get()), QString("/pics/a.png"));
    EXPECT_FALSE(ReadFavoriteDrop(thumb.get()));
    EXPECT_TRUE(IsProgramDrag(thumb.get()));

    QMimeData outside;
    outside.setUrls({QUrl::fromLocalFile("/pics/b.png"), QUrl("https://example.org/c.png"),
                     QUrl::fromLocalFile("/pics/folder")});
    EXPECT_FALSE(IsProgramDrag(&outside));
    EXPECT_FALSE(ReadThumbnailDrop(&outside));
    // The web address is dropped, while the local file and folder keep their order.
    EXPECT_EQ(ReadDroppedLocalPaths(&outside), (QStringList{"/pics/b.png", "/pics/folder"}));

    QMimeData garbled;
    // The right type name with broken content must give no drop at all, not an empty list.
    garbled.setData(QString(kFavoriteListMimeType), QByteArray("\xFF\xFF\xFF\xFF\x01", 5));
    EXPECT_FALSE(ReadFavoriteDrop(&garbled));
}
