#pragma once

#include <QLatin1StringView>
#include <QString>
#include <array>

// The program tells files apart by their extension and nothing else. Index
// ranges of FileTypeTable are the file classes, and several callers test
// ranges of indexes, so the order of the table matters.
inline constexpr std::array<QLatin1StringView, 86> FileTypeTable = {
    // 0 to 39: pictures
    QLatin1StringView("JPG"), QLatin1StringView("JPE"), QLatin1StringView("JPEG"),
    QLatin1StringView("CMP"), QLatin1StringView("TIFF"), QLatin1StringView("TIF"),
    QLatin1StringView("MPT"), QLatin1StringView("BMP"), QLatin1StringView("ICO"),
    QLatin1StringView("CUR"), QLatin1StringView("PCX"), QLatin1StringView("DCX"),
    QLatin1StringView("PCD"), QLatin1StringView("FPX"), QLatin1StringView("AWD"),
    QLatin1StringView("WMF"), QLatin1StringView("EMF"), QLatin1StringView("FAX"),
    QLatin1StringView("XPM"), QLatin1StringView("IFF"), QLatin1StringView("PBM"),
    QLatin1StringView("CUT"), QLatin1StringView("PSD"), QLatin1StringView("PNG"),
    QLatin1StringView("TGA"), QLatin1StringView("EPS"), QLatin1StringView("JBG"),
    QLatin1StringView("RAS"), QLatin1StringView("WPG"), QLatin1StringView("PCT"),
    QLatin1StringView("CLP"), QLatin1StringView("XWD"), QLatin1StringView("FLC"),
    QLatin1StringView("ANI"), QLatin1StringView("SGI"), QLatin1StringView("ICA"),
    QLatin1StringView("CAL"), QLatin1StringView("MAC"), QLatin1StringView("IMG"),
    QLatin1StringView("MSP"),
    // 40 to 48: sound, played by the music player
    QLatin1StringView("WAV"), QLatin1StringView("SND"), QLatin1StringView("AU"),
    QLatin1StringView("AIF"), QLatin1StringView("AIFC"), QLatin1StringView("AIFF"),
    QLatin1StringView("MID"), QLatin1StringView("RMI"), QLatin1StringView("MP3"),
    // 49 to 61: video player (M3U, WMA and MP2 go there too)
    QLatin1StringView("M3U"), QLatin1StringView("AVI"), QLatin1StringView("MPG"),
    QLatin1StringView("MPEG"), QLatin1StringView("MOV"), QLatin1StringView("ASX"),
    QLatin1StringView("ASF"), QLatin1StringView("QT"), QLatin1StringView("WMA"),
    QLatin1StringView("WMV"), QLatin1StringView("MPE"), QLatin1StringView("M1V"),
    QLatin1StringView("MP2"),
    // 62 to 83: documents and text
    QLatin1StringView("TXT"), QLatin1StringView("RTF"), QLatin1StringView("INI"),
    QLatin1StringView("LOG"), QLatin1StringView("BAT"), QLatin1StringView("BAK"),
    QLatin1StringView("DOS"), QLatin1StringView("SYS"), QLatin1StringView("DOC"),
    QLatin1StringView("WPS"), QLatin1StringView("WDB"), QLatin1StringView("WRI"),
    QLatin1StringView("LST"), QLatin1StringView("HTM"), QLatin1StringView("HTML"),
    QLatin1StringView("SHTM"), QLatin1StringView("SHTML"), QLatin1StringView("URL"),
    QLatin1StringView("MSG"), QLatin1StringView("ASP"), QLatin1StringView("PHP"),
    QLatin1StringView("PDF"),
    // 84 and 85: CD audio
    QLatin1StringView("DAT"), QLatin1StringView("CDA")};

enum class FileClass { None, Picture, Sound, Video, Document, CdAudio };

// Index of ext in FileTypeTable (compared in upper case), or -1.
int FindFileType(const QString& ext);

// The class of a FileTypeTable index; None for -1 and anything out of range.
FileClass FileClassOf(int index);

// The extension of the file name in upper case, without the dot. The name is
// the text after the last "/" or "\" (lists from older copies hold "\"
// paths), so a dot in a folder name never counts. "" when the name has no
// ".", ends with one, or the extension is longer than 8 characters.
QString GetFileExt(const QString& cFileName);

// The extension of an http, https or file address, taken from the last
// segment of its path (never its host, query or fragment). Any other text is
// treated as a file path, as GetFileExt does.
QString GetAddressExt(const QString& address);

// Sound, video and CD-audio types (indexes 40 to 61, 84 and 85), for a local
// path or an address.
bool IsMediaFile(const QString& pathOrAddress);

// The picture formats as one filter of the file dialogs: 27 groups of
// "name|patterns", joined by "|". The conversion dialog and the slide-show
// picture dialog use this exact text, and GetFileFilterType searches it.
inline constexpr QLatin1StringView
    PictureFormatFilter("JPeg and Lead Compressed|*.JPG;*.JPE;*.JPEG;*.CMP"
                        "|TIFF Formats|*.TIFF;*.TIF;*.MPT"
                        "|Bitmap Files|*.BMP"
                        "|Icons and Cursor FIles|*.ICO;*.CUR"
                        "|PCX Formats|*.PCX;*.DCX"
                        "|Kodak Formats|*.PCD;*.FPX"
                        "|Microsoft Fax |*.AWD"
                        "|Meta Files|*.WMF;*.EMF"
                        "|Raw Fax Format|*.FAX"
                        "|XPicMap|*.XPM"
                        "|Interchange File Format|*.IFF"
                        "|Portable Bitmap Utilities|*.PBM"
                        "|Dr. Halo|*.CUT"
                        "|Photoshop 3.0 Format|*.PSD"
                        "|Portable Network Graphics Format|*.PNG"
                        "|TrueVision TARGA Format|*.TGA"
                        "|Encapsulated PostScript|*.EPS"
                        "|JBIG Format|*.JBG"
                        "|Sun Raster Format|*.RAS"
                        "|WordPerfect Format|*.WPG"
                        "|Macintosh Pict Format|*.PCT"
                        "|Microsoft Windows ClipBoard|*.CLP"
                        "|X Window Dump|*.XWD"
                        "|Flic Animation|*.FLC"
                        "|Windows Animated Cursor|*.ANI"
                        "|Silicon Graphics Image|*.SGI"
                        "|Miscellaneous 1-Bit Formats|*.MAC;*.IMG;*.MSP;*.ICA;*.CAL");

// The group (1 to 27) of PictureFormatFilter that holds the pattern wrktype
// ("*.TIF"), found by its first occurrence in upper case; 1 when there is
// none. A prefix of a longer pattern matches where it first occurs.
int GetFileFilterType(const QString& wrktype);
