#include "media/SetPlayNew1.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

SetPlayNew1::SetPlayNew1(std::function<std::optional<QString>(const QString&)> check,
                         QWidget* parent)
    : QDialog(parent), check_(std::move(check))
{
    setObjectName(QStringLiteral("SetPlayNew1"));
    setWindowTitle(QStringLiteral("Create New Play List"));
    setModal(true);
    // Form_Load: the answer of an earlier showing is gone.
    State().NewPlayListName.clear();
    State().NewPlayListCancelled = false;

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setAutoFillBackground(true);
    Label1 = new QLabel(QStringLiteral("Enter New Play List Name"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("Enter New Play List Name"));
    OKBtn = new QPushButton(QStringLiteral("OK"), Frame1);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setToolTip(QStringLiteral("Click OK to Create the New Play List"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), Frame1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(QStringLiteral("Click Cancel to Close the Create New Play List Window"));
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

void SetPlayNew1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void SetPlayNew1::Form_Activate()
{
    const SharedState& state = State();
    ApplyDialogColorScheme({this, {Frame1}, {Label1}, {Text1}, {}, {OKBtn, CancelBtn}},
                           state.Colors, state.Options);
    Text1->setFocus();
}

void SetPlayNew1::OKBtn_Click()
{
    const QString typed = Text1->text();
    std::optional<QString> problem;
    if (typed.trimmed().isEmpty())
        problem = QStringLiteral(
            "You must Enter the Name for the New Play List of Music or Multimedia Files");
    else if (check_)
        problem = check_(typed);
    if (problem) {
        ShowMessage(*problem);
        Text1->setFocus();
        return;
    }
    State().NewPlayListName = typed;
    accept();
}

void SetPlayNew1::CancelBtn_Click()
{
    State().NewPlayListCancelled = true;
    reject();
}
