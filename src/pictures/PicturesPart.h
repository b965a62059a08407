#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "components/pictures/ImagingEngine.h"
#include "pictures/PictureViewState.h"
#include "pictures/PicturesHooks.h"
#include "pictures/PreparedPictures.h"
#include "shared/Services.h"

class QWidget;
class PictureView;

// The View menu's picture tools.
namespace PictureTools {
inline const QString ViewNormal = QStringLiteral("ID_ViewNormal");
inline const QString ViewStretch = QStringLiteral("ID_ViewStretch");
inline const QString ViewZoom = QStringLiteral("ID_ViewZoom");
inline const QString ViewSnap = QStringLiteral("ID_ViewSnap");
inline const QString ViewFitImage = QStringLiteral("ID_ViewFitImage");
inline const QString ViewMagnify = QStringLiteral("ID_ViewMagnify");
inline const QString ViewPan = QStringLiteral("ID_ViewPan");
} // namespace PictureTools

// The Pictures tab: its page with the picture view Image1, the copy of the
// picture as loaded (Image2), the hidden loader (Image3), the list of
// pictures viewed (List3), and the procedures that load, show, step
// through, reset and save pictures.
class PicturesPart : public QObject
{
    Q_OBJECT

public:
    // list3: the main window's list of pictures viewed, shared with the
    // other parts; without one the part keeps its own.
    explicit PicturesPart(PicturesHooks hooks, ViewedFileList* list3 = nullptr,
                          QObject* parent = nullptr);
    ~PicturesPart() override;

    // The Pictures page panel (Frame1(0)); the main window puts it on its tab.
    QWidget* Page() const { return page_; }
    PictureView* Image1() const { return image1_; }
    ViewedFileList& List3() const { return *list3_; }
    const PictureValue& Image2() const { return image2_; }
    const PictureValue& Image3() const { return image3_; }
    PictureViewState& ViewState() { return viewState_; }
    // The path or address last handed to the viewer.
    const QString& LOADPICTURE_FILE() const { return loadPictureFile_; }

    // The Pictures tab is coming to the front: the view shows when a
    // picture was viewed (a scanned picture not yet saved keeps it shown),
    // and the picture shown becomes the current file.
    void PicturesTabSelected();
    // The Pictures tab shows: the view takes the keyboard when visible.
    void FocusPictureView();

    // Fills the slots this part provides.
    void ProvideServices(PictureServices& services);

    // Loading (a path, or an address while InternetPictureLoading is set).
    // openedByUser is false for the first picture of a folder entered: an
    // EPS file is then not read.
    void LoadImage(const QString& WrkPicturePath, bool openedByUser = true);
    void FinishInternetLoad();
    // The address branch: loader takes over a load while
    // InternetPictureLoading is set; cancel ends a running address load when
    // a file is loaded instead. Without a loader an address is reported as
    // a picture that cannot be shown.
    void SetAddressLoader(std::function<void(const QString& address)> loader,
                          std::function<void()> cancel = {});
    // The address handed over: the view hides until the picture arrives.
    void SetAddressShown(const QString& address);
    // The downloaded picture arrives: shown fitted; its first paint finishes
    // the load (FinishInternetLoad).
    void ShowDownloadedPicture(const PictureValue& picture);

    // Puts a picture made here (a scan) into the view as the picture as
    // loaded, so the image reset keeps it; names and flags are the caller's.
    void ShowAcquiredPicture(const PictureValue& picture);

    // Save As; true only when the file was written.
    bool SaveFileAs(const QString& WrkFileName);
    // While the shown picture is changed, asks whether to save it (Yes, No,
    // Cancel). True when the caller may go on: saved, answered No, or
    // nothing changed; false when the picture must stay (Cancel, or a save
    // that did not happen). The flags are left to the caller.
    bool OfferToSaveChangedPicture();

    // The list of pictures viewed. A step whose picture is still being
    // read returns at once; the picture shows when its read ends, and steps
    // that come meanwhile go on from the picture the user has reached,
    // passing over the ones between unread.
    bool FindInPictureList(const QString& path) const;
    void ShowPreviousPicture();
    void ShowNextPicture();
    // A file renamed: the names the part keeps of it (the list of pictures
    // viewed, the picture shown, the current file) take its new path.
    void FollowRenamedFile(const QString& from, const QString& to);
    // Whether a step waits for its picture to be read.
    bool StepPending() const { return !stepTarget_.isEmpty(); }

    // View state.
    void ResetPicture();
    void ResizeImage();
    void StopMagnifier();
    // The Edit menu's image reset: back to the picture as loaded.
    void ImageReset();

    // Display modes.
    void ViewNormal();
    void SetNormalPaintMode();
    void ViewStretch();
    void ViewFitImage();
    void ViewSnap();
    void SnapWindowToPicture();
    void ViewZoom();
    void ViewPan();
    void Image1_DblClick();
    void Image1_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // The neighbours of the picture shown, read ahead.
    PreparedPictures& ReadAhead() { return prepared_; }

    // Picture tools: the glass, the red-eye fill, brightness and contrast,
    // and the resize command.
    void ViewMagnify();
    void StartMagnifier();
    void RemoveRedEye();
    void StartRegionSelection();
    void Image1_Click();
    void mnuColorFill_Click();
    void AdjustBrightness();
    void AdjustContrast();
    void Image1_MouseUp(Qt::MouseButton button);
    void ResizePicture();

private:
    void SetTool(const QString& toolId, int state);
    bool IsMainWindowMinimized() const;
    void AddToPictureList(const QString& path);
    void Step(int direction);
    void OnPictureRead(const QString& path);
    void ShowListedPicture(int index, int waitedStep);
    void PrepareNeighbours();
    void OnPanWindowClosed();
    void LeaveStretchForZoom();
    void AdjustPicture(bool brightness);

    PicturesHooks hooks_;
    QPointer<QWidget> page_;
    PictureView* image1_;
    ViewedFileList ownList3_;
    ViewedFileList* list3_;
    PictureValue image2_;
    PictureValue image3_;
    PictureViewState viewState_;
    QString loadPictureFile_;
    std::function<void(const QString&)> addressLoader_;
    std::function<void()> addressCancel_;
    PreparedPictures prepared_;
    // The picture a step waits for, and the step's direction (1 forward,
    // -1 back).
    QString stepTarget_;
    int stepDirection_ = 0;
    // The direction of the last step when it had to wait for its picture
    // (the user steps faster than pictures are read), else 0.
    int waitedStep_ = 0;
    // The change dialog's bold switch: set by brightness, kept by contrast.
    bool changeDialogBold_ = false;
};
