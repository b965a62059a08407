#pragma once

#include <QObject>
#include <atomic>
#include <memory>

#include "components/devices/Scanner.h"

class QThread;

// Scanning through SANE. The library's calls block and are not safe to make
// from several threads, so every one of them runs on one worker thread of
// this object's own; results come back to the thread that owns the object.
// The library is loaded (never linked) and started on first use, and
// closed when the object goes; where it cannot be loaded, every call gives
// NoScanningLibrary and the log names the library.
class SaneScanner : public QObject, public Scanner
{
    Q_OBJECT

public:
    explicit SaneScanner(QObject* parent = nullptr);
    // Through the SANE library in that file instead of the installed one.
    explicit SaneScanner(const QString& libraryFile, QObject* parent = nullptr);
    ~SaneScanner() override;

    void ListDevices(std::function<void(int code, QList<ScannerDevice> devices)> done) override;
    void ReadOptions(const QString& device,
                     std::function<void(int code, ScanOptions options)> done) override;
    void Scan(const QString& device, const ScanSettings& settings,
              std::function<void(int percent)> progress,
              std::function<void(int code, PictureValue picture)> done) override;
    void Cancel() override;

    class Worker; // lives on the worker thread

private:
    QThread* thread_;
    Worker* worker_;
    // Shared with the worker: the number of the scan to drop.
    std::shared_ptr<std::atomic<int>> cancelledScan_;
    int scanNumber_ = 0;
    std::function<void(int, PictureValue)> pendingDone_;
};

// Maps a SANE status to its imaging code (ScanError).
int ScanErrorFromSaneStatus(int saneStatus);
