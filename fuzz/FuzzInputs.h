#pragma once

// How the targets whose first byte chooses something turn an input into a
// call, shared with the test that replays the inputs kept from crashes.

#include <QByteArray>
#include <QUrl>

#include <QList>
#include <QSize>

#include "components/media/MediaAddress.h"
#include "components/pictures/AnimatedCursorReader.h"
#include "components/pictures/CutPictures.h"
#include "components/pictures/FlicReader.h"
#include "components/pictures/PictureDecoder.h"
#include "components/pictures/PostScriptPictures.h"
#include "components/pictures/RasterReaders.h"

// The first byte picks the file name (bits 0-2 and 7; some formats are
// known only by their extension) and what is asked (a page, all pages, a scaled size); the
// rest is the file.
inline DecodedPicture DecodeFuzzInput(const QByteArray& input)
{
    if (input.isEmpty())
        return {};
    static const char* const kNames[] = {"a.jpg", "a.pct", "a.tga", "a.mac", "a.jbg", "a.cut",
                                         "a.fax", "a.wmf", "a.img", "a.msp", "a.iff", "a.lbm",
                                         "a.flc", "a.eps", "a.ani", "a.clp"};
    const auto choice = static_cast<quint8>(input.at(0));
    DecodeRequest request;
    request.Page = (choice >> 3) & 3;
    request.AllPages = (choice & 0x20) != 0;
    if (choice & 0x40)
        request.ScaledTo = QSize(64, 48);
    const int name = (choice & 7) | ((choice >> 4) & 8);
    return DecodePictureBytes(input.mid(1), QString::fromLatin1(kNames[name]), request);
}

// The first byte picks where the list came from: a web server or a folder.
inline MediaListEntries ReadMediaListFuzzInput(const QByteArray& input)
{
    const QUrl location = !input.isEmpty() && (input.at(0) & 1)
                              ? QUrl(QStringLiteral("http://example.test/music/list.m3u"))
                              : QUrl::fromLocalFile(QStringLiteral("/music/list.asx"));
    return ReadMediaList(input.mid(1), location);
}

// The first byte picks one of our own readers (MSP, GEM, IFF, FLIC,
// animated cursors, the EPS preview, MacPaint, CUT) and, for FLIC, all
// frames or one; the rest is the file (for CUT: the palette file's length
// as 16 bits, the palette file and the picture). The sizes of the pictures
// read.
inline QList<QSize> ReadOwnPictureFuzzInput(const QByteArray& input)
{
    if (input.isEmpty())
        return {};
    const auto choice = static_cast<quint8>(input.at(0));
    const QByteArray bytes = input.mid(1);
    QList<QSize> sizes;
    switch (choice % 8) {
    case 0:
    case 1:
    case 2:
    case 6: {
        const RasterPicture picture = choice % 8 == 0   ? ReadMspPicture(bytes)
                                      : choice % 8 == 1 ? ReadGemPicture(bytes)
                                      : choice % 8 == 2 ? ReadIffPicture(bytes)
                                                        : ReadMacPaintPicture(bytes);
        if (picture.Ok())
            sizes.append(picture.Image.size());
        break;
    }
    case 3:
    case 4: {
        const DecodedAnimation animation =
            choice % 8 == 3 ? ReadFlic(bytes, (choice & 0x80) != 0) : ReadAnimatedCursor(bytes);
        for (const QImage& frame : animation.Frames)
            sizes.append(frame.size());
        break;
    }
    case 7: {
        const qsizetype paletteBytes =
            bytes.size() >= 2 ? qsizetype(quint8(bytes.at(0)) | quint8(bytes.at(1)) << 8) : 0;
        const std::optional<QList<QRgb>> colours = CutPaletteColours(bytes.mid(2, paletteBytes));
        const RasterPicture picture =
            ReadCutPicture(bytes.mid(2 + paletteBytes), colours.value_or(QList<QRgb>()));
        if (picture.Ok())
            sizes.append(picture.Image.size());
        break;
    }
    default:
        (void)EpsPreview(bytes);
        (void)EpsPostScript(bytes);
        break;
    }
    return sizes;
}
