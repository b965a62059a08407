/*
 * Runs the tip window from creation to deletion. ShowQuickTips builds it or raises the one already
 * open; the constructor registers it in OpenWindow, then loads the tips file, splits it into lines
 * and shows a random one. Closing unregisters the window at once through Form_Unload while Qt
 * deletes the object later, and the destructor does that work for a window deleted without being
 * closed. The OpenWindow pointer and State().QuickTipsOpen have to change together.
 */
#include "frame/QuikTip1.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "shared/Messages.h"
#include "shared/ProgramFiles.h"
#include "shared/SharedState.h"
#include "shared/TextFiles.h"

namespace {

const QString kTipsFileName = QStringLiteral("TIPHELP.TXT");

// Being a QPointer, this turns null when the window is destroyed by other means, such as by its
// parent, so it cannot dangle.
QPointer<QuikTip1>& OpenWindow()
{
    static QPointer<QuikTip1> window;
    return window;
}

} // namespace

QuikTip1::QuikTip1(QWidget* parent) : DialogWindowBase(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("QuikTip1"));
    setWindowTitle(QStringLiteral("Quick Tip of the Day"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Registered here and not just in ShowQuickTips, so that a window constructed directly is also
    // found by the functions at the end.
    OpenWindow() = this;

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Picture1 = new QFrame(Frame1);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setFrameShadow(QFrame::Sunken);
    Label1 = new QLabel(QStringLiteral("Did you know..."), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = Label1->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    Label1->setFont(heading);
    lblTipText = new QLabel(Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    NextTipBtn = MakeButton(Frame1, QStringLiteral("NextTipBtn"), QStringLiteral("Next Tip"),
                            QStringLiteral("View Next Quick Tip"));
    OKBtn = MakeButton(Frame1, QStringLiteral("OKBtn"), QStringLiteral("OK"),
                       QStringLiteral("Close Quick Tip Window"));
    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("Do not Show Tips at Startup"), Frame1);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    // A check box fills its background from the button colour unless told
    // otherwise; the colour rule gives it the window colour.
    chkLoadTipsAtStartup->setBackgroundRole(QPalette::Window);
    chkLoadTipsAtStartup->setToolTip(
        QStringLiteral("Check if you do not want to display these quick tips at Start Up"));
    connect(NextTipBtn, &QPushButton::clicked, this, [this] { NextTipBtn_Click(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtn_Click(); });

    auto* tipColumn = new QVBoxLayout(Picture1);
    tipColumn->addWidget(Label1);
    tipColumn->addWidget(lblTipText, 1);
    auto* grid = new QGridLayout(Frame1);
    // The picture spans rows 0 to 2, and the empty row 2 takes the spare height, which keeps both
    // buttons at the top.
    grid->addWidget(Picture1, 0, 0, 3, 1);
    grid->addWidget(NextTipBtn, 0, 1);
    grid->addWidget(OKBtn, 1, 1);
    grid->setRowStretch(2, 1);
    grid->addWidget(chkLoadTipsAtStartup, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Frame1);
    resize(460, 230);
    SetActivation(Activation::OnEveryActivation);

    // Has to come last: it sets the check box and fills lblTipText, which must exist by now.
    Form_Load();
}

QuikTip1::~QuikTip1()
{
    // After a normal close the pointer is null or already names a newer window, whose registration
    // and QuickTipsOpen flag must survive this late deletion.
    if (OpenWindow() == this)
        Form_Unload();
}

void QuikTip1::Form_Unload()
{
    // A closed window counts as unloaded at once, although Qt deletes it
    // a moment later: a new one may open meanwhile.
    OpenWindow() = nullptr;
    State().QuickTipsOpen = false;
}

void QuikTip1::Form_Load()
{
    State().QuickTipsOpen = true;
    TipIndex = 0;
    // Ticked means the option is off.
    chkLoadTipsAtStartup->setChecked(true);
    if (State().Options.ShowTipsAtStartup)
        chkLoadTipsAtStartup->setChecked(false);
    // The fallback text reads on from the heading "Did you know...", and TipIndex stays 0.
    if (!LoadTips(ProgramFile(State().ProgramFolder, kTipsFileName)))
        lblTipText->setText(QStringLiteral("That the ") + kTipsFileName +
                            QStringLiteral(" file was not found? ") + QStringLiteral("\r\n\r\n") +
                            QStringLiteral("Create a text file named ") + kTipsFileName +
                            QStringLiteral(" using NotePad with 1 tip per line. ") +
                            QStringLiteral("Then place it in the same directory as the "
                                           "application. "));
}

bool QuikTip1::LoadTips(const QString& sFile)
{
    if (sFile.isEmpty()) {
        ShowMessage(QStringLiteral("         Error Loading Quick Tips File"));
        return false;
    }
    const FileContents file = QFileInfo(sFile).isFile()
                                  ? ReadWholeFile(sFile, TextFileCap::Texts)
                                  : FileContents{{}, AppError{ErrorNumber::FileNotFound, {}}};
    if (file.Error) {
        // A file that cannot be read is reported as a missing one: the
        // window stays usable either way.
        ShowMessage(QStringLiteral("       Error Loading Quick Tips File"));
        return false;
    }
    TipTexts = SplitLines(DecodeText(file.Bytes));
    ShowRandomTip();
    return true;
}

void QuikTip1::ShowRandomTip()
{
    const auto count = static_cast<int>(TipTexts.size());
    // bounded(count) gives 0 to count - 1, so with 5 tips a draw of 0 becomes tip 1 and 4 becomes
    // tip 5. The same tip can come up twice running. An empty list gives 1, which ShowCurrentTip
    // turns away, leaving the label as it was.
    TipIndex = count > 0 ? QRandomGenerator::global()->bounded(count) + 1 : 1;
    ShowCurrentTip();
}

void QuikTip1::ShowCurrentTip()
{
    if (TipTexts.isEmpty() || TipIndex < 1 || TipIndex > TipTexts.size())
        return;
    // TipIndex counts from 1 and the list from 0: tip 3 is TipTexts.at(2).
    lblTipText->setText(TipTexts.at(TipIndex - 1));
    lblTipText->repaint();
}

void QuikTip1::NextTipBtn_Click()
{
    ShowRandomTip();
}

void QuikTip1::OKBtn_Click()
{
    // Inverted as in Form_Load: a ticked box stores false. Closing by other means skips this line,
    // so the option keeps its value.
    State().Options.ShowTipsAtStartup = !chkLoadTipsAtStartup->isChecked();
    close();
}

void QuikTip1::Form_Activate()
{
    const SharedState& state = State();
    const ColorScheme& scheme = state.Colors;
    ApplyDialogColorScheme({this, {Frame1}, {chkLoadTipsAtStartup}, {}, {}, {OKBtn, NextTipBtn}},
                           scheme, state.Options);
    // The tip panel and its two labels are not in the lists passed above, so they get the tip
    // colours here.
    SetWidgetColors(Picture1, ColorRoleKind::Surface, scheme.TipBackColor, scheme.TipTextColor);
    for (QLabel* label : {Label1, lblTipText}) {
        SetWidgetColors(label, ColorRoleKind::Surface, scheme.TipBackColor, scheme.TipTextColor);
        SetWidgetBold(label, state.Options.BoldWindowFonts);
    }
}

void QuikTip1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

QuikTip1* ShowQuickTips(QWidget* parent)
{
    QPointer<QuikTip1>& window = OpenWindow();
    // The constructor has already stored the same pointer, so the assignment changes nothing.
    if (!window)
        window = new QuikTip1(parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void CloseQuickTips()
{
    // Deleting sends no close event, so the destructor does the unloading. With no window open the
    // pointer is null and delete does nothing.
    delete OpenWindow().data();
}
