/*
 * Shows a modeless window of which at most one is on record, opens the program's web site from it
 * and starts a system-information program. A guarded static pointer is the only record of the open
 * window: ShowAboutBox fills it, closing or deleting the window clears it, and the free functions
 * ask it. The program and the web site are looked up in the settings at the moment they are
 * needed, with built-in values behind them. Activation repaints the window from the shared colour
 * scheme.
 */
#include "frame/About1.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"
#include "frame/MainTabs.h"
#include "shared/ColorValues.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

namespace {

const QString kDefaultWebSite = QStringLiteral("https://www.lumivex.example/");
const QString kDefaultWebSiteName = QStringLiteral("Lumivex Home Page");

// The usual system-information programs of the Linux desktops, in the
// order they are tried.
const QList<ProgramCommand>& UsualSystemInfoPrograms()
{
    static const QList<ProgramCommand> programs = {
        {QStringLiteral("hardinfo2"), {}},
        {QStringLiteral("hardinfo"), {}},
        {QStringLiteral("kinfocenter"), {}},
        {QStringLiteral("gnome-control-center"), {QStringLiteral("info-overview")}},
        {QStringLiteral("xfce4-about"), {}},
    };
    return programs;
}

// The program's picture: a framed landscape, drawn so that no icon theme
// is needed.
QPixmap ProgramPicture()
{
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x30, 0x60), 3));
    painter.setBrush(QColor(0x9f, 0xd0, 0xf0));
    painter.drawRoundedRect(QRectF(3, 6, 42, 36), 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf5, 0xc5, 0x30));
    painter.drawEllipse(QPointF(33, 16), 5, 5);
    painter.setBrush(QColor(0x3a, 0x8a, 0x3a));
    painter.drawPolygon(QPolygonF(
        {QPointF(5, 40), QPointF(18, 22), QPointF(28, 33), QPointF(34, 27), QPointF(43, 40)}));
    return picture;
}

// The pointer lives in a function so that it is created on first use. QPointer turns null by
// itself when the window is destroyed, for instance by its parent, so the record cannot point at a
// deleted window.
QPointer<About1>& OpenWindow()
{
    static QPointer<About1> window;
    return window;
}

// A plain function of two parameters fits the StartProgram hook; QProcess::startDetached has
// further defaulted parameters, which a std::function could not fill in.
bool StartDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace

// The settings are read on each call, so a change counts at the next click. An absolute path is
// taken as written, while a bare name is searched for on PATH. The built-in list is reached only
// when the setting is missing or blank.
std::optional<ProgramCommand> FindSystemInfoProgram()
{
    const QSettings settings;
    const QString named = settings.value(QStringLiteral("SystemInformation/Program")).toString();
    if (!named.trimmed().isEmpty()) {
        // The program the user named, or nothing: no other is tried then.
        const QString found =
            QFileInfo(named).isAbsolute() ? named : QStandardPaths::findExecutable(named.trimmed());
        // findExecutable gives an empty text when it finds nothing. The isFile test matters for
        // absolute paths, because a folder can carry the execute permission too.
        const QFileInfo file(found);
        if (found.isEmpty() || !file.isFile() || !file.isExecutable())
            return std::nullopt;
        return ProgramCommand{
            found, settings.value(QStringLiteral("SystemInformation/Arguments")).toStringList()};
    }
    // The list order is the preference: with both hardinfo and kinfocenter installed, hardinfo is
    // returned.
    for (const ProgramCommand& usual : UsualSystemInfoPrograms()) {
        const QString found = QStandardPaths::findExecutable(usual.Program);
        if (!found.isEmpty())
            return ProgramCommand{found, usual.Arguments};
    }
    return std::nullopt;
}

// Falls back to the default for whatever cannot be opened as a web page. A host name typed without
// a scheme, for example, parses as a relative path with an empty host and so gives the default.
QString WebSiteAddress()
{
    const QUrl address(
        QSettings().value(QStringLiteral("About/WebSiteAddress"), kDefaultWebSite).toString(),
        QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return kDefaultWebSite;
    return address.toString();
}

// A blank name counts as missing, since it would leave the link's tool tip empty; any other name
// is returned with its spaces as stored.
QString WebSiteName()
{
    const QString name =
        QSettings().value(QStringLiteral("About/WebSiteName"), kDefaultWebSiteName).toString();
    return name.trimmed().isEmpty() ? kDefaultWebSiteName : name;
}

About1::About1(AboutHooks hooks, QWidget* parent)
    : DialogWindowBase(parent, Qt::Dialog), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("About1"));
    setWindowTitle(QStringLiteral("About the Lumivex"));
    // Closing destroys the window, so a pointer to it must not be used after that, and the next
    // ShowAboutBox builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    OpenWindow() = this;
    // Filled here once, so StartSysInfo can call it without a test. NavigateInternet gets no
    // default and is tested where it is used.
    if (!hooks_.StartProgram)
        hooks_.StartProgram = StartDetached;

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(QApplication::windowIcon().isNull()
                           ? ProgramPicture()
                           : QApplication::windowIcon().pixmap(48, 48));

    // The position in this list is the index into Label1 and the one Label1_Click receives. Entry
    // 2 is empty because ShowLink writes the address there.
    const QStringList texts = {
        QStringLiteral("Lumivex - Version 2.01"),
        QStringLiteral("Finds, views, plays and organises your pictures and multimedia files."),
        QString(),
        QStringLiteral("Browse and search your folders and the network, look at thumbnails, "
                       "view, edit, convert and print pictures, play videos, music, CDs and play "
                       "lists, build and run slide shows with music, and read documents and web "
                       "pages, all in one window."),
        QStringLiteral("This program is provided as it is, without warranty of any kind. The "
                       "authors accept no liability for any loss or damage that may come from "
                       "its use."),
    };
    for (int index = 0; index < 5; ++index) {
        auto* label = new QLabel(texts.at(index), Frame1);
        label->setObjectName(QStringLiteral("Label1_%1").arg(index));
        // Only the two long paragraphs, 3 and 4, wrap; the title, the subtitle and the address
        // stay on one line.
        label->setWordWrap(index >= 3);
        Label1.at(static_cast<size_t>(index)) = label;
    }
    QFont title = Label1[0]->font();
    title.setPointSizeF(title.pointSizeF() * 1.4);
    Label1[0]->setFont(title);
    // The address is a link the program follows itself, on its Internet
    // tab.
    QLabel* link = Label1[2];
    link->setTextFormat(Qt::RichText);
    // A first colour from the palette, until Form_Activate sets the link in the scheme's colour.
    ShowLink(link->palette().color(QPalette::Link));
    // QLabel emits linkActivated only while it does not open links itself; switched on, the click
    // would go to the desktop's browser and never reach Label1_Click.
    link->setOpenExternalLinks(false);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setToolTip(WebSiteName());
    connect(link, &QLabel::linkActivated, this, [this] { Label1_Click(2); });

    OKBtn = MakeButton(this, QStringLiteral("OKBtn"), QStringLiteral("OK"),
                       QStringLiteral("Close the About Window"));
    SysBtn = MakeButton(this, QStringLiteral("SysBtn"), QStringLiteral("&System Info..."),
                        QStringLiteral("Get System Information"));
    SetHelpContext(OKBtn, HelpContext);
    SetHelpContext(SysBtn, HelpContext);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtn_Click(); });
    connect(SysBtn, &QPushButton::clicked, this, [this] { SysBtn_Click(); });

    auto* text = new QVBoxLayout(Frame1);
    for (QLabel* label : Label1)
        text->addWidget(label);
    // Position 3 is in front of Label1[3], so the gap parts the heading lines from the long
    // paragraphs.
    text->insertSpacing(3, 8);
    auto* grid = new QGridLayout(this);
    grid->addWidget(picIcon, 0, 0, Qt::AlignTop);
    // The frame spans rows 0 to 2 and the buttons take rows 0 and 1; the stretch on row 2 takes
    // the spare height and keeps the buttons at the top.
    grid->addWidget(Frame1, 0, 1, 3, 1);
    grid->addWidget(OKBtn, 0, 2);
    grid->addWidget(SysBtn, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    resize(560, 260);
    SetActivation(Activation::OnEveryActivation);
}

// Covers a deletion without a close event, as in CloseAboutBox. The test matters when a box was
// closed and a new one opened before Qt deleted the old one: the record then belongs to the new
// box and must stay.
About1::~About1()
{
    if (OpenWindow() == this)
        Form_Unload();
}

void About1::Form_Unload()
{
    // Closed counts as unloaded at once, although Qt deletes the window a
    // moment later.
    OpenWindow() = nullptr;
}

// Clears the record before the deferred deletion, so that ShowAboutBox, called in between, builds
// a new box instead of showing one about to vanish.
void About1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void About1::Form_Activate()
{
    const SharedState& state = State();
    const ColorScheme& scheme = state.Colors;
    ApplyDialogColorScheme({this,
                            {},
                            {Label1[0], Label1[1], Label1[2], Label1[3], Label1[4]},
                            {},
                            {},
                            {OKBtn, SysBtn}},
                           scheme, state.Options);
    // Follows the general colouring, so that the frame ends up with the service colours its labels
    // stand on.
    SetWidgetColors(Frame1, ColorRoleKind::Surface, scheme.ServiceBackColor,
                    scheme.ServiceTextColor);
    // The link reads in the label's own text colour.
    ShowLink(ToQColor(scheme.SelectionTextColor));
}

// The colour is part of the HTML, so each colour change writes the whole link again. Escaping
// keeps an ampersand or a quote in the address from breaking the markup. Both values go in with a
// single arg call, which replaces in one pass; with two chained calls, a sequence such as %25 in
// the address could be taken for a place marker.
void About1::ShowLink(const QColor& color)
{
    const QString address = WebSiteAddress().toHtmlEscaped();
    Label1[2]->setText(
        QStringLiteral("<a href=\"%1\" style=\"color: %2\">%1</a>").arg(address, color.name()));
}

void About1::SysBtn_Click()
{
    StartSysInfo();
}

void About1::Label1_Click(int index)
{
    if (index != 2)
        return;
    SharedState& state = State();
    // The shared address and title are set before the browser is told to go there. The tab is
    // selected even when no navigation hook was given.
    state.CurrentURL = WebSiteAddress();
    state.CurrentURLTitle = WebSiteName();
    if (hooks_.NavigateInternet)
        hooks_.NavigateInternet(state.CurrentURL);
    MainWindow().SelectTab(InternetTab);
}

// A program that is not found and one that does not start give the same message; the hook is not
// called without a program.
void About1::StartSysInfo()
{
    const std::optional<ProgramCommand> program = FindSystemInfoProgram();
    if (!program || !hooks_.StartProgram(program->Program, program->Arguments))
        ShowMessage(QStringLiteral("System Information Is Unavailable At This Time"));
}

// A box that was closed but not yet deleted already counts as not open.
bool AboutWindowOpen()
{
    return !OpenWindow().isNull();
}

// The hooks and the parent are used only when a new box is made. The caller does not own the
// result, because the window deletes itself when closed.
About1* ShowAboutBox(AboutHooks hooks, QWidget* parent)
{
    QPointer<About1>& window = OpenWindow();
    if (!window)
        window = new About1(std::move(hooks), parent);
    // An open box keeps the hooks it was made with.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Deletes directly instead of closing, so no event loop has to run for the window to go. Deleting
// null does nothing, so the call is fine without an open box.
void CloseAboutBox()
{
    delete OpenWindow().data();
}
