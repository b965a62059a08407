// Writes a small seed corpus for every fuzz target into the folder given,
// one subfolder per target, using the program's own writers and the tests'
// sample pictures.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>
#include <cstdio>

#include "components/pictures/CutPictures.h"
#include "components/pictures/Ioca.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/SamplePictures.h"
#include "finding/FavoriteListFiles.h"
#include "frame/ColorsFile.h"
#include "frame/OptionsFile.h"
#include "shared/TextFiles.h"
#include "slideshow/SlideShowFile.h"
#include "support/AnimationFiles.h"
#include "support/OldRasterFiles.h"
#include "web/InternetShortcut.h"
#include "web/PictureAddressList.h"

namespace {

// Set once in main, before the first call of Seed, which resolves the paths it writes against it.
QDir root;

// Creates the target's subfolder when needed and replaces a seed of the same name, so a second run
// into the same folder refreshes it. A failed write is only reported: the remaining seeds are
// still written and the exit code stays 0.
void Seed(const char* target, const QString& name, const QByteArray& bytes)
{
    root.mkpath(QString::fromLatin1(target));
    QFile file(root.filePath(QString::fromLatin1(target) + QLatin1Char('/') + name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write seed %s/%s\n", target, qPrintable(name));
}

// A file that cannot be opened reads as no bytes, the same as an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A Write document: its 128-byte header names where the text ends.
QByteArray WriteDocument(const QByteArray& text)
{
    QByteArray bytes(128, '\0');
    // Stored low byte first whatever the machine, so the document starts with the bytes 31 BE.
    qToLittleEndian<quint16>(0xBE31, bytes.data());
    // The end counts from the start of the file, header included: the 23 bytes of text seeded
    // below give 151.
    qToLittleEndian<quint32>(static_cast<quint32>(128 + text.size()), bytes.data() + 14);
    return bytes + text;
}

// Takes the literal as an array, so its length is known and zero bytes inside it are kept; N - 1
// drops only the terminator. Passed as a plain pointer, a literal starting with \x00 would become
// an empty array.
template <size_t N> QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

// Entries a list may stumble over: letters outside ASCII, blanks at both ends, an empty line and a
// relative path.
const QStringList kPaths = {"/home/user/Pictures/beach.jpg", "/home/user/Música/canción.mp3",
                            "  /tmp/with blanks.png  ", "", "relative/clip.avi"};

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which chooses its platform plugin as it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Checked after Qt has taken the options it knows out of argc, so just the folder should be
    // left.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    root = QDir(QString::fromLocal8Bit(argv[1]));
    root.mkpath(QStringLiteral("."));
    // The writers that take a path all save to this one file. Each result has to be read back into
    // a seed before the next save replaces it.
    const QString scratch = root.filePath(QStringLiteral("scratch.tmp"));

    OptionsRecord options;
    SetDefaultOptions(options, QStringLiteral("/opt/program"));
    SaveOptions(options, scratch);
    Seed("OptionsFile", "defaults", ReadAll(scratch));
    options.NetworkComputer = QStringLiteral("fileserver");
    options.LastFolder = QStringLiteral("/home/user/Bilder/Ferien 2019");
    // A negative position, as for a window on a screen to the left of the main one.
    options.MainWindowLeft = -1200;
    SaveOptions(options, scratch);
    Seed("OptionsFile", "changed", ReadAll(scratch));
    // Relies on the folder name set above. The lone byte E4 followed by a letter is not valid
    // UTF-8, so this seed holds text in an older encoding.
    Seed("OptionsFile", "latin1", ReadAll(scratch).replace("Bilder", "B\xe4lder"));

    ColorScheme colours;
    SetDefaultColors(colours);
    SaveColors(colours, scratch);
    Seed("ColorsFile", "defaults", ReadAll(scratch));
    Seed("ColorsFile", "commas", ReadAll(scratch).replace(' ', ','));

    // One saved list serves all three targets, as each of them reads a file of lines.
    WriteFavoriteList(scratch, kPaths);
    for (const char* target : {"FavoriteList", "PlayList", "PictureAddressList"}) {
        Seed(target, "list", ReadAll(scratch));
        // Ends its lines in CR LF, LF and a lone CR, and leaves the last one without an end.
        Seed(target, "mixed-ends", QByteArray("a\r\nb\nc\rd"));
        Seed(target, "latin1", QByteArray("/m\xfasica/caf\xe9.mp3\r\n"));
    }

    Seed("InternetShortcut", "written",
         *ShortcutFileBytes(QStringLiteral("https://example.test/a?b=c")));
    Seed("InternetShortcut", "other-program",
         "[InternetShortcut]\r\nURL=http://example.test/\r\nIconIndex=0\r\n");
    // An address that is neither http nor https, which the target's check does not accept as a
    // result.
    Seed("InternetShortcut", "base", "[DEFAULT]\nBASEURL=javascript:alert(1)\n");

    SlideShowSettings show = SlideShowSettings::NewShow();
    Seed("SlideShowFile", "show",
         *SlideShowFileBytes(show, {"/p/one.jpg", "/p/two.png"}, {"/m/song.mp3", "/m/list.m3u"}));
    show = SlideShowSettings::RunnerDefaults();
    show.MultipleEffects = true;
    show.PassCount = -1;
    Seed("SlideShowFile", "runner", *SlideShowFileBytes(show, {"/p/no extension"}, {}));

    // The first byte is the target's choice: with bit 0 clear the list counts as a local file. The
    // zero is added as an array of its own because a literal starting with it would end there.
    Seed("MediaList", "m3u-file",
         QByteArray(1, '\0') +
             "#EXTM3U\r\n#EXTINF:12,Song\r\nsong.mp3\r\n/abs/clip.ogg\r\nfile:///x/y.wav\r\n"
             "http://host/a.mp3\r\nftp://host/b.mp3\r\nother.m3u\r\n");
    // Bit 0 of the first byte is set, so the list counts as coming from a web server.
    Seed("MediaList", "m3u-web", "\x01one.mp3\n../two.mp3\nhttps://h/three.ogg\n");
    Seed("MediaList", "asx",
         "\x01<asx version=\"3.0\"><entry><title>A</title><ref href=\"a.wmv\"/>"
         "<ref href=\"b.wmv\"/></entry><ENTRY><REF HREF='http://h/c.mp3'/></ENTRY>"
         "<entry><ref href=\"mms://h/d\"/></entry></asx>");

    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and
    // negating it would give a wider type.
    Seed("TextDecoder", "numbers", FormatNumberLine({0, -1, 2147483647, -2147483647 - 1}).toUtf8());
    Seed("TextDecoder", "utf8-bom", "\xEF\xBB\xBFline one\r\nzw\xC3\xB6lf\r\n");
    Seed("TextDecoder", "cp1252", "caf\xe9 \x80 \x9f\r\r\n\n");

    Seed("Documents", "write", WriteDocument("Caf\xe9 menu\r\n\tSoup\x01\x0c more"));
    // Needs Bytes, as the data starts with a zero byte and holds more of them.
    Seed("Documents", "binary", Bytes("\x00\x01word run\x00\x02\xff text here\x00"));
    Seed("Documents", "plain", "Some\ttext\r\nin lines\n");
    Seed("Documents", "converted-rich-text",
         "<html><head><style>p{font-size:12pt}</style></head><body><p><b>Bold</b> "
         "<i>caf\xc3\xa9</i><img src=\"file:///etc/hosts\"><a href=\"http://h/\">link</a></p>"
         "<table><tr><td>1</td><td colspan=\"2\">2</td></tr></table></body></html>");
    Seed("Documents", "rtf-letter",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}"
         "{\\f1\\fcharset204 Courier New;}}{\\colortbl;\\red0\\green0\\blue255;}"
         "\\pard\\fi720\\f0\\fs24 Dear {\\b Sir}\\'e9\\u8364?\\par"
         "\\trowd\\clbrdrt\\brdrs\\cellx1440\\cellx2880\\pard\\intbl A\\cell B\\cell\\row"
         "\\pard{\\f1\\cf1 \\'c4}{\\*\\x y}{\\pict 89}\\bin2 ab\\par}");

    Seed("PictureContainers", "ani", SampleAnimatedCursor());
    QImage small(12, 8, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    Seed("PictureContainers", "clp", SampleClipboardFile(small));

    // The decoder target's first byte picks the name it is given.
    const QStringList decoderNames = {"a.jpg", "a.pct", "a.tga", "a.mac", "a.jbg", "a.cut",
                                      "a.fax", "a.wmf", "a.img", "a.msp", "a.iff", "a.lbm",
                                      "a.flc", "a.eps", "a.ani", "a.clp"};
    for (const SamplePicture& sample : SamplePictures({24, 16}, false)) {
        // The list above must keep the order of kNames in FuzzInputs.h, since only the index is
        // passed on. A sample whose name is not listed gives -1 and is seeded as a.jpg.
        const int name = qMax(0, decoderNames.indexOf(sample.Name));
        // The reverse of the unpacking in DecodeFuzzInput: bits 0-2 stay and bit 3 moves to bit 7.
        // For a.msp, index 9 becomes 0x81, which reads back as 1 | 8 = 9. Bits 3-6 stay clear,
        // which asks for page 0 at its own size.
        const char choice = static_cast<char>((name & 7) | ((name & 8) << 4));
        Seed("PictureDecoder", sample.Name, QByteArray(1, choice) + sample.Bytes);
    }
    // Our own readers, the first byte picking one (as in OwnPictureReaders.cpp).
    using namespace OldRasterFiles;
    const QImage values = SampleValues(20, 12, 4);
    // The reader is the byte modulo 8, matching the cases of ReadOwnPictureFuzzInput; a change of
    // the numbers there must be made here too.
    const auto own = [](char reader, const QByteArray& bytes) {
        return QByteArray(1, reader) + bytes;
    };
    Seed("OwnPictureReaders", "msp-packed", own(0, Msp(values, true)));
    Seed("OwnPictureReaders", "msp", own(0, Msp(values, false)));
    Seed("OwnPictureReaders", "gem", own(1, GemImg(values, 4, true)));
    Seed("OwnPictureReaders", "ilbm", own(2, Ilbm(values, 2, true)));
    Seed("OwnPictureReaders", "iff-chunky", own(2, IffChunky(values, true)));
    for (const SamplePicture& sample : SamplePictures({24, 16}, false))
        if (sample.Name.endsWith(QLatin1StringView(".mac")))
            Seed("OwnPictureReaders", "macpaint", own(6, sample.Bytes));
    // One byte for each pixel of a 20 by 12 frame, 240 in all.
    const QByteArray pixels(20 * 12, '\x01');
    // 0x83 is 131, and 131 % 8 = 3 picks FLIC, while the top bit asks for all frames. The second
    // frame brings no palette of its own.
    Seed("OwnPictureReaders", "flic",
         own(static_cast<char>(0x83),
             FlicFile(
                 20, 12, 5,
                 {FlicFrame({FlicPalette({qRgb(255, 0, 0), qRgb(0, 0, 255)}), FlicCopy(pixels)}),
                  FlicFrame({FlicCopy(pixels)})})));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // No choosing byte here: the Metafiles target hands its whole input to the reader.
    for (const SamplePicture& sample : SamplePictures({24, 16}, false))
        if (sample.Name.endsWith(QLatin1StringView(".emf")))
            Seed("Metafiles", "bitmap", sample.Bytes);
    Seed("OwnPictureReaders", "ani", own(4, AnimatedCursorFile({red, red}, 10, {1, 0}, {5, 7})));
    Seed("OwnPictureReaders", "eps", own(5, EpsWithPreview(RedBoxEps(20, 10), red)));
    const CutFiles cut = WriteCutPicture(red);
    // The reader takes the palette's length from two bytes, low byte first, then the palette, then
    // the picture. A length of 300 is stored as 2C 01 and read as 44 + 256.
    QByteArray paletteLength(2, '\0');
    qToLittleEndian<quint16>(static_cast<quint16>(cut.Palette.size()), paletteLength.data());
    Seed("OwnPictureReaders", "cut", own(7, paletteLength + cut.Palette + cut.Picture));

    // ICA: an image object of G4-coded rows, and a bare segment of plain ones.
    QImage page(40, 24, QImage::Format_RGB32);
    page.fill(Qt::white);
    // A diagonal, so the black pixels shift from row to row. At x = 39 the row is 39 * 24 / 40 =
    // 23, the last one.
    for (int x = 0; x < 40; ++x)
        page.setPixel(x, x * 24 / 40, qRgb(0, 0, 0));
    Seed("Ioca", "g4", WriteIocaPicture(page, 200));
    // The length is given because the bytes contain zeros, at which a plain literal would be cut
    // off. It has to change with the bytes.
    QByteArray plain("\x70\x00\x91\x01\xFF\x94\x09\x00\x07\xD0\x07\xD0\x00\x10\x00\x02"
                     "\x95\x02\x03\x01\x96\x01\x01\xFE\x92\x00\x04",
                     27);
    Seed("Ioca", "plain", plain + QByteArray("\xF0\x0F\x81\x18\x93\x00\x71\x00", 8));

    // The scratch file lies inside the corpus folder, so it is removed to leave only the targets'
    // subfolders from this run.
    QFile::remove(scratch);
    return 0;
}
