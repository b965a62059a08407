#include "pictures/PictureProperties.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "components/pictures/PictureDecoder.h"
#include "pictures/FormatNames.h"
#include "shared/FileTypes.h"

namespace {

// File-type table entries the window looks at: pictures up to MAC are read
// as pictures, the rest up to ASP show their size on disk.
constexpr int kLastPictureIndex = 37;
constexpr int kLastSearchedIndex = 81;

QString Regional(double value, const QLocale& locale)
{
    return locale.toString(value, 'f', 2);
}

DecodedPicture DecodePage(const QString& path, int page)
{
    DecodeRequest request;
    request.Path = path;
    request.Page = std::max(page, 1);
    request.ScaledTo = QSize(64, 64);
    request.OpenedByUser = true; // the user asked for this file's properties
    return DecodePicture(request);
}

} // namespace

const std::array<QString, kPropertyRows>& PropertyCaptions()
{
    static const std::array<QString, kPropertyRows> captions = {
        QStringLiteral("Number of Bits per Bitmap:"),
        QStringLiteral("Color Count:"),
        QStringLiteral("Image Format:"),
        QStringLiteral("Image Height:"),
        QStringLiteral("Image Width:"),
        QStringLiteral("Image Disk Size:"),
        QStringLiteral("Image Memory Size:"),
        QStringLiteral("Image X Resolution:"),
        QStringLiteral("Image Y Resolution:")};
    return captions;
}

double ColorCountOf(int bitsPerPixel, int paletteSize)
{
    if (paletteSize > 0)
        return paletteSize;
    if (bitsPerPixel <= 0)
        return 0;
    // Transparency adds no colours; deep pictures count 16 bits a channel.
    const int colourBits = bitsPerPixel == 32 ? 24 : bitsPerPixel == 64 ? 48 : bitsPerPixel;
    return std::ldexp(1.0, colourBits);
}

qint64 BitmapMemorySize(int width, int height, int bitsPerPixel)
{
    const qint64 rowBytes = (qint64(width) * bitsPerPixel + 31) / 32 * 4;
    return rowBytes * height;
}

PictureProperties ReadPictureProperties(const QString& path, int page, const QLocale& locale)
{
    PictureProperties properties;
    const QString ext = GetFileExt(path);
    const int index = FindFileType(ext);
    if (index < 0 || index > kLastSearchedIndex)
        return properties;
    // Only a local file is read; an address or a scanner's name counts as
    // a file that is not there.
    const bool local = QDir::isAbsolutePath(path);
    if (index > kLastPictureIndex) {
        properties.Kind = PropertiesKind::DiskSizeOnly;
        const QFileInfo info(path);
        if (local && info.isFile()) {
            properties.Values[5] = Regional(static_cast<double>(info.size()), locale);
            properties.Loaded = true;
        }
        return properties;
    }
    properties.Kind = PropertiesKind::Picture;
    if (!local)
        return properties;
    DecodedPicture decoded = DecodePage(path, page);
    // A page the file does not have: its first page.
    if (decoded.Ok() && page > decoded.PageCount && decoded.Page != 1)
        decoded = DecodePage(path, 1);
    if (!decoded.Ok())
        return properties;

    int palette = 0;
    if (decoded.BitsPerPixel <= 8 && decoded.Image.format() == QImage::Format_Indexed8)
        palette = decoded.Image.colorCount();
    const QSize size = decoded.OriginalSize;
    const int bits = decoded.BitsPerPixel;
    properties.Values[0] = QString::number(bits);
    properties.Values[1] = Regional(ColorCountOf(bits, palette), locale);
    properties.Values[2] = GetFormatName(FormatCodeOf(decoded.Format, ext));
    properties.Values[3] = QString::number(size.height());
    properties.Values[4] = QString::number(size.width());
    properties.Values[5] = Regional(static_cast<double>(decoded.FileSize), locale);
    properties.Values[6] =
        Regional(static_cast<double>(BitmapMemorySize(size.width(), size.height(), bits)), locale);
    properties.Values[7] = QString::number(decoded.DotsPerInch.width());
    properties.Values[8] = QString::number(decoded.DotsPerInch.height());
    properties.Loaded = true;
    return properties;
}
