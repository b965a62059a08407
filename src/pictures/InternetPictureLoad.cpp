/*
 * Runs the loading of a picture from an Internet address, from the hand-over to the source until
 * the picture is shown or the load is given up. LoadAddress shows the notice and starts the
 * source, whose status reports come back through Image1_ReadyStateChange. The pending flag and the
 * start time link these two to CheckInternetPictureTimeout, which acts only when it is called, as
 * no timer runs here.
 */
#include "pictures/InternetPictureLoad.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <memory>

#include "components/net/PictureSource.h"
#include "components/pictures/PictureView.h"
#include "pictures/PicturesPart.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"

InternetPictureLoad::InternetPictureLoad(PicturesPart& pictures, PictureSource& source,
                                         InternetLoadHooks hooks, std::function<qint64()> clockMs)
    : pictures_(pictures), source_(source), hooks_(std::move(hooks)), clockMs_(std::move(clockMs))
{
    if (!clockMs_) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        // The lambda shares ownership of the timer, which therefore outlives the constructor and
        // counts from this moment on.
        clockMs_ = [timer] { return timer->elapsed(); };
    }
    Frame5 =
        new QLabel(QStringLiteral("Loading File on the Internet - This may take a few Minutes."),
                   pictures_.Page());
    Frame5->setAlignment(Qt::AlignCenter);
    Frame5->setFrameShape(QFrame::Panel);
    Frame5->setFrameShadow(QFrame::Raised);
    Frame5->setAutoFillBackground(true);
    Frame5->setMargin(16);
    Frame5->hide();
    source_.SetStatusHandler([this](int status) { Image1_ReadyStateChange(status); });
    pictures_.SetAddressLoader([this](const QString& address) { LoadAddress(address); },
                               [this] { CancelForLocalLoad(); });
}

InternetPictureLoad::~InternetPictureLoad()
{
    // The handler captures this, so it is taken off first; a status reported during Cancel then
    // cannot reach an object being destroyed.
    source_.SetStatusHandler({});
    source_.Cancel();
}

void InternetPictureLoad::SetBusy(bool busy)
{
    if (hooks_.SetWindowBusy)
        hooks_.SetWindowBusy(busy);
    if (busy)
        pictures_.Image1()->setCursor(Qt::WaitCursor);
    else
        pictures_.Image1()->unsetCursor();
}

void InternetPictureLoad::LoadAddress(const QString& address)
{
    SetBusy(true);
    Frame5->adjustSize();
    Frame5->move((pictures_.Page()->width() - Frame5->width()) / 2,
                 (pictures_.Page()->height() - Frame5->height()) / 3);
    Frame5->show();
    Frame5->raise();
    startMs_ = clockMs_();
    // Every address load is pending from the hand-over on, whatever the
    // previous load reported.
    statusSeen_ = false;
    source_.Load(address);
    pictures_.SetAddressShown(address);
    // The source may report a status before Load returns. If status 4 came in that way, the
    // handler has already cleared the pending flag, and setting it here would mark a finished load
    // as running. Without a report, the load counts as pending from now on.
    if (!statusSeen_)
        pending_ = true;
    statusSeen_ = false;
    ++loadCount_;
    if (State().Options.AutoShowPictures)
        MainWindow().SelectTab(PicturesTab);
}

void InternetPictureLoad::CancelForLocalLoad()
{
    // With nothing pending, an idle source and no notice, a local load leaves the pointer and the
    // source alone.
    if (!pending_ && source_.ReadyState() == 0 && !Frame5->isVisible())
        return;
    source_.Cancel();
    Frame5->hide();
    SetBusy(false);
    pending_ = false;
}

void InternetPictureLoad::Image1_ReadyStateChange(int status)
{
    statusSeen_ = true;
    SharedState& state = State();
    switch (status) {
    case 4:
        pictures_.ShowDownloadedPicture(source_.Picture());
        Frame5->hide();
        SetBusy(false);
        // The downloaded picture is offered for saving like an edited one.
        state.NEEDSAVE_FLG = true;
        pending_ = false;
        startMs_ = clockMs_();
        break;
    case 0:
    case 3:
        // The notice stays until the check gives the load up.
        ShowMessage(QStringLiteral("Error Loading Picture"));
        break;
    case 1:
        pending_ = true;
        break;
    default:
        break;
    }
}

void InternetPictureLoad::CheckInternetPictureTimeout()
{
    if (!pending_)
        return;
    // Exactly 90 seconds is still within the limit: a load started at 1000 ms is kept at 91000 and
    // can be given up from 91001.
    if (clockMs_() - startMs_ <= TimeoutMs)
        return;
    if (source_.ReadyState() == 1)
        return; // still receiving: never cut off
    ShowMessage(QStringLiteral("Picture Not found on the Internet"));
    if (hooks_.RemoveFailedAddress)
        hooks_.RemoveFailedAddress(source_.AsyncLoadSource());
    Frame5->hide();
    SetBusy(false);
    pending_ = false;
    SharedState& state = State();
    state.NEEDSAVE_FLG = false;
    state.InternetPictureLoading = false;
}
