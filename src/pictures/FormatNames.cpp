/*
 * Translates between picture formats, numeric format codes and the names shown to the user.
 * FormatCodeOf turns a decoded format and extension into a code, and GetFormatName turns a code
 * into a name through a table built on first use. Both have an answer for unknown input, 0 and
 * "Unknown format", so their results can be chained without a check in between.
 */
#include "pictures/FormatNames.h"

#include <QHash>

namespace {

// One table row: several codes that share a name. An initializer_list does not own its numbers, so
// rows must be used up where they are written and not be stored or returned.
struct NamedCodes
{
    std::initializer_list<int> Codes;
    const char* Name;
};

// The static local is initialised once, on the first call, and that is thread-safe in C++. Later
// calls return the same table, which is not changed again.
const QHash<int, QString>& FormatNameTable()
{
    static const QHash<int, QString> table = [] {
        const NamedCodes rows[] = {
            {{1}, "ZSoft PCX"},
            {{2}, "Graphics Interchange Format"},
            {{3, 85, 87, 88, 93, 95}, "Tagged Image File Format"},
            {{4}, "Truevision TGA Format"},
            {{5, 65}, "Lead Compressed"},
            {{6, 9}, "Bitmap Format"},
            {{10}, "JPEG File Interchange Format"},
            {{11}, "JPEG Tagged Interchange Format"},
            {{12}, "BIN Format"},
            {{13}, "File Handle"},
            {{14, 74}, "OS2 Bitmap Format"},
            {{15}, "Meta File Format"},
            {{16}, "Encapsulated PostScript Format"},
            {{17}, "Tagged Image File LZW Compressed Format"},
            {{20, 30}, "Lead Compressed Format"},
            {{21, 23}, "Lead JPEG File Interchange Format"},
            {{22, 24}, "Lead JPEG Tagged Interchange Format"},
            {{25, 27, 28, 29}, "CCITT compressed TIFF"},
            {{26}, "Lead 1 Bit Format"},
            {{50, 129, 130, 131}, "CALS Raster Format"},
            {{51}, "MacPaint File Format"},
            {{52}, "Miscellaneous 1 Bit Format"},
            {{53}, "Microsoft Paint Format"},
            {{54}, "WordPerfect File Format"},
            {{55}, "Sun Raster Format"},
            {{56}, "Macintosh Pict Format"},
            {{57}, "Kodak PhotoCD Format"},
            {{58}, "Multipage PCX"},
            {{60}, "Wave Sound Files"},
            {{61}, "FLI Video"},
            {{62}, "CGM Format"},
            {{63}, "Encapsulated PostScript TIFF Format"},
            {{64}, "Encapsulated PostScript WMF Format"},
            {{66, 67}, "Fax Group 3"},
            {{68}, "Fax Group 4"},
            {{69}, "Win Fax Group 3"},
            {{70}, "Win Fax Group 4"},
            {{71, 72, 73, 117}, "IBM IOCA Format"},
            {{75}, "Portable Network Graphics"},
            {{76}, "Photoshop 3.0 Format"},
            {{77, 78, 79, 118}, "Raw ICA Group 3"},
            {{80, 81, 83}, "Kodak FlashPix Format"},
            {{82}, "Kodak FlashPix JPEG Format"},
            {{84}, "Bitmap with RLE Compression"},
            {{86, 94}, "Tagged Image File LZW Compressed Forma"},
            {{91}, "Windows Icon Format"},
            {{92}, "Windows Cursor Format"},
            {{96}, "Exif Format"},
            {{97}, "Exif YCC Format"},
            {{98, 101}, "Exif JPG Format"},
            {{99}, "Microsoft Fax Format"},
            {{100}, "Fastest Format"},
            {{102, 103}, "Portable Bitmap Utilities Format"},
            {{104}, "PGM Ascii Format"},
            {{105}, "PGM Binary"},
            {{106}, "PPM Ascii Format"},
            {{107}, "PPM Binary Format"},
            {{108}, "Dr. Halo Format"},
            {{109, 110}, "XBitMap Monochrome Bitmap"},
            {{111, 112}, "Interchange File Format"},
            {{113}, "XWD File Format"},
            {{114}, "CLP Format"},
            {{115}, "JBIG Format"},
            {{116}, "EMF MetaFile Format"},
            {{119}, "ANI File Format"},
            {{120}, "ANI with RLE Compression"},
            {{121}, "Laser Data Format"},
            {{122}, "Intergraph File RLE Compressed Format"},
            {{123}, "Intergraph Vector Format"},
            {{124}, "DWG Format"},
            {{134}, "Flic Animation"},
            {{136}, "DRW Format"},
            {{137}, "Hewlett Packard Graphics Language"},
            {{142}, "Silicon Graphics Image"},
        };
        // Rows are spread out to one entry per code, so {66, 67} becomes two entries with the same
        // name. A code must stand in one row only: insert replaces an earlier entry, and the later
        // row would win silently.
        QHash<int, QString> names;
        for (const NamedCodes& row : rows)
            for (int code : row.Codes)
                names.insert(code, QString::fromLatin1(row.Name));
        return names;
    }();
    return table;
}

} // namespace

// A code without a row, such as 0 or 90, yields the fallback text and never an empty string.
QString GetFormatName(int formatCode)
{
    return FormatNameTable().value(formatCode, QStringLiteral("Unknown format"));
}

// Several codes can share one name, and this function picks a single code for each format: TIFF is
// 3 here, though 85, 87 and others carry the same name. The code therefore tells the family, not
// the exact compression or variant of the file.
int FormatCodeOf(PictureFormat format, const QString& upperExt)
{
    // These two extensions decide before the format does, so an ANI file is 119 whatever format
    // was decoded. The comparison is case-sensitive and the caller must pass the extension in
    // upper case.
    if (upperExt == QLatin1StringView("ANI"))
        return 119;
    if (upperExt == QLatin1StringView("CLP"))
        return 114;
    // There is no default branch, so a compiler that checks enum switches can point out a format
    // added later without a code. Such a value would fall out of the switch and give 0.
    switch (format) {
    case PictureFormat::Jpeg:
        return 10;
    case PictureFormat::Png:
        return 75;
    case PictureFormat::Bmp:
        return 6;
    case PictureFormat::Tiff:
        return 3;
    case PictureFormat::Gif:
        return 2;
    case PictureFormat::Xpm:
        return 109;
    // PBM and PAM share 102, so the two cannot be told apart by code or name afterwards.
    case PictureFormat::Pbm:
    case PictureFormat::Pam:
        return 102;
    // PGM and PPM get the codes of their binary forms, 105 and 107; the ASCII codes 104 and 106
    // are not returned from here.
    case PictureFormat::Pgm:
        return 105;
    case PictureFormat::Ppm:
        return 107;
    case PictureFormat::Ico:
        return 91;
    case PictureFormat::Cur:
        return 92;
    case PictureFormat::Tga:
        return 4;
    case PictureFormat::Pcx:
        return 1;
    case PictureFormat::Dcx:
        return 58;
    case PictureFormat::Psd:
        return 76;
    case PictureFormat::Sgi:
        return 142;
    case PictureFormat::SunRaster:
        return 55;
    case PictureFormat::Xwd:
        return 113;
    case PictureFormat::Pict:
        return 56;
    case PictureFormat::Wpg:
        return 54;
    case PictureFormat::MacPaint:
        return 51;
    case PictureFormat::Jbig:
        return 115;
    case PictureFormat::Wmf:
        return 15;
    case PictureFormat::Emf:
        return 116;
    case PictureFormat::Cut:
        return 108;
    case PictureFormat::Cals:
        return 50;
    // Fax is reported as 66, "Fax Group 3", since the format value carries no group number.
    case PictureFormat::Fax:
        return 66;
    case PictureFormat::PhotoCd:
        return 57;
    case PictureFormat::Flic:
        return 134;
    case PictureFormat::Eps:
        return 16;
    case PictureFormat::Msp:
        return 53;
    case PictureFormat::GemImg:
        return 52;
    case PictureFormat::Iff:
        return 111;
    // 90 has no row in the name table, so a caller that wants to show a name for this format has
    // to supply it, as the conversion's format list does for its own DICOM entry.
    case PictureFormat::Dicom:
        return 90;
    case PictureFormat::Fpx:
        return 80;
    case PictureFormat::Ica:
        return 73;
    case PictureFormat::Unknown:
        break;
    }
    // 0 is the code for "not known" and must stay out of the name table, or unknown pictures would
    // be given a format's name.
    return 0;
}
