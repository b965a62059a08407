/*
 * Holds the named file filters and their wildcard patterns. BuildFileFilters fills one table,
 * which FileFilters creates on first use and the lookups then share. A filter is known by its
 * index in that table: FilterIndexByName finds the index and FilterPatterns turns it into separate
 * patterns. Specs are stored padded with blanks, so they should be read through SplitPatterns,
 * which removes the padding.
 */
#include "shared/FileFilters.h"

#include <initializer_list>

namespace {

// The first 36 picture patterns, which "All MultiMedia Files" shares.
QString PicturePatternsToSgi()
{
    return PatternList({"JPG", "JPE", "JPEG", "CMP", "TIFF", "TIF", "MPT", "BMP", "ICO",
                        "CUR", "PCX", "DCX",  "PCD", "FPX",  "DIC", "WMF", "EMF", "FAX",
                        "AWD", "XPM", "IFF",  "PBM", "CUT",  "PSD", "PNG", "TGA", "EPS",
                        "JBG", "RAS", "WPG",  "PCT", "CLP",  "XWD", "FLC", "ANI", "SGI"});
}

FileFilterTable BuildFileFilters()
{
    // PatternList puts no semicolon at the end, so one is added between the two parts; without it
    // "*.SGI*.MAC" would become a single pattern.
    const QString allPictures = PicturePatternsToSgi() + QLatin1Char(';') +
                                PatternList({"MAC", "IMG", "MSP", "ICA", "CAL"});
    const QString allMultiMedia =
        PicturePatternsToSgi() + QLatin1Char(';') +
        PatternList({"WAV", "MID", "RMI", "AVI", "MPG", "MPEG", "MOV", "MP2", "ASF", "ASX", "MP3",
                     "M3U", "MAC", "IMG", "MSP", "ICA", "CAL"});

    // The order here sets the filter indexes, counted from 0, so "BMP Formats" is 2. Inserting or
    // moving a line shifts the index of those after it. A new line also needs a larger
    // kFilterCount, or the array does not compile.
    const struct
    {
        const char* name;
        QString patterns;
    } filters[kFilterCount] = {
        {"JPEG and LEAD Compressed (JPG and CMP)", QStringLiteral("*.JPG;*.JPE;*.JPEG;*.CMP")},
        {"TIFF Formats", QStringLiteral("*.TIFF;*.TIF;*.MPT")},
        {"BMP Formats", QStringLiteral("*.BMP")},
        {"Icons and Cursors", QStringLiteral("*.ICO;*.CUR")},
        {"PCX Formats", QStringLiteral("*.PCX;*.DCX")},
        {"Kodak Formats (PCD And FPX)", QStringLiteral("*.PCD;*.FPX")},
        {"Microsoft Fax Format (AWD)", QStringLiteral("*.AWD")},
        {"Exif Formats (TIFF And JPG)", QStringLiteral("*.TIFF;*.TIF;*.JPG")},
        {"Windows MetaFile Formats (WMF and EMF)", QStringLiteral("*.WMF;*.EMF")},
        {"Raw Fax Format (FAX)", QStringLiteral("*.FAX")},
        {"XPicMap (XPM)", QStringLiteral("*.XPM")},
        {"Interchange Format (IFF)", QStringLiteral("*.IFF")},
        {"Portable Bitmap Utilities (PBM)", QStringLiteral("*.PBM")},
        {"Dr.Halo (CUT)", QStringLiteral("*.CUT")},
        {"Photoshop 3.0 Format (PSD)", QStringLiteral("*.PSD")},
        {"Portable Network Graphics Format (PNG)", QStringLiteral("*.PNG")},
        {"Truevision TARGA Format (TGA)", QStringLiteral("*.TGA")},
        {"Encapsulated PostScript (EPS)", QStringLiteral("*.EPS")},
        {"SUN Raster Format (RAS)", QStringLiteral("*.RAS")},
        {"WorkPerfect Format (WPG)", QStringLiteral("*.WPG")},
        {"Macintosh Pict Format (PCT)", QStringLiteral("*.PCT")},
        {"Microsoft Windows Clipboard (CLP)", QStringLiteral("*.CLP")},
        {"X Window Dump (XWD)", QStringLiteral("*.XWD")},
        {"Flic Animation (FLC)", QStringLiteral("*.FLC")},
        {"Windows Animated Cursor (ANI)", QStringLiteral("*.ANI")},
        {"Silicon Graphics Image (SGI)", QStringLiteral("*.SGI")},
        {"Wave Files (WAV)", QStringLiteral("*.WAV")},
        {"MIDI Files (MID, RMI)", QStringLiteral("*.MID;*.RMI")},
        {"Audio-Video (AVI, MPG, MPEG, MOV,WMV)",
         QStringLiteral("*.AVI;*.MPG;*.MPEG;*.MOV;*.MP2;*.ASF;*.ASX;*.WMV")},
        {"Music Files (MP3,WMA)", QStringLiteral("*.MID;*.RMI;*.MP3;*.M3U;*.WMA")},
        // The trailing blank belongs to the name (and so to the tool's id).
        {"Miscellaneous 1 bit (MAC,IMG,MSP,ICA,CAL) ",
         QStringLiteral("*.MAC;*.IMG;*.MSP;*.ICA;*.CAL")},
        {"All Picture Files", allPictures},
        {"CD Player Files", QStringLiteral("*.CDA;*.DAT")},
        {"All MultiMedia Files", allMultiMedia},
        {"Text Files (TXT,RTF,INI,WRI,LST,HTM,HTML)",
         QStringLiteral("*.TXT;*.RTF;*.INI;*.LOG;*.BAT;*.BAK;*.DOS;*.SYS;*.DOC;*.WPS;*.WDB;*.WRI;"
                        "*.LST;*.HTM;*.HTML;*.SHTM;*.SHTML;*.ASP;*.URL;*.MSG;*.PHP;*.PDF")},
        {"All Files (*.*)", QStringLiteral("*.*")},
    };

    FileFilterTable table;
    for (int i = 0; i < kFilterCount; ++i) {
        table.FilterNames[i] = QString::fromLatin1(filters[i].name);
        // A short spec such as "*.BMP" is filled up with blanks to kFilterSpecLength; a longer one
        // is kept whole, not cut.
        table.FilterSpecs[i] =
            filters[i].patterns.leftJustified(kFilterSpecLength, QLatin1Char(' '));
    }
    // This list is written out separately, so a change to PicturePatternsToSgi does not reach it.
    // Besides pictures it names sound files such as WAV and MP3, and it is stored without padding.
    table.SlideFilterSpec =
        PatternList({"JPG", "JPE", "CMP", "TIFF", "TIF", "MPT", "BMP", "ICO", "CUR", "PCX",
                     "DCX", "PCD", "FPX", "DIC",  "WMF", "EMF", "FAX", "AWD", "XPM", "IFF",
                     "PBM", "CUT", "PSD", "PNG",  "TGA", "EPS", "JBG", "RAS", "WPG", "PCT",
                     "CLP", "XWD", "FLC", "ANI",  "SGI", "WAV", "MID", "RMI", "MP3", "M3U"});
    return table;
}

QStringList SplitPatterns(const QString& spec)
{
    // Without trimming, the padding would stay on the last pattern, and "*.BMP" followed by blanks
    // would not match a file name.
    const QString trimmed = spec.trimmed();
    if (trimmed.isEmpty())
        return {};
    return trimmed.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

} // namespace

const FileFilterTable& FileFilters()
{
    // Built once, on the first call, and constant afterwards, so the returned reference stays
    // valid and callers need no copy.
    static const FileFilterTable table = BuildFileFilters();
    return table;
}

QStringList FilterPatterns(int index)
{
    // The limit is the number of slots, not of filters; a slot without a filter holds an empty
    // text and gives an empty list as well.
    if (index < 0 || index >= kFilterSlots)
        return {};
    return SplitPatterns(FileFilters().FilterSpecs[index]);
}

QStringList SlideFilterPatterns()
{
    return SplitPatterns(FileFilters().SlideFilterSpec);
}

int FilterIndexByName(const QString& name)
{
    if (name.isEmpty())
        return -1;
    const auto& names = FileFilters().FilterNames;
    for (int i = 0; i < kFilterCount; ++i) {
        // The comparison is exact, including case and blanks: the "Miscellaneous 1 bit" name
        // without its trailing blank gives -1.
        if (names[i] == name)
            return i;
    }
    return -1;
}

// Extensions are given without a dot and keep their order: "ICO" and "CUR" become "*.ICO;*.CUR".
// An empty list gives an empty text.
QString PatternList(std::initializer_list<const char*> extensions)
{
    QStringList patterns;
    for (const char* ext : extensions)
        patterns << QStringLiteral("*.") + QLatin1StringView(ext);
    return patterns.join(QLatin1Char(';'));
}
