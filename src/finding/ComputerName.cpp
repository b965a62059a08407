/*
 * Settles which name the options hold for this computer, taken either from the host name or from a
 * choice in a dialog. Both setters act only while AskComputerName is set and clear it when they
 * store, so a caller that wants a new choice must set the flag first. BrowseForComputerName
 * gathers the names, runs the dialog and returns the pick in the form ChooseComputerName expects
 * from its callback, which then upper-cases and stores it.
 */
#include "finding/ComputerName.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/dialogs/ModalDialogs.h"
#include "components/window/DialogColors.h"
#include "shared/SharedState.h"

namespace {

const QString kBrowseTitle =
    QStringLiteral("Please Select your Computer Name on the Network - Cancel if you are not using "
                   "a Computer Network.");

// A name handed over as a buffer ends at its first NUL.
QString UpToNul(const QString& text)
{
    // Text without a NUL comes back whole; "PC1", NUL, "X" gives "PC1", and a leading NUL gives an
    // empty name.
    return text.section(QChar(0), 0, 0);
}

} // namespace

void GetLocalComputerName(OptionsRecord& options, const QString& hostName)
{
    if (!options.AskComputerName)
        return;
    const QString name = UpToNul(hostName);
    if (name.isEmpty())
        return;
    options.NetworkComputer = name.toUpper();
    options.AskComputerName = false;
}

void ChooseComputerName(OptionsRecord& options, const std::function<QString()>& browse)
{
    if (!options.AskComputerName)
        return;
    options.NetworkComputer = (browse ? browse() : QString()).toUpper();
    // The trim serves the test alone: " pc1 " is stored as " PC1 ", blanks included.
    if (!options.NetworkComputer.trimmed().isEmpty())
        options.NetworkComputer = UpToNul(options.NetworkComputer);
    options.AskComputerName = false;
}

QStringList ComputerNamesToChoose(const QString& hostName, const QList<MountEntry>& mounts)
{
    QStringList names;
    auto add = [&names](const QString& name) {
        if (name.isEmpty())
            return;
        for (const QString& known : names) {
            // The first spelling wins: with host "nas" and server "NAS" only "nas" stays. The host
            // is added first, so it heads the list.
            if (known.compare(name, Qt::CaseInsensitive) == 0)
                return;
        }
        names.append(name);
    };
    add(hostName);
    for (const NetworkPlace& place : NetworkPlacesOf(mounts))
        add(place.Server);
    return names;
}

ComputerNameDialog::ComputerNameDialog(const QStringList& names, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ComputerNameDialog"));
    setWindowTitle(kBrowseTitle);
    setModal(true);
    auto* label = new QLabel(kBrowseTitle, this);
    label->setWordWrap(true);
    ComputerList = new QListWidget(this);
    ComputerList->setObjectName(QStringLiteral("ComputerList"));
    ComputerList->addItems(names);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = Buttons->button(QDialogButtonBox::Ok);
    // A freshly filled list has no current row (-1), so OK waits until the signal below reports
    // row 0 or higher.
    ok->setEnabled(false);
    connect(ComputerList, &QListWidget::currentRowChanged, ok,
            [ok](int row) { ok->setEnabled(row >= 0); });
    // Double-click and OK both go through Choose, because chosen_ must be filled before the dialog
    // is accepted.
    connect(ComputerList, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    connect(Buttons, &QDialogButtonBox::accepted, this, [this] { Choose(); });
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(ComputerList);
    layout->addWidget(Buttons);

    DialogColorTargets targets;
    targets.Window = this;
    targets.SelectionControls = {label};
    targets.Lists = {ComputerList};
    targets.Buttons = {Buttons->button(QDialogButtonBox::Ok),
                       Buttons->button(QDialogButtonBox::Cancel)};
    ApplyDialogColorScheme(targets, State().Colors, State().Options);
}

void ComputerNameDialog::Choose()
{
    const QListWidgetItem* item = ComputerList->currentItem();
    if (!item)
        return;
    chosen_ = item->text();
    accept();
}

QString BrowseForComputerName(OptionsRecord& options, const QString& hostName,
                              const QList<MountEntry>& mounts, QWidget* parent)
{
    ComputerNameDialog dialog(ComputerNamesToChoose(hostName, mounts), parent);
    ModalDialogs().Run(dialog);
    // An accepted but empty name counts as a cancel. On a real choice the options stay untouched
    // here, and storing the name is left to the caller.
    if (dialog.result() != QDialog::Accepted || dialog.ChosenName().isEmpty()) {
        options.NetworkComputer.clear();
        options.AskComputerName = false;
        return {};
    }
    return dialog.ChosenName();
}
