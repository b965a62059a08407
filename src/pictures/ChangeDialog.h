#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// The brightness or contrast dialog: one value from -1000 to 1000, chosen
// with a slider or a number box, and a preview of the picture with the
// value applied. The preview works on a copy reduced to the preview's size,
// so it follows the slider on any picture.
class ChangeDialog : public QDialog
{
    Q_OBJECT

public:
    // DialogOptions: which change the dialog asks for.
    static constexpr quint32 AskBrightness = 0x40000002;
    static constexpr quint32 AskContrast = 0x40000004;
    // What ShowChangeDialog reports for Cancel.
    static constexpr int Cancelled = 20150;
    static constexpr QSize PreviewSize{240, 180};

    explicit ChangeDialog(QWidget* parent = nullptr);

    quint32 DialogOptions = AskBrightness;
    int ChangeValue = 0;
    // Bold text on the dialog's controls.
    void SetBoldFont(bool bold);
    // The picture the preview shows; a null image for none.
    void SetDialogBitmap(const QImage& picture);

    // Prepares the controls from the settings above, then runs the dialog
    // through ModalDialogs(). 0 with ChangeValue set, or Cancelled.
    int ShowChangeDialog();

    // The preview as last drawn.
    QImage PreviewImage() const { return preview_; }

    QLabel* Preview;
    QSlider* ValueSlider;
    QSpinBox* ValueBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ValueChanged(int value);
    void UpdatePreview();

    QImage reduced_;
    QImage preview_;
    bool accepted_ = false;
};
