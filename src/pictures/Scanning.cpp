/*
 * Runs the Select Source and Acquire commands and supplies the windows they open. An acquire is a
 * chain of scanner callbacks: list the devices, read the chosen one's options, ask for settings,
 * scan, then show the picture. busy_ is held from the first step to the last, and each way out
 * must clear it, either through Fail or in the scan's result callback; otherwise both commands
 * stay blocked. The commands reach their windows only through the ScanningDialogs functions, which
 * may be empty. The callbacks capture this, so the object must outlive a running request.
 */
#include "pictures/Scanning.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <memory>

#include "components/window/DialogColors.h"
#include "pictures/ImagingErrorTexts.h"
#include "pictures/PicturesPart.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"

namespace {

// Used for both reading and writing the choice. Changing the key makes the program forget the
// scanner users have already chosen.
const QString kSourceKey = QStringLiteral("Scanning/Source");
const QString kErrorTitle = QStringLiteral("File Information Error");

} // namespace

void ShowScanningError(int code)
{
    ShowMessage(ImagingErrorMessage(code), kErrorTitle);
}

ScanningCommands::ScanningCommands(Scanner& scanner, PicturesPart& pictures,
                                   ScanningDialogs dialogs)
    : scanner_(scanner), pictures_(pictures), dialogs_(std::move(dialogs))
{}

QString ScanningCommands::ChosenSource()
{
    // Gives an empty string when nothing has been stored yet. Callers rely on this: an empty name
    // selects no particular device.
    return QSettings().value(kSourceKey).toString();
}

void ScanningCommands::SetChosenSource(const QString& name)
{
    QSettings().setValue(kSourceKey, name);
}

void ScanningCommands::SelectTwainSource()
{
    // Shares busy_ with AcquireTwainPicture, so a second request cannot start while the scanner is
    // still answering the first.
    if (busy_)
        return;
    busy_ = true;
    scanner_.ListDevices([this](int code, QList<ScannerDevice> devices) {
        busy_ = false;
        if (code != 0) {
            ShowScanningError(code);
            return;
        }
        // Cancel keeps the previous choice.
        const std::optional<QString> chosen =
            dialogs_.ChooseSource ? dialogs_.ChooseSource(devices, ChosenSource()) : std::nullopt;
        // An empty name is not stored either, since it would read back as no choice at all.
        if (chosen && !chosen->isEmpty())
            SetChosenSource(*chosen);
    });
}

void ScanningCommands::AcquireTwainPicture()
{
    if (busy_)
        return;
    SharedState& state = State();
    // A changed picture (or an earlier scan not yet saved) is never lost to
    // a new scan.
    if (!pictures_.OfferToSaveChangedPicture())
        return;
    state.AcquiredPictureUnsaved = false;
    busy_ = true;
    scanner_.ListDevices([this](int code, QList<ScannerDevice> devices) {
        if (code != 0)
            return Fail(code);
        const QString chosen = ChosenSource();
        // Starts from the first device and replaces it if the stored name is found. With devices A
        // and B, a stored "B" picks B; an empty name, or a scanner no longer connected, falls back
        // to A. The stored choice itself is not changed.
        ScannerDevice device = devices.first();
        for (const ScannerDevice& d : devices) {
            if (d.Name == chosen)
                device = d;
        }
        ScanWith(device);
    });
}

void ScanningCommands::ScanWith(const ScannerDevice& device)
{
    // The device is captured by value because the parameter refers to a local variable of the
    // ListDevices callback, which is gone if the answer comes later.
    scanner_.ReadOptions(device.Name, [this, device](int code, ScanOptions options) {
        if (code != 0)
            return Fail(code);
        // Without a ChooseSettings function the scan goes ahead with default settings. That
        // differs from an empty answer, which means Cancel and ends the acquire.
        const std::optional<ScanSettings> settings =
            dialogs_.ChooseSettings ? dialogs_.ChooseSettings(device, options) : ScanSettings();
        if (!settings)
            return Fail(ScanError::Cancelled);
        // Cancel only passes the request to the scanner. busy_ stays set until the scan's result
        // callback runs, so no new scan can begin in between.
        if (dialogs_.ShowProgress)
            dialogs_.ShowProgress([this] { scanner_.Cancel(); });
        scanner_.Scan(
            device.Name, *settings,
            [this](int percent) {
                if (dialogs_.UpdateProgress)
                    dialogs_.UpdateProgress(percent);
            },
            [this](int result, PictureValue picture) {
                // The progress window goes first, so that it does not stand over the error message
                // or the new picture.
                if (dialogs_.HideProgress)
                    dialogs_.HideProgress();
                // Success needs both a zero result and a picture. A zero result with a null
                // picture is reported as ScanError::Failure, because Fail(0) would show an error
                // with no error code.
                if (result != 0 || picture.IsNull())
                    return Fail(result != 0 ? result : static_cast<int>(ScanError::Failure));
                busy_ = false;
                ShowAcquired(picture);
            });
    });
}

void ScanningCommands::Fail(int code)
{
    busy_ = false;
    ShowScanningError(code);
}

void ScanningCommands::ShowAcquired(const PictureValue& picture)
{
    SharedState& state = State();
    // The scan has no file yet, so this placeholder stands in as both the current and the loaded
    // file name. The two flags below mark the picture as unsaved, so code that takes CurrentFile
    // for a real path must allow for it.
    const QString name = AcquiredPictureDefaultName;
    state.CurrentFile = name;
    state.LoadedPictureFile = name;
    state.AcquiredPictureUnsaved = true;
    // The scan becomes the picture as loaded, so the image reset keeps it.
    pictures_.ShowAcquiredPicture(picture);
    MainWindow().SelectTab(PicturesTab);
    MainWindow().SetCaption(name);
    state.NEEDSAVE_FLG = true;
}

// --- The program's windows ----------------------------------------------------

namespace {

void ApplyColors(QDialog& dialog, QList<QWidget*> lists, QList<QWidget*> entries,
                 QList<QWidget*> buttons)
{
    DialogColorTargets targets;
    targets.Window = &dialog;
    targets.Lists = std::move(lists);
    targets.Entries = std::move(entries);
    targets.Buttons = std::move(buttons);
    ApplyDialogColorScheme(targets, State().Colors, State().Options);
}

std::optional<QString> RunSourceDialog(QWidget* owner, const QList<ScannerDevice>& devices,
                                       const QString& current)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Select Source"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Sources:"), &dialog));
    auto* list = new QListWidget(&dialog);
    for (const ScannerDevice& device : devices) {
        auto* item = new QListWidgetItem(device.DisplayName(), list);
        // The list shows DisplayName, but the device is identified by Name. Keeping Name in the
        // item lets the choice be matched later against a fresh device list.
        item->setData(Qt::UserRole, device.Name);
        if (device.Name == current)
            list->setCurrentItem(item);
    }
    // Falls back to the first row when the current source is not listed, so Select has something
    // to return. With an empty list there is no current item and the result is the same as Cancel.
    if (!list->currentItem() && list->count() > 0)
        list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Select"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    ApplyColors(dialog, {list}, {},
                {buttons->button(QDialogButtonBox::Ok), buttons->button(QDialogButtonBox::Cancel)});
    dialog.resize(420, 240);
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return std::nullopt;
    return list->currentItem()->data(Qt::UserRole).toString();
}

std::optional<ScanSettings> RunScanDialog(QWidget* owner, const ScannerDevice& device,
                                          const ScanOptions& options)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(device.DisplayName());
    auto* form = new QFormLayout(&dialog);
    // Adds a row only if the device offers choices, and returns null otherwise, so each box must
    // be tested before use. If the present value is not among the choices, setCurrentText leaves
    // the first one selected. The cast gives both returns the same type, which the lambda's
    // deduced return type requires.
    auto addChoice = [&](const QString& label, const QStringList& choices, const QString& now) {
        if (choices.isEmpty())
            return static_cast<QComboBox*>(nullptr);
        auto* box = new QComboBox(&dialog);
        box->addItems(choices);
        box->setCurrentText(now);
        form->addRow(label, box);
        return box;
    };
    QComboBox* source = addChoice(QStringLiteral("Source:"), options.Sources, options.Source);
    QComboBox* mode = addChoice(QStringLiteral("Mode:"), options.Modes, options.Mode);
    QStringList resolutions;
    for (int dpi : options.Resolutions)
        resolutions.append(QString::number(dpi) + QStringLiteral(" dpi"));
    QComboBox* resolution = addChoice(QStringLiteral("Resolution:"), resolutions,
                                      QString::number(options.Resolution) + QStringLiteral(" dpi"));
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* scan = buttons->addButton(QStringLiteral("Scan"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QList<QWidget*> entries;
    for (QComboBox* box : {source, mode, resolution}) {
        if (box)
            entries.append(box);
    }
    ApplyColors(dialog, {}, entries, {scan, cancel});
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ScanSettings settings;
    if (source)
        settings.Source = source->currentText();
    if (mode)
        settings.Mode = mode->currentText();
    // The box was filled in the order of options.Resolutions, so its index finds the number
    // without parsing the text: for 75, 150 and 300, index 1 shows "150 dpi" and gives 150.
    // Settings without a box keep their defaults.
    if (resolution && resolution->currentIndex() >= 0)
        settings.Resolution = options.Resolutions.value(resolution->currentIndex());
    return settings;
}

} // namespace

ScanningDialogs ScanningWindows(QWidget* owner)
{
    // Becomes null if the owner is destroyed, so a window opened after that simply has no parent.
    QPointer<QWidget> guardedOwner(owner);
    // One slot shared by the three progress functions and by any copies of them. The inner
    // QPointer clears itself if the dialog is deleted along with its owner, so late updates find
    // null.
    auto progress = std::make_shared<QPointer<QProgressDialog>>();
    ScanningDialogs dialogs;
    dialogs.ChooseSource = [guardedOwner](const QList<ScannerDevice>& devices,
                                          const QString& current) {
        return RunSourceDialog(guardedOwner, devices, current);
    };
    dialogs.ChooseSettings = [guardedOwner](const ScannerDevice& device,
                                            const ScanOptions& options) {
        return RunScanDialog(guardedOwner, device, options);
    };
    dialogs.ShowProgress = [guardedOwner, progress](std::function<void()> cancel) {
        auto* dialog = new QProgressDialog(QStringLiteral("Scanning..."), QStringLiteral("Cancel"),
                                           0, 100, guardedOwner);
        dialog->setWindowTitle(kProgramTitle);
        dialog->setWindowModality(Qt::WindowModal);
        // Shows the window at once instead of after Qt's usual delay. With auto close and auto
        // reset off, reaching 100 does not dismiss it; only HideProgress or the user does.
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setValue(0);
        QObject::connect(dialog, &QProgressDialog::canceled, dialog, std::move(cancel));
        *progress = dialog;
        dialog->show();
    };
    dialogs.UpdateProgress = [progress](int percent) {
        if (QProgressDialog* dialog = *progress) {
            if (percent < 0)
                dialog->setRange(0, 0); // a hand scanner: length unknown
            else
                dialog->setValue(percent);
        }
    };
    dialogs.HideProgress = [progress] {
        if (QProgressDialog* dialog = *progress) {
            // Hidden rather than closed, because QProgressDialog emits canceled on closing, which
            // would send a Cancel to the scanner. deleteLater keeps the dialog alive in case this
            // runs from inside its own signal.
            dialog->hide();
            dialog->deleteLater();
        }
        *progress = nullptr;
    };
    return dialogs;
}
