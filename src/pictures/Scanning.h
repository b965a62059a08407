#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "components/devices/Scanner.h"

class PicturesPart;

// The name a scanned picture goes by until it is saved: the scanner
// reports none.
inline const QString AcquiredPictureDefaultName = QStringLiteral("TWAIN ACQUIRE IMAGE");

// The windows the scanning commands open; the program fills them with
// ScanningWindows(), tests with scripted answers.
struct ScanningDialogs
{
    // The source dialog: the device chosen, or nothing for Cancel.
    std::function<std::optional<QString>(const QList<ScannerDevice>& devices,
                                         const QString& current)>
        ChooseSource;
    // The scan dialog for a device: the settings, or nothing for Cancel.
    std::function<std::optional<ScanSettings>(const ScannerDevice& device,
                                              const ScanOptions& options)>
        ChooseSettings;
    // The scan's progress: shown with a Cancel that calls cancel, updated
    // with the percentage (-1 while unknown), hidden when the scan ends.
    std::function<void(std::function<void()> cancel)> ShowProgress;
    std::function<void(int percent)> UpdateProgress;
    std::function<void()> HideProgress;
};

// The File menu's Select Source and Acquire. The scanner chosen is kept in
// the per-user settings; Acquire uses it, else the first scanner found.
class ScanningCommands
{
public:
    ScanningCommands(Scanner& scanner, PicturesPart& pictures, ScanningDialogs dialogs);

    void SelectTwainSource();
    // Asks to save a changed picture first; Cancel there, or a save that
    // fails, scans nothing. A scan that fails leaves the view as it was.
    void AcquireTwainPicture();
    // Replaces the windows (tests script them).
    void SetDialogs(ScanningDialogs dialogs) { dialogs_ = std::move(dialogs); }
    // Whether an acquire is under way (its dialogs or its scan).
    bool Busy() const { return busy_; }

    static QString ChosenSource();
    static void SetChosenSource(const QString& name);

private:
    void ScanWith(const ScannerDevice& device);
    void ShowAcquired(const PictureValue& picture);
    void Fail(int code);

    Scanner& scanner_;
    PicturesPart& pictures_;
    ScanningDialogs dialogs_;
    bool busy_ = false;
};

// "Error '<code>, <text>' was generated.", titled "File Information Error".
void ShowScanningError(int code);

// The program's own source dialog, scan dialog and progress window.
ScanningDialogs ScanningWindows(QWidget* owner);
