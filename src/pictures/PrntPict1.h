#pragma once

#include <QDateTime>
#include <functional>
#include <optional>

#include "components/pictures/ImagingEngine.h"
#include "components/window/DialogBase.h"
#include "pictures/PrintLayout.h"
#include "pictures/PrintSettingsModel.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;
class QRadioButton;
class QScrollBar;

// What the print window needs of the rest of the program.
struct PrintWindowHooks
{
    // The picture the view shows under a name that is no file (an address
    // or the scanner's name); nothing when the name is a file to read.
    std::function<std::optional<PictureValue>(const QString& name)> PictureShownAs;
    // Where pages go; the program's printer when empty.
    std::function<QPagedPaintDevice*()> PrintDevice;
    // The clock of the stamp; the current time when empty.
    std::function<QDateTime()> Now;
};

// "Print Picture": a preview page showing where the current picture will
// stand on the printed page and how large, with its file-name label above
// or below it, the title, its font and colour, and the margins. OK prints
// one page and leaves the window open. The window takes the current file
// once, when it is made.
class PrntPict1 : public DialogWindowBase
{
    Q_OBJECT

public:
    explicit PrntPict1(PrintWindowHooks hooks, QWidget* parent = nullptr);
    ~PrntPict1() override;

    // Prints one page; true when the page went to the printer.
    bool PrintPictureFile();

    // Handlers, also called by code where a change must run them.
    void RDTITLEPOS_Click(int index);
    void TxtLeft_Change();
    void TxtTop_Change();
    void HScroll1_Change();
    void VScroll1_Change();
    void FontBtn_Click();
    void FontClrBtn_Click();
    void OKBtn_Click() override;

    const PrintSettingsModel& Settings() const { return model_; }
    const QString& PrintFile() const { return file_; }
    const PictureValue& PreviewPicture() const { return picture_; }
    // The page last laid out by a print.
    const PrintPage& LastPage() const { return lastPage_; }

    QFrame* Frame2;
    QWidget* Image1;
    QLabel* Label1;
    QLineEdit* TxtTitle;
    QLineEdit* TxtLeft;
    QLineEdit* TxtTop;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;
    QRadioButton* RDTITLEPOS[2];
    QPushButton* FontBtn;
    QPushButton* FontClrBtn;
    QFrame* Frame3;

    // The title font the user chose; empty name and 0 until then.
    QString TitleFontName;
    int TitleFontSize = 0;
    bool TitleFontBold = false;
    bool TitleFontItalic = false;
    QColor TitleColor = Qt::black;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter does not print.
    bool EnterPressed() override { return false; }

private:
    void Form_Load();
    void Form_Activate() override;
    void LoadPreviewPicture(const QString& file);
    void ShowModel();
    PrintLayoutInput LayoutInput() const;

    PrintWindowHooks hooks_;
    PrintSettingsModel model_;
    QString file_;
    PictureValue picture_;
    int loadError_ = 0; // the code of a preview that failed to load
    bool activated_ = false;
    bool showing_ = false; // the controls are being set from the model
    double fitWidth_ = 0;
    PrintPage lastPage_;
};
