/*
 * Checks the steps from a name or address to its extension, from the extension to an index in
 * FileTypeTable, and from the index to a class such as picture or sound. IsMediaFile is tested
 * over the whole of that way. The classes are ranges of neighbouring indexes, so the order of the
 * table carries meaning and a new entry in the wrong place changes the class of others. The last
 * tests cover the list of picture format groups and the lookup of a group by pattern.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "shared/FileTypes.h"

namespace {

// Serves both extension tests; name holds a file name in one and an address in the other. An empty
// ext means that no extension is found.
struct ExtCase
{
    const char* name;
    const char* ext;
};

TEST(GetFileExt, TakesTheExtensionOfTheFileNameOnly)
{
    // Extensions come back in upper case. Eight characters are still accepted, as in abcdefgh,
    // while nine give an empty result. Slash and backslash both end the folder part, even when one
    // path mixes them.
    const ExtCase cases[] = {
        {"/home/me/photo.jpeg", "JPEG"},
        {"C:\\Pics\\photo.jpeg", "JPEG"},
        {"Photo.JpG", "JPG"},
        {"archive.tar.gz", "GZ"},
        {"README", ""},
        {"name.", ""},
        {"clip.abcdefgh", "ABCDEFGH"},
        {"clip.abcdefghi", ""},
        // A dot in a folder name is not the file's extension.
        {"/home/a.b/readme", ""},
        {"C:\\x.y\\readme", ""},
        {"/home/a.b/pics\\old.d/readme", ""},
        {"/home/a.b/song.Mp3", "MP3"},
        {"/home/me/.hidden", "HIDDEN"},
        {"/home/me/folder.d/", ""},
        // The blank after the dot is part of the extension, so the type is
        // not found.
        {"file. jpg", " JPG"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(GetFileExt(name), QString::fromUtf8(c.ext)) << c.name;
    }
}

TEST(GetAddressExt, TakesTheLastSegmentOfTheAddressPath)
{
    // Query and fragment are cut off before the extension is looked for, so a.mp3?x=1 gives MP3
    // but page?file=a.jpg gives nothing. A host without a path has no extension, which keeps
    // net.au from giving AU. In a plain file name the characters # and ? are ordinary text.
    const ExtCase cases[] = {
        {"http://www.abc.net.au", ""},
        {"http://www.abc.net.au/", ""},
        {"https://x/a.mp3?x=1", "MP3"},
        {"http://x/a.mp3?x=1", "MP3"},
        {"http://x/dir.d/page", ""},
        {"http://x/page?file=a.jpg", ""},
        {"http://x/page#top.mp3", ""},
        {"HTTP://X/Clip.Avi", "AVI"},
        {"http://x/my%20song.wav", "WAV"},
        {"file:///home/a.b/readme", ""},
        {"file:///home/me/pic.PNG", "PNG"},
        // Not an address: the file-name rule holds.
        {"C:\\x.y\\song.wma", "WMA"},
        {"/home/me/song#1.mp3", "MP3"},
        {"/home/me/what?.jpg", "JPG"},
    };
    for (const auto& c : cases) {
        const QString address = QString::fromUtf8(c.name);
        EXPECT_EQ(GetAddressExt(address), QString::fromUtf8(c.ext)) << c.name;
    }
}

TEST(FileTypeTable, HoldsTheClassesAsIndexRanges)
{
    // The rows below index the table up to 85, so a shorter one must stop the test here.
    ASSERT_EQ(FileTypeTable.size(), 86u);

    // The rows hold the first and last index of each class: pictures 0 to 39, sounds 40 to 48,
    // video 49 to 61, documents 62 to 83 and CD audio 84 to 85. Anyone adding a type has to move
    // these borders along.
    const struct
    {
        int index;
        const char* ext;
        FileClass fileClass;
    } borders[] = {
        {0, "JPG", FileClass::Picture},   {2, "JPEG", FileClass::Picture},
        {39, "MSP", FileClass::Picture},  {40, "WAV", FileClass::Sound},
        {48, "MP3", FileClass::Sound},    {49, "M3U", FileClass::Video},
        {57, "WMA", FileClass::Video},    {61, "MP2", FileClass::Video},
        {62, "TXT", FileClass::Document}, {83, "PDF", FileClass::Document},
        {84, "DAT", FileClass::CdAudio},  {85, "CDA", FileClass::CdAudio},
    };
    for (const auto& b : borders) {
        EXPECT_EQ(FileTypeTable[b.index], QLatin1StringView(b.ext)) << b.index;
        EXPECT_EQ(FindFileType(QString::fromLatin1(b.ext)), b.index) << b.ext;
        EXPECT_EQ(FileClassOf(b.index), b.fileClass) << b.index;
    }
    EXPECT_EQ(FileClassOf(-1), FileClass::None);
    // One past the last entry; indexes outside the table have no class rather than the nearest
    // one.
    EXPECT_EQ(FileClassOf(86), FileClass::None);
}

TEST(FileTypeTable, EntriesAreUniqueUpperCaseAndFoundInAnyCase)
{
    QStringList seen;
    for (std::size_t i = 0; i < FileTypeTable.size(); ++i) {
        const QString ext = FileTypeTable[i];
        EXPECT_FALSE(ext.isEmpty()) << i;
        EXPECT_EQ(ext, ext.toUpper()) << i;
        // With a repeated extension the later entry could not be reached through a search that
        // stops at the first match.
        EXPECT_FALSE(seen.contains(ext)) << "repeated " << ext.toStdString();
        seen << ext;
        EXPECT_EQ(FindFileType(ext.toLower()), static_cast<int>(i)) << ext.toStdString();
    }
    EXPECT_EQ(FindFileType(QStringLiteral("GZ")), -1);
    EXPECT_EQ(FindFileType(QString()), -1);
    // The search does not trim, which is why "file. jpg" ends up without a type.
    EXPECT_EQ(FindFileType(QStringLiteral(" JPG")), -1);
}

TEST(IsMediaFile, TakesSoundVideoAndCdAudioOnly)
{
    // DAT and CDA count through the CD audio class, and M3U, WMA and MP2 through the video range.
    // Pictures, documents and names without an extension do not count.
    const struct
    {
        const char* text;
        bool media;
    } cases[] = {
        {"song.wma", true},
        {"list.m3u", true},
        {"/music/track01.cda", true},
        {"/video/VCD.DAT", true},
        {"tune.aiff", true},
        {"movie.mp2", true},
        {"photo.jpg", false},
        {"notes.txt", false},
        {"README", false},
        // The host's ".au" is no sound file.
        {"http://www.abc.net.au", false},
        {"http://www.abc.net.au/", false},
        {"http://x/a.mp3?x=1", true},
        {"https://x/clips/show.mpg#t=10", true},
        {"http://x/get?name=a.mp3", false},
        {"/home/me/a.au/readme", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMediaFile(QString::fromUtf8(c.text)), c.media) << c.text;
}

TEST(PictureFormatFilter, HasTwentySevenGroupsOfNameAndPatterns)
{
    // Names stand at even positions and their patterns right after them, so 27 groups make 54
    // parts. Group n has its name at 2 * (n - 1): part 12 is the name of group 7.
    const QStringList parts = QString(PictureFormatFilter).split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 54);
    EXPECT_EQ(parts[0], QStringLiteral("JPeg and Lead Compressed"));
    // The trailing blank belongs to the stored name.
    EXPECT_EQ(parts[12], QStringLiteral("Microsoft Fax "));
    EXPECT_EQ(parts[52], QStringLiteral("Miscellaneous 1-Bit Formats"));
    EXPECT_EQ(parts[53], QStringLiteral("*.MAC;*.IMG;*.MSP;*.ICA;*.CAL"));
    // Every picture type of the file-type table appears in some group.
    for (int i = 0; i <= 39; ++i) {
        const QString pattern = QStringLiteral("*.") + FileTypeTable[i];
        // Compares whole patterns after splitting at semicolons; a plain substring search would
        // also accept a longer pattern that merely begins with this one.
        const bool found = std::any_of(parts.begin(), parts.end(), [&](const QString& part) {
            return part.split(QLatin1Char(';')).contains(pattern);
        });
        EXPECT_TRUE(found) << pattern.toStdString();
    }
}

TEST(GetFileFilterType, GivesTheGroupOfThePattern)
{
    // Groups count from 1 and lower-case patterns are matched too. Group 1 is also the answer for
    // an unknown or empty pattern, so a result of 1 does not prove that the pattern was found.
    const struct
    {
        const char* pattern;
        int group;
    } cases[] = {
        {"*.jpg", 1},
        {"*.cmp", 1},
        {"*.tif", 2},
        {"*.TIFF", 2},
        {"*.bmp", 3},
        {"*.awd", 7},
        {"*.emf", 8},
        {"*.png", 15},
        {"*.xwd", 23},
        {"*.sgi", 26},
        {"*.mac", 27},
        {"*.cal", 27},
        {"*.gif", 1},
        {"", 1},
        // Group names are mixed case, so only upper-case patterns match.
        {"Dr. Halo", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileFilterType(QString::fromUtf8(c.pattern)), c.group) << c.pattern;
}

} // namespace
