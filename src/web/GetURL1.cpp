/*
 * Shows a modeless window with a stored list of internet addresses and hands the chosen one to the
 * DisplayFile hook. The entries and the selected row live in list_: the buttons change it and
 * ShowList redraws the widget from it, while the row signal carries the user's selection back. The
 * constructor reads the list from disk, and Unload writes it back once, on close or destruction.
 * State() tells the rest of the program that the window is open and that an address is loading.
 * RemoveFailedPictureAddress works through the open window or, without one, on the file.
 */
#include "web/GetURL1.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "shared/HelpPage.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/TextFiles.h"

namespace {

constexpr int kAddressHelpContext = HelpPictureAddresses;

} // namespace

GetURL1::GetURL1(Hooks hooks, QWidget* parent) : DialogBase(parent), hooks_(std::move(hooks))
{
    setWindowTitle(QStringLiteral("Select Multimedia from the Internet"));
    setModal(false);

    Frame1 = new QFrame(this);
    Text1 = new QLineEdit(Frame1);
    Text1->setToolTip(QStringLiteral("Enter URL of Multimedia or Picture File to Display"));
    List1 = new QListWidget(Frame1);
    List1->setToolTip(QStringLiteral("Select Picture or Multimedia File Location on the Internet"));
    auto makeButton = [this](const QString& caption, const QString& tip) {
        return MakeButton(this, caption + QStringLiteral("Btn"), caption, tip);
    };
    OpenBtn = makeButton(QStringLiteral("Open"),
                         QStringLiteral("Open Highlighted Picture or Multimedia File on the "
                                        "Internet for Viewing or to Play"));
    UpBtn = makeButton(
        QStringLiteral("Up"),
        QStringLiteral("Move Highlighted Picture or Multimedia File Location up one position"));
    DownBtn = makeButton(
        QStringLiteral("Down"),
        QStringLiteral("Move Highlighted Picture or Multimedia File Location down one position"));
    DeleteBtn = makeButton(QStringLiteral("Delete"),
                           QStringLiteral("Delete Highlighted URL or Internet Location for "
                                          "Picture or Multimedia File"));
    ExitBtn =
        makeButton(QStringLiteral("Exit"),
                   QStringLiteral("Close Open Picture or Multimedia File on the Internet Window"));
    HelpBtn = makeButton(QStringLiteral("Help"), QString());

    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(new QLabel(QStringLiteral("Address:"), Frame1));
    frameLayout->addWidget(Text1);
    frameLayout->addWidget(List1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {OpenBtn, UpBtn, DownBtn, DeleteBtn, ExitBtn, HelpBtn})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1, 1);
    layout->addLayout(buttons);
    resize(560, 380);

    // A click on the row that is already current changes no row, so this signal is what brings its
    // address back after Text1 was edited.
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    // The row must be stored before List1_Click runs, which reads list_.Selected and not the
    // widget.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        list_.Selected = row;
        List1_Click();
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { OpenBtn_Click(); });
    connect(Text1, &QLineEdit::returnPressed, this, [this] { OpenBtn_Click(); });
    connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenBtn_Click(); });
    connect(UpBtn, &QPushButton::clicked, this, [this] { UpBtn_Click(); });
    connect(DownBtn, &QPushButton::clicked, this, [this] { DownBtn_Click(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtn_Click(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtn_Click(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtn_Click(); });
    SetHelp([this] { ShowContextHelp(kAddressHelpContext); });
    // F1 anywhere in the window asks for the same page.
    SetHelpContext(this, kAddressHelpContext);
    SetActivation(Activation::OnEveryActivation);

    // Form_Load.
    path_ = PictureAddressListPath(State().ProgramFolder);
    // A failed load is reported and the window still opens; Unload asks ReadWhole before it writes
    // to this path.
    if (const std::optional<AppError> error = list_.Load(path_))
        ShowMessage(error->Message() + QStringLiteral(" - ") + path_);
    ShowList();
    // ShowList blocks the list's signals, so the first address has to be put into Text1 by hand.
    List1_Click();
    State().PictListWindowOpen = true;
}

GetURL1::~GetURL1()
{
    // Covers a window destroyed without being closed; after a close this returns at once.
    Unload();
}

void GetURL1::ShowList()
{
    // Without the blocker, clear() would report row -1 and the handler would overwrite
    // list_.Selected before setCurrentRow reads it below.
    const QSignalBlocker blocker(List1);
    List1->clear();
    List1->addItems(list_.Entries);
    List1->setCurrentRow(list_.Selected);
}

void GetURL1::Form_Activate()
{
    DialogColorTargets targets;
    targets.Window = this;
    targets.Panels = {Frame1};
    targets.Lists = {List1};
    targets.Entries = {Text1};
    targets.Buttons = {OpenBtn, UpBtn, DownBtn, DeleteBtn, ExitBtn, HelpBtn};
    ApplyColorRule(targets);
}

void GetURL1::List1_Click()
{
    // With no row selected, Text1 keeps what the user typed.
    if (list_.Selected >= 0 && list_.Selected < list_.Entries.size())
        Text1->setText(list_.Entries.at(list_.Selected));
}

void GetURL1::OpenBtn_Click()
{
    // Blanks around a typed address are no part of it, and blanks alone are
    // no address at all.
    const QString address = Text1->text().trimmed();
    if (address.isEmpty())
        return;
    if (!FitsOnOneLine(address)) {
        // It could not be kept in the list, nor is it an address.
        ShowMessage(QStringLiteral("Error Retrieving File"));
        return;
    }
    SharedState& state = State();
    state.CurrentFile = address;
    state.InternetPictureLoading = true;
    // Taken before the hook runs, to be compared afterwards: a count going from 4 to 5 leaves
    // InternetPictureLoading set, while 4 staying 4, or no counter hook at all, clears it.
    const int loadsBefore = hooks_.AddressLoadCount ? hooks_.AddressLoadCount() : 0;
    if (hooks_.DisplayFile)
        hooks_.DisplayFile(address);
    // Routed elsewhere (a player, a document, the unknown-type question):
    // the next picture must not be taken for an address.
    if (!hooks_.AddressLoadCount || hooks_.AddressLoadCount() == loadsBefore)
        state.InternetPictureLoading = false;
    // Has to come before close(), whose Unload writes the list. The address is added wherever
    // DisplayFile routed it.
    list_.AddOpened(address);
    close();
}

void GetURL1::UpBtn_Click()
{
    list_.MoveUp();
    ShowList();
}

void GetURL1::DownBtn_Click()
{
    list_.MoveDown();
    ShowList();
}

void GetURL1::DeleteBtn_Click()
{
    list_.DeleteSelected();
    ShowList();
}

void GetURL1::ExitBtn_Click()
{
    close();
}

void GetURL1::RemoveAddressAndClose(const QString& address)
{
    // Removed before the close, so that the list Unload writes no longer has the address.
    list_.RemoveFirstTrimmed(address);
    ShowList();
    close();
}

void GetURL1::reject()
{
    // Esc leaves as Exit does, through the unload; a dialog's own reject
    // would only hide the window.
    if (!unloaded_) {
        close();
        return;
    }
    QDialog::reject();
}

void GetURL1::closeEvent(QCloseEvent* event)
{
    // Must run before the base handler: QDialog::closeEvent calls reject() on a visible dialog,
    // and with unloaded_ set that goes on to QDialog::reject instead of calling close() again.
    Unload();
    QDialog::closeEvent(event);
    // Deletion waits for the event loop, so a button handler that called close() still returns
    // into a living object. Pointers to the window must not be kept beyond that.
    deleteLater();
}

void GetURL1::Unload()
{
    if (unloaded_)
        return;
    // Set ahead of the work, so a further call, such as the destructor's after a close, neither
    // saves nor reports again.
    unloaded_ = true;
    // A list that was not read whole is never written, as that would replace the file's entries
    // with an incomplete set. Save gives a value that tests true on failure.
    if (list_.ReadWhole()) {
        if (list_.Save(path_))
            ShowMessage(QStringLiteral("Error Saving File - ") + path_);
    }
    State().PictListWindowOpen = false;
}

void RemoveFailedPictureAddress(const QString& address, GetURL1* openWindow)
{
    // An open window writes its own list when it closes, which would bring back an address removed
    // from the file alone.
    if (openWindow) {
        openWindow->RemoveAddressAndClose(address);
        return;
    }
    const QString path = PictureAddressListPath(State().ProgramFolder);
    PictureAddressList list;
    if (list.Load(path))
        return; // a list not read whole is left as it is
    // The file is rewritten only when an entry was really removed.
    if (list.RemoveFirstTrimmed(address)) {
        if (list.Save(path))
            ShowMessage(QStringLiteral("Error Saving File - ") + path);
    }
}
