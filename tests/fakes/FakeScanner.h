/*
 * Replies to scanner calls through their callbacks, using codes and values the test sets
 * beforehand. Listing and reading options complete inside the call. A scan parks its callback in
 * pending_, and FinishScan delivers it, either straight away or, with HoldScan set, when the test
 * or Cancel calls it.
 */
#pragma once

#include <QStringList>
#include <functional>

#include "components/devices/Scanner.h"

// A scanner that answers from its fields at once, or holds a scan until the
// test finishes it, and records what it was asked.
class FakeScanner final : public Scanner
{
public:
    int DevicesCode = 0;
    // Two devices by default, so a test can choose between them without any set-up.
    QList<ScannerDevice> Devices{{QStringLiteral("fake:0"), QStringLiteral("Fake"),
                                  QStringLiteral("Flatbed"), QStringLiteral("flatbed scanner")},
                                 {QStringLiteral("fake:1"), QStringLiteral("Fake"),
                                  QStringLiteral("Sheet"), QStringLiteral("sheetfed scanner")}};
    int OptionsCode = 0;
    ScanOptions Options{{QStringLiteral("Gray"), QStringLiteral("Color")},
                        QStringLiteral("Color"),
                        {100, 300},
                        300,
                        {},
                        {}};
    int ScanCode = 0;
    PictureValue ScanPicture;
    bool HoldScan = false; // the scan waits for FinishScan or Cancel

    QStringList Calls; // "list", "options fake:0", "scan fake:0"
    ScanSettings LastSettings;

    void ListDevices(std::function<void(int, QList<ScannerDevice>)> done) override
    {
        Calls << QStringLiteral("list");
        // A non-zero code comes with an empty list, whatever Devices holds.
        done(DevicesCode, DevicesCode == 0 ? Devices : QList<ScannerDevice>());
    }
    void ReadOptions(const QString& device, std::function<void(int, ScanOptions)> done) override
    {
        Calls << QStringLiteral("options ") + device;
        // Unlike the device list, Options is passed along even with an error code.
        done(OptionsCode, Options);
    }
    void Scan(const QString& device, const ScanSettings& settings,
              std::function<void(int)> progress,
              std::function<void(int, PictureValue)> done) override
    {
        Calls << QStringLiteral("scan ") + device;
        LastSettings = settings;
        // One progress report comes before the scan ends, held or not, so progress must be
        // callable.
        progress(50);
        // Stored before the HoldScan test because FinishScan takes the callback from here.
        pending_ = std::move(done);
        if (!HoldScan)
            FinishScan(ScanCode, ScanPicture);
    }
    void Cancel() override { FinishScan(ScanError::Cancelled, {}); }

    void FinishScan(int code, const PictureValue& picture)
    {
        // Emptying pending_ before the call lets the callback start another scan, and makes a
        // second finish, or a Cancel with no scan waiting, do nothing.
        if (auto done = std::exchange(pending_, nullptr))
            done(code, picture);
    }

private:
    std::function<void(int, PictureValue)> pending_;
};
