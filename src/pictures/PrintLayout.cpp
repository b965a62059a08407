#include "pictures/PrintLayout.h"

#include <algorithm>
#include <cmath>

#include "pictures/PrintSettingsModel.h"

QString PrintDateTimeText(const QDateTime& when)
{
    return when.toString(QStringLiteral("MM-dd-yyyy")) + QStringLiteral("   ") +
           when.toString(QStringLiteral("HH:mm:ss"));
}

PrintPage LayOutPrintPage(const PrintLayoutInput& in, const PrintTextWidth& textWidth,
                          double previousFitWidth)
{
    PrintPage page;
    // One unit is 8 twips (1/180 inch) in printer pixels; the vertical one
    // is whole, rounded half to even.
    page.PrintUnitX = 8.0 * in.DotsPerInchX / 1440.0;
    page.PrintUnitY = static_cast<int>(std::nearbyint(8.0 * in.DotsPerInchY / 1440.0));
    const double pageWidth = in.PageWidth;
    const double pageHeight = in.PageHeight;
    const double marginX = pageWidth * 0.07;
    const double marginY = pageHeight * 0.30;
    page.UsableWidth = pageWidth - marginX;
    page.UsableHeight = pageHeight - marginY;

    // The stamp at the top-left corner, 8 points, the printer's face.
    page.Stamp.X = std::nearbyint(25 * page.PrintUnitX);
    page.Stamp.Y = 25 * page.PrintUnitY;
    page.Stamp.Text = PrintDateTimeText(in.Now);
    page.Stamp.PointSize = 8;

    // The title in its font, centred over the usable width.
    PrintText& title = page.TitleLine;
    title.Text = in.Title;
    title.FontName = in.TitleFont.Name;
    title.PointSize = in.TitleFont.Size > 0 ? in.TitleFont.Size : 8;
    title.Bold = in.TitleFont.Bold;
    title.Italic = in.TitleFont.Italic;
    title.Color = in.TitleFont.Color;
    title.Y = 80 * page.PrintUnitY;
    title.X = std::nearbyint((page.UsableWidth - textWidth(title)) / 2);

    // The label takes the title's face and colour at 10 points.
    PrintText& label = page.LabelLine;
    label = title;
    label.Text = in.Label;
    label.PointSize = 10;

    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    page.FitWidth = previousFitWidth;
    if (in.HasFile && in.BitmapWidth > 0 && in.BitmapHeight > 0) {
        double bh = in.BitmapHeight;
        double bw = in.BitmapWidth;
        if (bh < 128 || bw < 128) {
            bh = bh * 5 * page.PrintUnitY;
            bw = bw * 5 * page.PrintUnitX;
        }
        const double t = bh * page.UsableWidth / bw;
        double fit = t < page.UsableHeight ? page.UsableWidth : page.UsableHeight * bw / bh;
        if (in.BitmapBits <= 8)
            fit = std::min(fit, bw); // a few colours are never enlarged
        page.FitWidth = fit;

        // The preview page stands for the whole sheet.
        width = pageWidth * in.PreviewWidth / in.PreviewPageWidth;
        height = pageHeight * in.PreviewHeight / in.PreviewPageHeight;
        top = pageHeight * LeadingNumber(in.MarginTopText) / in.PreviewPageHeight;
        left = pageWidth * LeadingNumber(in.MarginLeftText) / in.PreviewPageWidth;
        if (left + width > page.UsableWidth)
            left = (pageWidth - width) / 2 + marginX / 2;
        if (top + height > pageHeight) {
            top = (pageHeight - height) / 2 + marginY / 2;
            // Re-centring must not push the bottom off the sheet.
            top = std::max(0.0, std::min(top, pageHeight - height));
        }
        page.DrawsPicture = true;
        page.Picture = QRectF(left, top, width, height);
    }

    const double labelWidth = textWidth(label);
    label.X = left + width / 2 - labelWidth / 2;
    if (0.8 * page.FitWidth <= labelWidth)
        label.X = left;
    if (in.LabelAbove)
        label.Y = top - 60 - 60 * page.PrintUnitY;
    else
        label.Y = top + 60 + height + 60 * page.PrintUnitY;
    return page;
}
