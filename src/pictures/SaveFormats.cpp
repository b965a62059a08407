/*
 * Maps file extensions to the imaging engine's save codes through one fixed table. GetSaveFormat
 * searches the same rows that SaveFormatTable hands out, so a lookup and a listing of the formats
 * cannot disagree. Adding a format means adding a row; no other line here needs to change.
 */
#include "pictures/SaveFormats.h"

#include <QLatin1StringView>
#include <array>

#include "components/pictures/ImagingEngine.h"

std::span<const SaveFormatRow> SaveFormatTable()
{
    using namespace SaveFormat;
    using Row = SaveFormatRow;
    // Static storage keeps the rows alive after the function returns, which the returned span
    // depends on since it does not own them. The array's length is deduced from the rows, so no
    // count has to be kept in step.
    static constexpr std::array kTable = {
        Row{QLatin1StringView("PCX"), Pcx},
        Row{QLatin1StringView("DCX"), Pcx},
        Row{QLatin1StringView("TIFF"), Tiff},
        Row{QLatin1StringView("TIF"), Tiff},
        Row{QLatin1StringView("MPT"), Tiff},
        Row{QLatin1StringView("TGA"), Tga},
        Row{QLatin1StringView("CMP"), Cmp},
        Row{QLatin1StringView("BMP"), Bmp},
        Row{QLatin1StringView("JPG"), Jpeg},
        Row{QLatin1StringView("JPE"), Jpeg},
        Row{QLatin1StringView("WMF"), Wmf},
        Row{QLatin1StringView("EPS"), Eps},
        Row{QLatin1StringView("MAC"), MacPaint},
        Row{QLatin1StringView("IMG"), GemImg},
        Row{QLatin1StringView("MSP"), Msp},
        Row{QLatin1StringView("WPG"), Wpg},
        Row{QLatin1StringView("RAS"), SunRaster},
        Row{QLatin1StringView("PCT"), Pict},
        Row{QLatin1StringView("PCD"), PhotoCd},
        Row{QLatin1StringView("DXF"), Dxf},
        Row{QLatin1StringView("FLI"), Fli},
        Row{QLatin1StringView("CGM"), Cgm},
        Row{QLatin1StringView("FAX"), Fax},
        Row{QLatin1StringView("ICA"), Ica},
        Row{QLatin1StringView("PNG"), Png},
        Row{QLatin1StringView("PSD"), Psd},
        Row{QLatin1StringView("FPX"), Fpx},
        Row{QLatin1StringView("DIC"), Dicom},
        Row{QLatin1StringView("ICO"), Ico},
        Row{QLatin1StringView("CUR"), Cur},
        Row{QLatin1StringView("AWD"), Awd},
        Row{QLatin1StringView("CUT"), Cut},
        Row{QLatin1StringView("XPM"), Xpm},
        Row{QLatin1StringView("IFF"), Iff},
        Row{QLatin1StringView("XWD"), Xwd},
        Row{QLatin1StringView("CLP"), Clp},
        Row{QLatin1StringView("JBG"), Jbig},
        Row{QLatin1StringView("EMF"), Emf},
        Row{QLatin1StringView("ANI"), Ani},
        Row{QLatin1StringView("DGN"), Dgn},
        Row{QLatin1StringView("CAL"), Cals},
        Row{QLatin1StringView("FLC"), Flc},
        Row{QLatin1StringView("DRW"), Drw},
        Row{QLatin1StringView("PLT"), Plt},
        Row{QLatin1StringView("SGI"), Sgi},
        // A .PBM file is written as a portable bitmap, not as PNG data.
        Row{QLatin1StringView("PBM"), Pbm},
    };
    return kTable;
}

// Walks the table from the top and returns the first match, so an extension listed twice would get
// the code of its upper row. The caller passes upper case without the dot: "TIF" gives Tiff, while
// "tif", ".TIF" and "JPEG" match no row and give ByExtension.
int GetSaveFormat(const QString& ext)
{
    for (const SaveFormatRow& row : SaveFormatTable())
        if (ext == row.Extension)
            return row.Code;
    return SaveFormat::ByExtension;
}
