/*
 * Provides the common frame of the picture editing windows: the panes, the command buttons, the
 * sliders with their Accept buttons, and the handling of loading, closing and activation. The
 * pictures themselves live in session_; the handlers change them there and ShowPanes then copies
 * the Current picture and the snapshot into their panes. LoadWindow and Form_Unload form a pair
 * that reports the tool's state through a hook and keeps the window's open flag in the shared
 * state. An edit is bracketed by BeginEdit and EndEdit, which take the undo point and hold back
 * repainting in between.
 */
#include "pictures/EditWindowFrame.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "components/pictures/PictureView.h"
#include "components/window/DialogColors.h"
#include "components/window/HelpWindow.h"

namespace {

// Character codes of plus and minus. They are compared with the typed text, not with key codes, so
// the keypad's keys work as well.
constexpr int kPlusKey = 43;
constexpr int kMinusKey = 45;

QPushButton* Button(const QString& caption, const QString& tip, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setToolTip(tip);
    return button;
}

// The Accept buttons' picture: a green tick.
QIcon AcceptIcon()
{
    QPixmap tick(16, 16);
    tick.fill(Qt::transparent);
    QPainter painter(&tick);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(tick);
}

} // namespace

// The session is built from the member hooks_, because the parameter has already been moved from.
// Members are initialised in the order of their declaration, so hooks_ has to be declared ahead of
// session_.
EditWindowFrame::EditWindowFrame(Identity identity, EditWindowHooks hooks,
                                 EditOperations& operations, QWidget* parent)
    : QWidget(parent, Qt::Window), identity_(std::move(identity)), hooks_(std::move(hooks)),
      operations_(operations), session_(hooks_.Session)
{
    setWindowTitle(identity_.Caption);
    // Closing also destroys the window, so it has to be created with new, and a plain pointer to
    // it is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    Image1 = new PictureView(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = new PictureView(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image3 = new PictureView(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    for (PictureView* pane : {Image1, Image2})
        pane->setFixedSize(320, 240);
    Image3->setFixedSize(96, 72);
    Label1[0] = new QLabel(QStringLiteral("Original"), this);
    Label1[1] = new QLabel(QStringLiteral("Current"), this);
    Label1[2] = new QLabel(this);
    Label1[2]->setWordWrap(true);
    Label1[2]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Left to detect the format itself, a label could take a path with angle brackets for rich
    // text and display it wrongly.
    Label1[2]->setTextFormat(Qt::PlainText); // the picture's path

    UndoBtn =
        Button(QStringLiteral("Undo"), QStringLiteral("Undo the Current Image Last Edit"), this);
    RestoreBtn = Button(QStringLiteral("Restore"),
                        QStringLiteral("Restore the Current Image to the Original"), this);
    ApplyBtn = Button(
        QStringLiteral("Apply"),
        QStringLiteral("Apply the Current Image to the Original without Saving to Disk"), this);
    SaveBtn = Button(QStringLiteral("Save"),
                     QStringLiteral("Save the Current Image Replacing the Original on Disk"), this);
    CancelBtn = Button(QStringLiteral("Cancel"),
                       QStringLiteral("Cancel All Edits and Return to Original"), this);
    HelpBtn = Button(QStringLiteral("Help"), QStringLiteral("Help with Image Editor"), this);
    // Parent of the sliders and Accept buttons, so UpdateEnabled can switch them all with one
    // call.
    ToolArea = new QWidget(this);
    ToolArea->setObjectName(QStringLiteral("ToolArea"));

    // The panes on the left, the window's tools to their right, the
    // command buttons along the bottom.
    auto* panes = new QGridLayout;
    panes->addWidget(Label1[0], 0, 0);
    panes->addWidget(Image1, 1, 0);
    panes->addWidget(RestoreBtn, 2, 0, Qt::AlignLeft);
    panes->addWidget(Label1[1], 3, 0);
    panes->addWidget(Image2, 4, 0);
    panes->addWidget(Image3, 4, 1, Qt::AlignBottom);
    panes->addWidget(UndoBtn, 5, 0, Qt::AlignLeft);
    // The empty row below the panes takes the spare height, which keeps the panes together at the
    // top.
    panes->setRowStretch(6, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Label1[2]);
    right->addWidget(ToolArea, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(panes);
    top->addLayout(right, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* bottom = new QHBoxLayout;
    for (QPushButton* button : {ApplyBtn, SaveBtn, CancelBtn, HelpBtn})
        bottom->addWidget(button);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addLayout(bottom);

    connect(UndoBtn, &QPushButton::clicked, this, [this] { UndoBtn_Click(); });
    connect(RestoreBtn, &QPushButton::clicked, this, [this] { RestoreBtn_Click(); });
    connect(ApplyBtn, &QPushButton::clicked, this, [this] { ApplyBtn_Click(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtn_Click(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtn_Click(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtn_Click(); });
    connect(Image1, &PictureView::DoubleClicked, this, [this] { Image1_DblClick(); });
    connect(Image2, &PictureView::DoubleClicked, this, [this] { Image2_DblClick(); });
}

// OpenFlag is a pointer to a member of the shared state, so each window clears the flag it was
// given. After a normal close Form_Unload has already cleared it; doing so again here could wipe
// the flag of a window opened in the meantime, because deletion on close happens later.
EditWindowFrame::~EditWindowFrame()
{
    // Destroyed with the main window without being closed: the toolbar may
    // be gone already, so only the flag is cleared.
    if (!unloaded_)
        State().*identity_.OpenFlag = false;
}

// --- Load and unload ----------------------------------------------------------

void EditWindowFrame::LoadWindow(const std::function<void()>& between)
{
    const QString path = State().EditorPictureFile;
    // Both flags have to agree with the Stretch mode that LoadEditImages gives the panes,
    // otherwise the first double click would seem to do nothing.
    OriginalStretched = true;
    CurrentStretched = true;
    Label1[2]->setText(QStringLiteral("  Image: ") + path);
    LoadEditImages(path);
    // Runs with the pictures loaded but before the modified flag is cleared below, so an edit made
    // in this callback does not count as a change by the user.
    if (between)
        between();
    {
        // The inner block limits the guard to the hook call; it is gone before the flags below are
        // set.
        const ToolStateGuard guard;
        if (hooks_.SetToolState)
            hooks_.SetToolState(identity_.ToolId, 1);
    }
    session_.SetImageModified(false);
    State().*identity_.OpenFlag = true;
}

// The code Load returns is not needed: Load shows its own messages, and after a failure the empty
// pictures make UpdateEnabled switch the tools off.
void EditWindowFrame::LoadEditImages(const QString& path)
{
    setCursor(Qt::WaitCursor);
    session_.Load(path);
    for (PictureView* pane : {Image1, Image2, Image3})
        pane->SetPaintSizeMode(PaintSize::Stretch);
    Image1->SetPicture(session_.Original());
    ShowPanes();
    UpdateEnabled();
    unsetCursor();
}

// Undo, Restore, Cancel and Help are left alone, so a window without a picture can still be closed
// and its help opened.
void EditWindowFrame::UpdateEnabled()
{
    const bool loaded = session_.HasPicture();
    ToolArea->setEnabled(loaded);
    ApplyBtn->setEnabled(loaded);
    SaveBtn->setEnabled(loaded);
}

void EditWindowFrame::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void EditWindowFrame::Form_Unload()
{
    // A second close event can arrive before the deferred deletion, and the tool state must be
    // reported only once.
    if (unloaded_)
        return;
    unloaded_ = true;
    {
        const ToolStateGuard guard;
        if (hooks_.SetToolState)
            hooks_.SetToolState(identity_.ToolId, 0);
    }
    State().*identity_.OpenFlag = false;
}

// --- Panes and one-step edits -------------------------------------------------

void EditWindowFrame::ShowPanes()
{
    // Image1 is not refreshed here, since the Original changes only in Load and LoadEditImages
    // sets that pane itself.
    Image2->SetPicture(session_.Current());
    Image3->SetPicture(session_.Snapshot());
}

// Takes the undo point before the edit and stops the Current pane from repainting. Every call
// needs a matching EndEdit, or the pane stays frozen and the wait cursor remains.
void EditWindowFrame::BeginEdit()
{
    setCursor(Qt::WaitCursor);
    session_.TakeSnapshot();
    Image2->setUpdatesEnabled(false);
}

void EditWindowFrame::EndEdit()
{
    unsetCursor();
    Image2->setUpdatesEnabled(true);
    ShowPanes();
}

// Takes no snapshot of its own: a caller that wants the step to be undoable calls BeginEdit first.
// The panes are refreshed after a failure too.
int EditWindowFrame::EditCurrent(const std::function<int(PictureValue&)>& op)
{
    const int error = session_.Edit(op);
    ShowPanes();
    return error;
}

// --- Buttons ------------------------------------------------------------------

void EditWindowFrame::UndoBtn_Click()
{
    session_.Undo();
    ShowPanes();
}

void EditWindowFrame::RestoreBtn_Click()
{
    // The sliders' handlers may run effects before the Original comes back.
    setCursor(Qt::WaitCursor);
    // Has to come before Restore, which then discards whatever the handlers did to the pictures.
    // The empty edit that follows makes the restored picture the undo point, refreshes the panes
    // and removes the wait cursor.
    ResetSliders();
    session_.Restore();
    BeginEdit();
    EndEdit();
    session_.SetImageModified(false);
}

// An index outside the list skips the action, but the picture is marked as modified in either
// case.
void EditWindowFrame::AcceptBtn_Click(int Index)
{
    if (Index >= 0 && Index < AcceptBtn.size())
        AcceptAction(Index);
    session_.SetImageModified(true);
}

void EditWindowFrame::ApplyBtn_Click()
{
    // Tested here as well as in UpdateEnabled, because the handler can be called without the
    // button.
    if (session_.HasPicture())
        session_.Apply();
}

void EditWindowFrame::SaveBtn_Click()
{
    if (session_.HasPicture())
        session_.Save();
}

void EditWindowFrame::CancelBtn_Click()
{
    // Goes through closeEvent and so through Form_Unload. Edits that were neither applied nor
    // saved exist only in the session and vanish with it.
    close();
}

void EditWindowFrame::HelpBtn_Click()
{
    ShowContextHelp(identity_.HelpContext);
}

void EditWindowFrame::Image1_DblClick()
{
    OriginalStretched = !OriginalStretched;
    Image1->SetPaintSizeMode(OriginalStretched ? PaintSize::Stretch : PaintSize::Normal);
}

void EditWindowFrame::Image2_DblClick()
{
    CurrentStretched = !CurrentStretched;
    Image2->SetPaintSizeMode(CurrentStretched ? PaintSize::Stretch : PaintSize::Normal);
}

// --- Sliders ------------------------------------------------------------------

QScrollBar* EditWindowFrame::AddSlider(QGridLayout* grid, int row, const QString& caption,
                                       const SliderScale& scale, int acceptIndex,
                                       const std::function<void()>& change, bool labelled)
{
    auto* slider = new QScrollBar(Qt::Horizontal, ToolArea);
    // The range comes before the start value, since setValue limits a value to the range in force.
    // Both come before the connection below, so setting up a slider does not run its change
    // handler.
    slider->setRange(scale.Minimum, scale.Maximum);
    slider->setSingleStep(scale.SmallChange);
    slider->setPageStep(scale.LargeChange);
    slider->setValue(scale.Start);
    // A change comes when the thumb is let go, by a key or a page step.
    slider->setTracking(false);
    // Scroll bars take no focus by default; these take their plus and
    // minus keys.
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->setMinimumWidth(160);
    // Lets eventFilter see the bar's key presses before the bar does.
    slider->installEventFilter(this);
    // SetSliderValue, Slider and eventFilter find the bar through this list; a slider missing from
    // it would ignore plus and minus.
    sliders_.append({slider, caption, change});
    connect(slider, &QScrollBar::valueChanged, this, [change] { change(); });

    if (!caption.isEmpty())
        grid->addWidget(new QLabel(caption, ToolArea), row, 0);
    grid->addWidget(slider, row, 1);
    if (labelled) {
        // Label3 grows by labelled rows only, so a label's index there can differ from the row and
        // from acceptIndex.
        auto* label = new QLabel(QString::number(scale.Start), ToolArea);
        label->setMinimumWidth(40);
        Label3.append(label);
        grid->addWidget(label, row, 2);
    }
    auto* accept = new QPushButton(ToolArea);
    accept->setIcon(AcceptIcon());
    accept->setFixedWidth(32);
    accept->setToolTip(QStringLiteral("Accept Image Editing Feature"));
    accept->setObjectName(QStringLiteral("AcceptBtn_%1").arg(acceptIndex));
    // Indexes may arrive out of order or with gaps. With one button present and acceptIndex 3,
    // three null entries are added and the last is replaced, leaving 1 and 2 null; code that walks
    // the list has to skip those.
    while (AcceptBtn.size() <= acceptIndex)
        AcceptBtn.append(nullptr);
    AcceptBtn[acceptIndex] = accept;
    connect(accept, &QPushButton::clicked, this,
            [this, acceptIndex] { AcceptBtn_Click(acceptIndex); });
    grid->addWidget(accept, row, 3);
    return slider;
}

// Sets the value and runs the change handler directly, before returning. The signal is blocked
// because the connected lambda would otherwise run the same handler a second time.
void EditWindowFrame::SetSliderValue(QScrollBar* slider, int value)
{
    const int before = slider->value();
    {
        const QSignalBlocker blocker(slider);
        slider->setValue(value);
    }
    // Compares what the bar really holds, since it limits the value to its range: asking for 150
    // on a bar already at its maximum of 100 changes nothing and runs no handler.
    if (slider->value() == before)
        return;
    for (const SliderEntry& entry : sliders_)
        if (entry.Bar == slider)
            entry.Change();
}

// Returns the first slider with this caption, or null when there is none. Sliders without a
// caption cannot be found this way, as an empty caption is refused.
QScrollBar* EditWindowFrame::Slider(QStringView caption) const
{
    for (const SliderEntry& entry : sliders_)
        if (!caption.isEmpty() && entry.Caption == caption)
            return entry.Bar;
    return nullptr;
}

void EditWindowFrame::Slider_KeyPress(QScrollBar* slider, int KeyAscii)
{
    int step = 0;
    if (KeyAscii == kPlusKey)
        step = slider->singleStep();
    else if (KeyAscii == kMinusKey)
        step = -slider->singleStep();
    else
        return;
    // A step past either end is not made (the bar would stop at the end).
    const int value = slider->value() + step;
    // With a step of 5 and a maximum of 100, a plus at 98 would give 103 and is dropped, so the
    // bar stays at 98.
    if (value < slider->minimum() || value > slider->maximum())
        return;
    SetSliderValue(slider, value);
}

bool EditWindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        for (const SliderEntry& entry : sliders_) {
            if (entry.Bar == watched) {
                const QString text = static_cast<QKeyEvent*>(event)->text();
                // Arrow and page keys carry no text and pass by here. The event is not consumed,
                // so the bar still handles them itself.
                if (text.size() == 1)
                    Slider_KeyPress(entry.Bar, text.at(0).unicode());
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Activation and colours ---------------------------------------------------

void EditWindowFrame::changeEvent(QEvent* event)
{
    // Qt sends this event when the window loses activation as well, and the colours are wanted
    // only when it gains it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QWidget::changeEvent(event);
}

void EditWindowFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without a window manager a window may never be activated.
    if (!activated_)
        Form_Activate();
}

// Runs at each activation, so colours changed in the shared state since the last one are picked
// up. ApplyOwnColors follows the general scheme so that the window's own colours win over it.
void EditWindowFrame::Form_Activate()
{
    activated_ = true;
    DialogColorTargets targets;
    targets.Window = this;
    targets.SelectionControls = {Label1[0], Label1[1], Label1[2]};
    for (QLabel* label : Label3)
        targets.SelectionControls << label;
    targets.SelectionControls << ColorLabels();
    targets.Lists = ColorLists();
    for (QPushButton* button : {UndoBtn, RestoreBtn, ApplyBtn, SaveBtn, CancelBtn, HelpBtn})
        targets.Buttons << button;
    // Skips the null entries AddSlider leaves for indexes without a button.
    for (QPushButton* button : AcceptBtn)
        if (button)
            targets.Buttons << button;
    ApplyDialogColorScheme(targets, State().Colors, State().Options);
    ApplyOwnColors();
    FirstActivation();
}
