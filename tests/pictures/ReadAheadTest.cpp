#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include "pictures/PicturesFixture.h"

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

    part_->ShowNextPicture();
    EXPECT_EQ(ShownColor(), QColor(Qt::green));
    EXPECT_EQ(part_->ReadAhead().Hits(), 1);
    EXPECT_EQ(State().LoadedPictureFile, green);
    EXPECT_EQ(Selected(), 1);
    part_->ReadAhead().WaitForAll();
    EXPECT_EQ(part_->ReadAhead().PreparedPaths(), (QStringList{blue, red}));

    part_->ShowPreviousPicture();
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
    part_->ShowNextPicture();
    EXPECT_EQ(ShownColor(), QColor(Qt::yellow));
    EXPECT_EQ(part_->ReadAhead().Hits(), 0);

    part_->ReadAhead().WaitForAll();
    {
        QFile file(third);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("no longer a picture");
    }
    part_->ShowNextPicture();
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
