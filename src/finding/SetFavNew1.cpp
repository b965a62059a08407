#include "finding/SetFavNew1.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "finding/FavoriteListFiles.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

SetFavNew1::SetFavNew1(QStringList existingNames, QWidget* parent)
    : QDialog(parent), existingNames_(std::move(existingNames))
{
    setObjectName(QStringLiteral("SetFavNew1"));
    setWindowTitle(QStringLiteral("Create New Favorite List"));
    setModal(true);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    Label1 = new QLabel(QStringLiteral("Enter New Favorite List Name"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("Enter Name of New Favorite List"));
    OKBtn = new QPushButton(QStringLiteral("OK"), Frame1);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setToolTip(QStringLiteral("Click OK to Create the New Favorite List"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), Frame1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(
        QStringLiteral("Click Cancel to Close the Create New Favorite List Window"));
    CancelBtn->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* frameLayout = new QVBoxLayout(Frame1);
    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Text1);
    frameLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Frame1);
    resize(340, 120);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtn_Click(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtn_Click(); });
}

void SetFavNew1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void SetFavNew1::Form_Activate()
{
    const SharedState& state = State();
    ApplyDialogColorScheme({this, {Frame1}, {Label1}, {Text1}, {}, {OKBtn, CancelBtn}},
                           state.Colors, state.Options);
    Text1->setFocus();
}

void SetFavNew1::OKBtn_Click()
{
    const QString typed = Text1->text();
    if (typed.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("You must Enter the Name for the New Favorite List of "
                                   "Pictures or Multimedia Files"));
        Text1->setFocus();
        return;
    }
    // The name becomes a file name as typed: it must be one, and must not
    // take over a list that exists.
    if (const auto problem = ListNameProblem(typed)) {
        ShowMessage(*problem);
        Text1->setFocus();
        return;
    }
    if (existingNames_.contains(typed)) {
        ShowMessage(QStringLiteral("A Favorite List with this Name already Exists - ") + typed);
        Text1->setFocus();
        return;
    }
    NEWFAVORITELIST = typed;
    accept();
}

void SetFavNew1::CancelBtn_Click()
{
    CANCEL_FLG = true;
    reject();
}
