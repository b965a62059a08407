/*
 * Checks how the computer's network name gets into the options: from the host name, from a browse
 * callback and from the chooser dialog. The AskComputerName flag links the three, as a name is
 * taken while it is on and answering turns it off. The dialog is driven by scripted steps, and the
 * mounts are made up.
 */
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "fakes/ScriptedModalDialogs.h"
#include "finding/ComputerName.h"
#include "shared/SharedState.h"

namespace {

TEST(ComputerNameTest, TheHostNameIsTakenOnceInUpperCase)
{
    const struct
    {
        bool ask;
        const char* host;
        const char* name; // NetworkComputer after
        bool askAfter;
    } rows[] = {
        {true, "mypc", "MYPC", false},
        {true, "box.example.org", "BOX.EXAMPLE.ORG", false},
        {true, "", "OLD", true}, // no name: the next start-up tries again
        {false, "mypc", "OLD", false},
    };
    // An empty host name must leave both the old name and the flag alone; any other host name,
    // with the flag on, is stored whole in upper case, domain included.
    for (const auto& row : rows) {
        OptionsRecord options;
        options.NetworkComputer = "OLD";
        options.AskComputerName = row.ask;
        GetLocalComputerName(options, row.host);
        EXPECT_EQ(options.NetworkComputer, row.name) << row.host;
        EXPECT_EQ(options.AskComputerName, row.askAfter) << row.host;
    }
}

TEST(ComputerNameTest, TheChosenNameReplacesTheOldOneAndCancelEmptiesIt)
{
    // The second row holds a zero character followed by blanks: the name ends at the zero, so
    // "server" is stored as SERVER.
    const struct
    {
        bool ask;
        QString chosen;
        const char* name;
    } rows[] = {
        {true, "nas", "NAS"},
        {true, QString("server") + QChar(0) + "   ", "SERVER"}, // a name buffer
        {true, "", ""},
        {true, " ", " "}, // blank: kept as given, the question is answered
        {false, "nas", "OLD"},
    };
    for (const auto& row : rows) {
        OptionsRecord options;
        options.NetworkComputer = "OLD";
        options.AskComputerName = row.ask;
        // Counts the callback's runs, as the user must not be asked at all when the flag is off.
        int browsed = 0;
        ChooseComputerName(options, [&] {
            ++browsed;
            return row.chosen;
        });
        EXPECT_EQ(options.NetworkComputer, row.name) << row.chosen.toStdString();
        EXPECT_FALSE(options.AskComputerName);
        EXPECT_EQ(browsed, row.ask ? 1 : 0);
    }
}

TEST(ComputerNameTest, TheChooserListsThisMachineAndTheServersOfTheShares)
{
    const QList<MountEntry> mounts = {
        {"/mnt/photos", "//nas.local/photos", "cifs", ""},
        {"/mnt/music", "//NAS.local/music", "cifs", ""},
        {"/mnt/backup", "backup:/export", "nfs4", ""},
        {"/", "/dev/vda", "ext4", ""},
    };
    // This machine comes first, then the servers in the order of their mounts. The two nas.local
    // shares differ in case and give one entry, spelled as in the music mount, which sorts before
    // photos. The ext4 disk has no server and adds nothing.
    EXPECT_EQ(
        ComputerNamesToChoose("mypc", mounts),
        (QStringList{"mypc", "backup", "NAS.local"})); // places by name: backup, music, photos

    ScriptedModalDialogs dialogs;
    dialogs
        .Then([](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>("ComputerList");
            list->setCurrentRow(2);
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        })
        .Then([](QDialog& dialog) {
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
        });
    OptionsRecord options;
    options.NetworkComputer = "OLD";
    options.AskComputerName = true;
    EXPECT_EQ(BrowseForComputerName(options, "mypc", mounts), "NAS.local");
    EXPECT_EQ(dialogs.Titles().first(), "Please Select your Computer Name on the Network - "
                                        "Cancel if you are not using a Computer Network.");
    // OK returns the name without storing it, while Cancel, below, empties the stored name and
    // turns the question off by itself.
    EXPECT_EQ(options.NetworkComputer, "OLD");

    EXPECT_EQ(BrowseForComputerName(options, "mypc", mounts), "");
    EXPECT_EQ(options.NetworkComputer, "");
    EXPECT_FALSE(options.AskComputerName);
}

} // namespace
