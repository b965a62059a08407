// The Pictures tab's tools that work on the picture itself: the glass, the
// red-eye fill, brightness and contrast, and the resize command.

#include "components/dialogs/ColorDialogs.h"
#include "components/dialogs/ModalDialogs.h"
#include "components/pictures/PictureAdjustments.h"
#include "components/pictures/PictureView.h"
#include "pictures/ChangeDialog.h"
#include "pictures/ImagingErrorTexts.h"
#include "pictures/NewSize1.h"
#include "pictures/PicturesPart.h"
#include "shared/ColorValues.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

namespace {

// The glass of the magnify tool: 150 x 100, twice the size shown.
constexpr int kGlassWidth = 150;
constexpr int kGlassHeight = 100;
constexpr int kGlassZoomPercent = 200;

} // namespace

// --- The glass ---------------------------------------------------------------

void PicturesPart::ViewMagnify()
{
    if (!viewState_.MagnifyOn)
        StartMagnifier();
    else
        StopMagnifier();
}

void PicturesPart::StartMagnifier()
{
    // Not under the guard: the tools run their commands (ViewPan hides the
    // pan window, ViewNormal leaves the stretch view) before the glass
    // starts.
    if (viewState_.PanWindowOn)
        SetTool(PictureTools::ViewPan, 0);
    image1_->SetViewMouseSetting(false);
    if (viewState_.StretchMode) {
        SetTool(PictureTools::ViewNormal, 1);
        viewState_.StretchMode = false;
    }
    MagGlassSettings glass;
    glass.Width = kGlassWidth;
    glass.Height = kGlassHeight;
    glass.ZoomPercent = kGlassZoomPercent;
    glass.BackColor = image1_->BackColor();
    image1_->StartMagGlass(glass);
    viewState_.MagnifyOn = true;
}

void PicturesPart::Image1_MouseUp(Qt::MouseButton button)
{
    if (viewState_.MagnifyOn && button == Qt::RightButton && !State().ToggleBtnDragArmed)
        ViewMagnify();
    if (button == Qt::RightButton && image1_->viewport()->cursor().shape() == Qt::CrossCursor)
        image1_->viewport()->unsetCursor();
}

// --- Red-eye -------------------------------------------------------------------

void PicturesPart::RemoveRedEye()
{
    if (viewState_.MagnifyOn)
        StopMagnifier();
    viewState_.RedEyeMode = true;
    StartRegionSelection();
}

void PicturesPart::StartRegionSelection()
{
    if (viewState_.MagnifyOn)
        StopMagnifier();
    image1_->SetRegionDrawMode(PictureView::RegionDrawRectangle);
    image1_->SetViewMouseSetting(false);
}

void PicturesPart::Image1_Click()
{
    SharedState& state = State();
    if (!viewState_.RedEyeMode)
        return;
    mnuColorFill_Click();
    image1_->SetRegionDrawMode(0);
    image1_->ReleaseRegion();
    image1_->SetViewMouseSetting(true);
    // Marked also when the colour dialog was cancelled.
    state.NEEDSAVE_FLG = true;
    viewState_.RedEyeMode = false;
}

void PicturesPart::mnuColorFill_Click()
{
    SharedState& state = State();
    const std::optional<QColor> chosen = ColorDialogs().ChooseColor(
        ToQColor(viewState_.CommonDialogColor), QStringLiteral("Fill Color"), image1_->window());
    if (!chosen)
        return;
    viewState_.CommonDialogColor = FromQColor(*chosen);
    if (image1_->FillRegion(*chosen) != 0)
        return;
    state.NEEDSAVE_FLG = true;
}

// --- Brightness and contrast ---------------------------------------------------

void PicturesPart::AdjustBrightness()
{
    changeDialogBold_ = State().Options.BoldWindowFonts;
    AdjustPicture(true);
}

void PicturesPart::AdjustContrast()
{
    AdjustPicture(false);
}

void PicturesPart::AdjustPicture(bool brightness)
{
    if (!image1_->HasPicture())
        return;
    int value = 0;
    {
        ChangeDialog dialog(image1_->window());
        dialog.SetBoldFont(changeDialogBold_);
        dialog.ChangeValue = 0;
        dialog.DialogOptions = brightness ? ChangeDialog::AskBrightness : ChangeDialog::AskContrast;
        dialog.SetDialogBitmap(image1_->Picture().Image());
        if (dialog.ShowChangeDialog() != 0)
            return; // Cancel: nothing changes, nothing is said
        value = dialog.ChangeValue;
    }
    PictureValue picture = image1_->Picture();
    QImage image = picture.Image();
    const int error = brightness ? ChangeIntensity(image, value) : ChangeContrast(image, value);
    if (error != 0) {
        ShowMessage(QStringLiteral("tolvanex ") + QString::number(error) + QLatin1Char('\r') +
                    GetLeadErrorText(error));
        return;
    }
    picture.SetImage(image);
    image1_->SetPicture(picture);
    State().NEEDSAVE_FLG = true;
}

// --- Resize ----------------------------------------------------------------------

void PicturesPart::ResizePicture()
{
    if (!image1_->HasPicture())
        return;
    const bool region = image1_->HasRegion();
    bool confirmed = false;
    int width = 0;
    int height = 0;
    bool resample = false;
    {
        NewSize1 dialog(image1_->window());
        if (!dialog.InitTheForm(region ? NewSize1::SelectedRegion : NewSize1::WholePicture,
                                image1_->Picture().Size(),
                                QSize(image1_->RegionWidth(), image1_->RegionHeight())))
            return;
        ModalDialogs().Run(dialog);
        dialog.GetResults(confirmed, width, height, resample);
    }
    // With a region the sizes are read but not applied: only the red-eye
    // tool draws one, and it releases it straight after the fill.
    if (region || !confirmed)
        return;
    PictureValue picture = image1_->Picture();
    QImage image = picture.Image();
    const int error = SizePicture(image, width, height, resample ? SizeFlags::Resample : 0);
    if (error != 0) {
        ShowMessage(ImagingErrorMessage(error));
        return;
    }
    picture.SetImage(image);
    image1_->SetPicture(picture);
    State().NEEDSAVE_FLG = true;
    // The stretch view is left, but StretchMode stays, so the next
    // double-click goes to the normal view.
    SetNormalPaintMode();
    SnapWindowToPicture();
    ResizeImage();
}
