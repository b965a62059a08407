#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The options page of the Tools tab: the window options frame (SSFrame1
// index 1) and the General, Search and ThumbNails sub-pages (SSFrame1
// indexes 2, 3 and 4), one shown at a time, with the three buttons that
// choose them. It shows the shared options, checks the user's edits and
// reads them back; Apply and Cancel live with the Tools tab.
class OptionsPage : public QWidget
{
    Q_OBJECT

public:
    // What the page reaches outside the Tools tab.
    struct Hooks
    {
        std::function<bool()> ToolsTabSelected;    // the Tools tab is the one showing
        std::function<void(bool)> SetMusicLoopBox; // CHKMUSICLOOP on the Music tab
        std::function<void(bool)> SetVideoLoopBox; // CHKVIDEOLOOP on the Videos tab
    };

    explicit OptionsPage(QWidget* parent = nullptr);

    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

    // The screen factors by which thumbnail pixels are shown in centimetres
    // (the main window computes them at load).
    void SetThumbCmFactors(double factorX, double factorY);

    // The shared options into the controls.
    void ShowOptionsOnPage();
    // The controls into the shared options. A centimetre box the user did
    // not change keeps the pixel size it was shown from.
    void ReadOptionsFromPage();
    // Checks the number boxes; the first bad value gets its message and
    // false.
    bool ValidateOptions();

    void OptGeneralsBtn_Click();
    void OptSearchBtn_Click();
    void OptThumbsBtn_Click();
    void SCOPTJPEGQ_Change();

    // The page's controls, named as the program has always named them.
    std::array<QFrame*, 5> SSFrame1{}; // indexes 1 to 4 (0 is the colour page)
    QComboBox* CMBMENU = nullptr;
    QComboBox* CMBMENUTYPE = nullptr;
    QComboBox* CMBFONTTYPE = nullptr;
    QComboBox* CMBTHUMBRESL = nullptr;
    QCheckBox* CHKBOLD = nullptr;
    QCheckBox* CHKAUTOPICT = nullptr;
    QCheckBox* CHKAUTOVIDEO = nullptr;
    QCheckBox* CHKAUTOMUSIC = nullptr;
    QCheckBox* CHKVIDEOLIST = nullptr;
    QCheckBox* CHKOPTMUSICLOOP = nullptr;
    QCheckBox* CHKOPTVIDEOLOOP = nullptr;
    QCheckBox* CHKSAVEFOLDER = nullptr;
    QCheckBox* CHKDOCUMENTTEXT = nullptr;
    QScrollBar* SCOPTJPEGQ = nullptr;
    std::array<QLineEdit*, 4> Text4{};
    std::array<QLabel*, 30> Label4{}; // indexes 16 to 29 are on this page
    QPushButton* OptGeneralsBtn = nullptr;
    QPushButton* OptThumbsBtn = nullptr;
    QPushButton* OptSearchBtn = nullptr;
    // The sub-page showing; a bad number takes the focus only on its page.
    bool SearchPageShown = false;
    bool ThumbsPageShown = false;

    // Every control the main window's colour step paints, by kind.
    QList<QWidget*> CheckBoxes() const;
    QList<QWidget*> ComboBoxes() const;
    QList<QWidget*> Labels() const;

private:
    void ShowSubPage(int index);
    bool ToolsTabSelected() const;
    QString CentimetreText(int pixels, double factor) const;
    double Centimetres(const QString& text) const;
    int PixelsFromCentimetres(const QString& text, double factor) const;

    Hooks hooks_;
    double thumbCmFactorX_;
    double thumbCmFactorY_;

    // What ShowOptionsOnPage put into the centimetre boxes, so an
    // unchanged box gives back exactly the size it showed.
    struct ShownSize
    {
        QString Text;
        int Pixels = 0;
    };
    ShownSize shownHeight_;
    ShownSize shownWidth_;
};

// The number at the start of text, as the page reads its boxes: leading
// blanks skipped, an optional sign, digits, and (with a decimal point
// given) a fraction; the rest is ignored, and no leading number gives 0.
double LeadingNumber(const QString& text, const QString& decimalPoint = QString());
