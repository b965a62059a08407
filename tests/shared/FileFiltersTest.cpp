/*
 * Pins down the table of file filters: the names in menu order, the pattern text stored for each
 * in a fixed width, and the lookups from name to index and from index to patterns. A filter is
 * known by its position, so inserting or moving one shifts the numbers used in these tests. The
 * long lists are checked against each other, and the patterns against the file-type table, so that
 * the tables cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include "shared/FileFilters.h"
#include "shared/FileTypes.h"

namespace {

TEST(FileFilters, NamesAreTheThirtySixFiltersInMenuOrder)
{
    // Sized by kFilterCount, so a surplus name does not compile, and a missing one leaves a null
    // pointer that turns into an empty string and fails the comparison.
    const char* const expected[kFilterCount] = {
        "JPEG and LEAD Compressed (JPG and CMP)",
        "TIFF Formats",
        "BMP Formats",
        "Icons and Cursors",
        "PCX Formats",
        "Kodak Formats (PCD And FPX)",
        "Microsoft Fax Format (AWD)",
        "Exif Formats (TIFF And JPG)",
        "Windows MetaFile Formats (WMF and EMF)",
        "Raw Fax Format (FAX)",
        "XPicMap (XPM)",
        "Interchange Format (IFF)",
        "Portable Bitmap Utilities (PBM)",
        "Dr.Halo (CUT)",
        "Photoshop 3.0 Format (PSD)",
        "Portable Network Graphics Format (PNG)",
        "Truevision TARGA Format (TGA)",
        "Encapsulated PostScript (EPS)",
        "SUN Raster Format (RAS)",
        "WorkPerfect Format (WPG)",
        "Macintosh Pict Format (PCT)",
        "Microsoft Windows Clipboard (CLP)",
        "X Window Dump (XWD)",
        "Flic Animation (FLC)",
        "Windows Animated Cursor (ANI)",
        "Silicon Graphics Image (SGI)",
        "Wave Files (WAV)",
        "MIDI Files (MID, RMI)",
        "Audio-Video (AVI, MPG, MPEG, MOV,WMV)",
        "Music Files (MP3,WMA)",
        "Miscellaneous 1 bit (MAC,IMG,MSP,ICA,CAL) ",
        "All Picture Files",
        "CD Player Files",
        "All MultiMedia Files",
        "Text Files (TXT,RTF,INI,WRI,LST,HTM,HTML)",
        "All Files (*.*)",
    };
    const FileFilterTable& table = FileFilters();
    for (int i = 0; i < kFilterCount; ++i) {
        EXPECT_EQ(table.FilterNames[i], QString::fromLatin1(expected[i])) << i;
        // Also fails if two filters share a name, since a name can give back just one index.
        EXPECT_EQ(FilterIndexByName(QString::fromLatin1(expected[i])), i) << i;
    }
    for (int i = kFilterCount; i < kFilterSlots; ++i) {
        EXPECT_TRUE(table.FilterNames[i].isEmpty()) << i;
        EXPECT_TRUE(table.FilterSpecs[i].isEmpty()) << i;
        EXPECT_TRUE(FilterPatterns(i).isEmpty()) << i;
    }
}

TEST(FileFilters, NamesAreMatchedExactly)
{
    // The trailing blank is part of filter 30's name.
    EXPECT_EQ(FilterIndexByName(QStringLiteral("Miscellaneous 1 bit (MAC,IMG,MSP,ICA,CAL)")), -1);
    EXPECT_EQ(FilterIndexByName(QStringLiteral("all files (*.*)")), -1);
    // Slots past kFilterCount have empty names, so a search that ran on into them would find a
    // match here instead of -1.
    EXPECT_EQ(FilterIndexByName(QString()), -1);
    EXPECT_TRUE(FilterPatterns(-1).isEmpty());
    // One past the last slot, the first index that is out of range on that side.
    EXPECT_TRUE(FilterPatterns(kFilterSlots).isEmpty());
}

TEST(FileFilters, SpecsArePaddedToTheStoredWidthAndReadBackTrimmed)
{
    const FileFilterTable& table = FileFilters();
    for (int i = 0; i < kFilterCount; ++i) {
        const QString& spec = table.FilterSpecs[i];
        EXPECT_EQ(spec.size(), kFilterSpecLength) << i;
        const QString trimmed = spec.trimmed();
        EXPECT_FALSE(trimmed.isEmpty()) << i;
        // trimmed() cuts blanks at both ends, so this makes sure that the padding stands on the
        // right only.
        EXPECT_TRUE(spec.startsWith(trimmed)) << "left-aligned " << i;
        // Splitting the stored text and joining it again must lose nothing, and the padding must
        // not stick to the last pattern.
        EXPECT_EQ(FilterPatterns(i).join(QLatin1Char(';')), trimmed) << i;
        // Every pattern has the "*." form the file lists expect.
        for (const QString& pattern : FilterPatterns(i))
            EXPECT_TRUE(pattern.startsWith(QLatin1String("*."))) << pattern.toStdString();
    }
    EXPECT_EQ(table.FilterSpecs[32].trimmed(), QStringLiteral("*.CDA;*.DAT"));
    EXPECT_EQ(FilterPatterns(kAllFilesFilter), QStringList{QStringLiteral("*.*")});
    // The longest list still fits the stored width.
    EXPECT_EQ(table.FilterSpecs[kAllMultiMediaFilter].trimmed().size(), 320);
}

// Builds patterns in the form the table uses, so JPG becomes *.JPG. The order is kept, because the
// results are compared as ordered lists.
QStringList WithPrefix(std::initializer_list<const char*> extensions)
{
    QStringList patterns;
    for (const char* ext : extensions)
        patterns << QStringLiteral("*.") + QLatin1StringView(ext);
    return patterns;
}

TEST(FileFilters, LongListsHoldTheirPatternsInOrder)
{
    const QStringList pictures = FilterPatterns(31);
    // Stops the test on a wrong count, since the fixed positions below, such as pictures[14], rely
    // on it.
    ASSERT_EQ(pictures.size(), 41);
    EXPECT_EQ(pictures.mid(0, 4), WithPrefix({"JPG", "JPE", "JPEG", "CMP"}));
    EXPECT_EQ(pictures[14], QStringLiteral("*.DIC"));
    EXPECT_EQ(pictures.mid(36), WithPrefix({"MAC", "IMG", "MSP", "ICA", "CAL"}));

    const QStringList multimedia = FilterPatterns(kAllMultiMediaFilter);
    // The 36 shared pictures and the 17 patterns listed below make 53. The five 1-bit formats come
    // last here too, after sound and video, so this list is not simply the pictures with more
    // added at the end.
    ASSERT_EQ(multimedia.size(), 53);
    EXPECT_EQ(multimedia.mid(0, 36), pictures.mid(0, 36));
    EXPECT_EQ(multimedia.mid(36),
              WithPrefix({"WAV", "MID", "RMI", "AVI", "MPG", "MPEG", "MOV", "MP2", "ASF", "ASX",
                          "MP3", "M3U", "MAC", "IMG", "MSP", "ICA", "CAL"}));

    // The slide show takes pictures and music: no JPEG, no video.
    const QStringList slide = SlideFilterPatterns();
    // 36 pictures less JPEG are 35, and five music patterns make 40. The 1-bit formats are left
    // out as well.
    ASSERT_EQ(slide.size(), 40);
    // Unlike the entries of FilterSpecs, this text is stored without padding.
    EXPECT_EQ(FileFilters().SlideFilterSpec, slide.join(QLatin1Char(';')));
    EXPECT_FALSE(slide.contains(QStringLiteral("*.JPEG")));
    QStringList slidePictures = pictures.mid(0, 36);
    slidePictures.removeAll(QStringLiteral("*.JPEG"));
    EXPECT_EQ(slide.mid(0, 35), slidePictures);
    EXPECT_EQ(slide.mid(35), WithPrefix({"WAV", "MID", "RMI", "MP3", "M3U"}));
}

TEST(FileFilters, SingleTypeFiltersNameTypesOfTheFileTypeTable)
{
    // Every pattern names a type of the file-type table, except DIC, which
    // the picture filters list although the table lacks it; a typo here would
    // silently drop those files from the lists.
    for (int i = 0; i < kFilterCount - 1; ++i) {
        // The loop stops before the last filter, whose *.* names no type.
        for (const QString& pattern : FilterPatterns(i)) {
            // Cuts off the leading "*.", so *.JPG is looked up as JPG.
            const QString ext = pattern.mid(2);
            if (ext == QLatin1String("DIC"))
                continue;
            EXPECT_NE(FindFileType(ext), -1) << i << " " << pattern.toStdString();
        }
    }
}

} // namespace
