#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

#include "components/files/Places.h"
#include "shared/OptionsRecord.h"

class QDialogButtonBox;
class QListWidget;

// The computer's own name (NetworkComputer): the search never enters this
// computer's network shares. Taken from the system at the first start-up
// while AskComputerName is set, or chosen by the user from the computers
// the network file systems come from.

// Start-up: the host name, upper case, while AskComputerName asks for it;
// an empty host name changes nothing, so the next start-up tries again.
void GetLocalComputerName(OptionsRecord& options, const QString& hostName);

// The Utilities command: the name chosen with browse ("" when cancelled)
// becomes NetworkComputer, upper case; AskComputerName ends cleared.
void ChooseComputerName(OptionsRecord& options, const std::function<QString()>& browse);

// The computers to choose from: this machine, then the servers of the
// mounted network file systems, each once.
QStringList ComputerNamesToChoose(const QString& hostName, const QList<MountEntry>& mounts);

// The computer chooser: a list of computer names with OK and Cancel.
class ComputerNameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ComputerNameDialog(const QStringList& names, QWidget* parent = nullptr);

    // The name chosen with OK; "" otherwise.
    QString ChosenName() const { return chosen_; }

    QListWidget* ComputerList;
    QDialogButtonBox* Buttons;

private:
    void Choose();

    QString chosen_;
};

// Shows the chooser through the dialog service. Cancel empties
// NetworkComputer, clears AskComputerName and returns "".
QString BrowseForComputerName(OptionsRecord& options, const QString& hostName,
                              const QList<MountEntry>& mounts, QWidget* parent = nullptr);
