/*
 * Holds the find dialog's choices and the rule that turns a selection and typed text into search
 * settings. The table is built once; FindFle1 makes one radio button per entry, and an entry's
 * position is the option number kept in FindOptionIndex. On OK, ChooseFindPatterns looks up that
 * position and returns the option, its patterns and its filter index, which the dialog writes to
 * the shared state.
 */
#include "finding/FindOptions.h"

#include "shared/FileFilters.h"

namespace {

// The array size is fixed at kFindOptionCount: one entry too many does not compile, but one too
// few does, and leaves a blank entry at the end. When entries are added or removed,
// kFindOptionCount, kTypedPatternOption and the dialog's two columns of 17 rows have to follow.
std::array<FindOption, kFindOptionCount> BuildFindOptions()
{
    // Lists that name JPE also name JPEG: a .jpeg file has no short name
    // ending in .JPE here.
    const QString allPictures =
        PatternList({"JPG", "JPE", "JPEG", "CMP", "TIFF", "TIF", "MPT", "BMP", "ICO", "CUR", "PCX",
                     "DCX", "PCD", "FPX",  "DIC", "WMF",  "EMF", "FAX", "XPM", "IFF", "PBM", "CUT",
                     "PSD", "PNG", "TGA",  "EPS", "JBG",  "RAS", "WPG", "PCT", "MAC", "IMG", "MSP",
                     "ICA", "CAL", "CLP",  "XWD", "FLC",  "ANI", "SGI", "FAX", "AWD"});
    const QString text =
        PatternList({"TXT", "RTF", "INI", "LOG", "BAT",  "BAK",  "DOS",   "SYS", "DOC", "WPS",
                     "WDB", "WRI", "LST", "HTM", "HTML", "SHTM", "SHTML", "ASP", "URL", "MSG"});
    auto option = [](const char* caption, const char* tip, QString patterns, int filter) {
        return FindOption{QString::fromLatin1(caption), QString::fromLatin1(tip),
                          std::move(patterns), filter};
    };
    // Up to option 31 the filter index equals the position. The last two differ: text files are
    // option 32 with filter 34, and the typed pattern is option 33 with filter 35, so an option
    // number cannot stand in for a filter number.
    return {{
        option("JPEG and LEAD Compressed", "Search for JPG and CMP Files",
               PatternList({"JPG", "JPE", "JPEG", "CMP"}), 0),
        option("TIFF Formats (TIF and TIFF)", "Search for Uncompressed TIF/TIFF Files",
               PatternList({"TIFF", "TIF"}), 1),
        option("BMP Formats", "Search for BMP Files", PatternList({"BMP"}), 2),
        option("Icons and Cursors", "Search for ICO and CUR Files", PatternList({"ICO", "CUR"}), 3),
        option("PCX Formats", "Search for PCX Files", PatternList({"PCX"}), 4),
        option("Kodak Formats (PCD And FPX)", "Search for Kodak PCD and FPX Files",
               PatternList({"PCD", "FPX"}), 5),
        option("Microsoft Fax Format (AWD)", "Search for Microsoft Fax (AWD) Files",
               PatternList({"AWD"}), 6),
        option("Exif Formats (TIFF And JPG)", "Search for Exif Formats (Uncompressed TIFF and JPG)",
               PatternList({"TIFF", "JPG"}), 7),
        option("Windows MetaFile Formats (WMF,EMF)",
               "Search for Windows Meta Files (WMF and EMF) Files", PatternList({"WMF", "EMF"}), 8),
        option("Fax File Format (FAX)", "Search for Raw Fax Format (FAX) Files",
               PatternList({"FAX"}), 9),
        option("XPicMap (XPM)", "Search for XPicMap (XPM) Files", PatternList({"XPM"}), 10),
        option("Interchange Format (IFF)", "Search for Interchange File Format (IFF) Files",
               PatternList({"IFF"}), 11),
        option("Portable Bitmap Utilities (PBM)",
               "Search for Portable Bitmap Utilities (PBM) Files", PatternList({"PBM"}), 12),
        option("Dr.Halo (CUT)", "Search for Dr. Halo (CUT) Files", PatternList({"CUT"}), 13),
        option("Photoshop 3.0 Format (PSD)", "Search for Photoshop 3.0 (PSD) Files",
               PatternList({"PSD"}), 14),
        option("Portable Network Graphics Format (PNG)",
               "Search for Portable Network Graphics (PNG) Files", PatternList({"PNG"}), 15),
        option("Truevision TARGA Format (TGA)", "Search for TrueVision TARGA (TGA) Files",
               PatternList({"TGA"}), 16),
        option("Encapsulated PostScript (EPS)", "Search for Enacpsulated PostScript (EPS) Files",
               PatternList({"EPS"}), 17),
        option("SUN Raster Format (RAS)", "Search for SUN RasterFormat (RAS) Files",
               PatternList({"RAS"}), 18),
        option("WordPerfect Format (WPG)", "Search for WordPerfect Format (WPG) Files",
               PatternList({"WPG"}), 19),
        option("Macintosh Pict Format (PCT)", "Search for Macintosh Pict Format (PCT) Files",
               PatternList({"PCT"}), 20),
        option("Microsoft Windows ClipBoard (CLP)",
               "Search for Microsoft Windows ClipBoard (CLP) Files", PatternList({"CLP"}), 21),
        option("X Window Dump (XWD)", "Search for X Window Dump (XWD) Files", PatternList({"XWD"}),
               22),
        option("Flic Animation (FLC)", "Search for Flic Animation (FLC) Files",
               PatternList({"FLC"}), 23),
        option("Windows Animated Cursor (ANI)", "Search for Windows Animated Cursor (ANI) Files",
               PatternList({"ANI"}), 24),
        option("Silicon Graphics Image (SGI)", "Search for Silicon Graphics Image (SGI) Files",
               PatternList({"SGI"}), 25),
        option("Wave Files (WAV)", "Search for Sounds-WAV Files", PatternList({"WAV"}), 26),
        option("MIDI Files (MID, RMI)", "Search for MIDI or RMI Music Files",
               PatternList({"MID", "RMI"}), 27),
        option("Audio - Video (AVI, MPG, MPEG, MOV)",
               "Search for Audio/Visual (Movie) (AVI,MPG,MOV) Files",
               PatternList({"AVI", "MPG", "MPEG", "MOV", "MP2", "ASF", "ASX", "WMV"}), 28),
        option("Music Files (MP3,M3U)", "Search for Music (MP3,M3U) Files",
               PatternList({"MP3", "M3U", "WMA"}), 29),
        option("Miscellaneous (MAC,IMG,MSP,ICA,CAL)",
               "Search for Miscellaneous 1-Bit Formats (MAC,IMG, and MSP) Files",
               PatternList({"MAC", "IMG", "MSP", "ICA", "CAL"}), 30),
        option("Any or All Picture Files", "Search for Any Supported Picture Files", allPictures,
               31),
        option("Text Files (TXT,HTML, etc.)", "Search for Text (TXT,HTML, etc.) Files", text, 34),
        option("Enter File to Locate", "Enter your own file or Global File (*.*) Type to Find",
               QString(), 35),
    }};
}

} // namespace

const std::array<FindOption, kFindOptionCount>& FindOptions()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid; the language makes this construction happen once even with several threads.
    static const std::array<FindOption, kFindOptionCount> options = BuildFindOptions();
    return options;
}

FindChoice ChooseFindPatterns(int selectedOption, const QString& typedText)
{
    FindChoice choice;
    choice.Option = selectedOption;
    // Typed text is looked at first, so it wins even over an invalid selection. With option 4
    // selected and "a*.txt" typed, the result is option 33, FileType "a*.txt" and filter 35; a
    // single blank in the box leaves option 4 with filter 4. Two blanks count as typed text.
    if (!typedText.isEmpty() && typedText != QLatin1String(" "))
        choice.Option = kTypedPatternOption;
    // Guards the table lookup below: -1 with an empty box becomes option 0, with its JPG list and
    // filter 0.
    if (choice.Option < 0 || choice.Option >= kFindOptionCount)
        choice.Option = 0;
    const FindOption& option = FindOptions()[static_cast<std::size_t>(choice.Option)];
    // The typed option's own Patterns are empty, so the text comes from the box. Option 33 with an
    // empty box gives an empty FileType, which a later FindNext replaces with *.JPG.
    choice.FileType = choice.Option == kTypedPatternOption ? typedText : option.Patterns;
    choice.Filter = option.Filter;
    return choice;
}
