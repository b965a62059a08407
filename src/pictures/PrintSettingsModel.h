#pragma once

#include <QString>

// The print window's settings in twips, without widgets: the preview page,
// the preview picture on it with its size bars and margin boxes, and the
// file-name label above or below the picture. The window shows what this
// holds and forwards its controls' changes to the handlers here.
class PrintSettingsModel
{
public:
    // The preview page (Frame2) and the preview picture's design place.
    static constexpr int PageWidth = 2400;
    static constexpr int PageHeight = 3165;
    static constexpr int DesignLeft = 180;
    static constexpr int DesignTop = 585;
    static constexpr int DesignWidth = 2040;
    static constexpr int DesignHeight = 2400;

    // Window loading: the preview fitted to a bitmap of that size (0 x 0:
    // no picture, the preview stays hidden), the bars set from the fit, the
    // label named after the file and put above the picture, the boxes
    // filled. WindowLoading stays set until FirstActivation.
    void Load(const QString& file, int bitmapWidth, int bitmapHeight);
    void FirstActivation() { WindowLoading = false; }

    // Handlers.
    void TxtLeft_Change(const QString& text);
    void TxtTop_Change(const QString& text);
    void HScroll1_Change(int value);
    void VScroll1_Change(int value);
    void RDTITLEPOS_Click(int index); // 0 above, 1 below

    // The preview picture (Image1) in twips inside the preview page.
    bool PictureVisible = false;
    double PictureLeft = DesignLeft;
    double PictureTop = DesignTop;
    double PictureWidth = DesignWidth;
    double PictureHeight = DesignHeight;

    int HScrollValue = 0; // 0 to 100, percent of PreviewBaseWidth
    int VScrollValue = 0; // 0 to 100, percent of PreviewBaseHeight
    QString TxtLeft;
    QString TxtTop;
    QString TxtTitle;
    QString LabelCaption = QStringLiteral("Picture Label");
    double LabelTop = 0;
    QString TitlePosition = QStringLiteral("T"); // "T" above, "B" below

    double PreviewBaseWidth = DesignWidth;
    double PreviewBaseHeight = DesignHeight;
    bool WindowLoading = false;

private:
    void FitToBitmap(int bitmapWidth, int bitmapHeight);
    void PlaceTitleLabel();
};

// The number at the start of a text, as the margin boxes read it: blanks
// skipped, then a sign, digits and a decimal point; 0 when there is none.
double LeadingNumber(const QString& text);
