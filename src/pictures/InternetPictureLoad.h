#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class PictureSource;
class PicturesPart;
class QLabel;

// What a load by address needs of the main window.
struct InternetLoadHooks
{
    // The main window's own pointer: the hourglass while a load is pending.
    std::function<void(bool busy)> SetWindowBusy;
    // Takes a failed address out of the saved address list.
    std::function<void(const QString& address)> RemoveFailedAddress;
};

// A picture shown from an Internet address: the hand-over behind the
// loading notice, the load's status reports, and the check, when the
// Pictures tab comes to the front, that gives up on a load after 90
// seconds. The clock is monotonic (milliseconds); tests give their own.
class InternetPictureLoad
{
public:
    static constexpr qint64 TimeoutMs = 90'000;

    InternetPictureLoad(PicturesPart& pictures, PictureSource& source, InternetLoadHooks hooks,
                        std::function<qint64()> clockMs = {});
    ~InternetPictureLoad();
    InternetPictureLoad(const InternetPictureLoad&) = delete;
    InternetPictureLoad& operator=(const InternetPictureLoad&) = delete;

    // The address branch of the picture load.
    void LoadAddress(const QString& address);
    // A file is loaded instead: a running download ends, reporting nothing.
    void CancelForLocalLoad();
    void Image1_ReadyStateChange(int status);
    void CheckInternetPictureTimeout();

    // "Loading File on the Internet - This may take a few Minutes."
    QLabel* Frame5 = nullptr;
    bool InternetLoadPending() const { return pending_; }
    // How many address loads were started; the address window tells by it
    // whether its address went to the picture view.
    int LoadCount() const { return loadCount_; }

private:
    void SetBusy(bool busy);

    PicturesPart& pictures_;
    PictureSource& source_;
    InternetLoadHooks hooks_;
    std::function<qint64()> clockMs_;
    qint64 startMs_ = 0;
    bool pending_ = false;
    bool statusSeen_ = false;
    int loadCount_ = 0;
};
