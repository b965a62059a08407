#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

#include "components/pictures/ImagingEngine.h"

// Scanning: the scanners found, the settings a scan offers, and the scan
// itself. Every call returns at once; its result arrives later, on the
// thread that made the call, through the callback given. A result is an
// imaging error code (0 = success, see ScanError) with its value.

// The imaging codes a scan reports.
namespace ScanError {
constexpr int None = 0;
constexpr int NoScanningLibrary = 20079; // the scanning library did not start
constexpr int Failure = 20080;           // device failure, data ending early or overrunning
constexpr int NotEnoughMemory = 20081;   // out of memory, or past the picture limits
constexpr int NoDevice = 20082;          // no scanner found, or the one named is gone
constexpr int DeviceBusy = 20083;
constexpr int InvalidValue = 20087;
constexpr int Cancelled = 20090;
} // namespace ScanError

// A scanner as the library lists it.
struct ScannerDevice
{
    QString Name; // what the library opens it by ("test:0")
    QString Vendor;
    QString Model;
    QString Type; // "flatbed scanner", "virtual device", ...

    // "Vendor Model (name)", as the source list shows it.
    QString DisplayName() const;
};

// The choices of a scanner that the scan dialog offers; an empty list means
// the scanner has no such option.
struct ScanOptions
{
    QStringList Modes;      // "Gray", "Color", "Lineart", ...
    QString Mode;           // the current one
    QList<int> Resolutions; // dpi; a range is given as a short list of steps
    int Resolution = 0;
    QStringList Sources; // "Flatbed", "Automatic Document Feeder", ...
    QString Source;
};

// What a scan is made with. An empty value or 0 leaves the scanner's own.
struct ScanSettings
{
    QString Mode;
    int Resolution = 0;
    QString Source;
    // Further options by their name in the library ("depth", "preview"),
    // each set when the scanner has it and it can be set; others are ignored.
    QList<std::pair<QString, QVariant>> MoreOptions;
};

// The scanning service. Implementations: SaneScanner (the real one) and a
// fake in the tests.
class Scanner
{
public:
    virtual ~Scanner() = default;

    virtual void ListDevices(std::function<void(int code, QList<ScannerDevice> devices)> done) = 0;
    virtual void ReadOptions(const QString& device,
                             std::function<void(int code, ScanOptions options)> done) = 0;
    // progress gets the percentage done, or -1 while the length is unknown
    // (a hand scanner). done runs exactly once, also after Cancel.
    virtual void Scan(const QString& device, const ScanSettings& settings,
                      std::function<void(int percent)> progress,
                      std::function<void(int code, PictureValue picture)> done) = 0;
    // Ends the scan running: its done runs at once with Cancelled, and
    // whatever the scanner still sends is dropped.
    virtual void Cancel() = 0;
};

// A scanner made on its first call, so that the scanning library and its
// thread start only when scanning is asked for. Cancel before then has no
// scan to end.
class ScannerOnFirstUse : public Scanner
{
public:
    explicit ScannerOnFirstUse(std::function<std::unique_ptr<Scanner>()> make)
        : make_(std::move(make))
    {}

    bool Made() const { return scanner_ != nullptr; }

    void ListDevices(std::function<void(int code, QList<ScannerDevice> devices)> done) override
    {
        Get().ListDevices(std::move(done));
    }
    void ReadOptions(const QString& device,
                     std::function<void(int code, ScanOptions options)> done) override
    {
        Get().ReadOptions(device, std::move(done));
    }
    void Scan(const QString& device, const ScanSettings& settings,
              std::function<void(int percent)> progress,
              std::function<void(int code, PictureValue picture)> done) override
    {
        Get().Scan(device, settings, std::move(progress), std::move(done));
    }
    void Cancel() override
    {
        if (scanner_)
            scanner_->Cancel();
    }

private:
    Scanner& Get()
    {
        if (!scanner_)
            scanner_ = make_();
        return *scanner_;
    }

    std::function<std::unique_ptr<Scanner>()> make_;
    std::unique_ptr<Scanner> scanner_;
};
