#pragma once

#include <QList>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>

#include "pictures/EditOperations.h"
#include "pictures/EditSession.h"
#include "shared/HelpPage.h"
#include "shared/SharedState.h"

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollBar;
class PictureView;

// A slider's scale: its ends, the step of an arrow (and of the plus and
// minus keys), the step of a page, and where it starts (and goes back to).
struct SliderScale
{
    int Minimum = 0;
    int Maximum = 0;
    int SmallChange = 1;
    int LargeChange = 1;
    int Start = 0;
};

// The rows of a window's slider table in the order Restore sets them back,
// from each row's ResetOrder; a -1 is left where no row, or more than one,
// takes a place (see ResetOrderIsComplete).
template <typename Row, std::size_t N>
constexpr std::array<int, N> ResetSequence(const Row (&rows)[N])
{
    std::array<int, N> sequence{};
    sequence.fill(-1);
    std::array<int, N> takers{};
    for (std::size_t i = 0; i < N; ++i) {
        const int place = rows[i].ResetOrder;
        if (place >= 0 && place < static_cast<int>(N) && ++takers[place] == 1)
            sequence[place] = static_cast<int>(i);
    }
    for (std::size_t place = 0; place < N; ++place)
        if (takers[place] != 1)
            sequence[place] = -1;
    return sequence;
}

// Whether the rows' ResetOrder values are 0 to N - 1, each once.
template <typename Row, std::size_t N> constexpr bool ResetOrderIsComplete(const Row (&rows)[N])
{
    for (const int row : ResetSequence(rows))
        if (row < 0)
            return false;
    return true;
}

// What an editing window needs of the main window.
struct EditWindowHooks
{
    EditSessionHooks Session;
    // Sets a toolbar tool's state; called with ToolStateUpdating held.
    std::function<void(const QString& toolId, int state)> SetToolState;
};

// The frame both picture editing windows are built on: the Original,
// Current and undo panes over an EditSession, Undo, Restore, Apply, Save,
// Cancel and Help, stretched or normal panes, the sliders with their plus
// and minus keys, value labels and Accept buttons, the colour scheme, and
// the toolbar tool and open flag that mark the window as open. A window
// adds its tools to ToolArea and says what its Accept buttons do.
//
// Sliders are scroll bars that report a change when it is made (a release,
// a key, a page step). Code that sets a slider runs its handler itself.
// While the panes are empty (the file could not be read) the tools, Apply
// and Save are disabled; a failing operation leaves the window as it was.
class EditWindowFrame : public QWidget
{
    Q_OBJECT

public:
    struct Identity
    {
        QString Caption;
        QString ToolId;
        int HelpContext = HelpMainWindow;
        bool SharedState::*OpenFlag = nullptr;
    };

    EditWindowFrame(Identity identity, EditWindowHooks hooks, EditOperations& operations,
                    QWidget* parent = nullptr);
    ~EditWindowFrame() override;

    EditSession& Session() { return session_; }
    const EditSession& Session() const { return session_; }
    bool ImageModified() const { return session_.ImageModified(); }

    void UndoBtn_Click();
    void RestoreBtn_Click();
    void AcceptBtn_Click(int Index);
    void ApplyBtn_Click();
    void SaveBtn_Click();
    void CancelBtn_Click();
    void HelpBtn_Click();
    void Image1_DblClick();
    void Image2_DblClick();
    void Form_Activate();
    // The plus (43) and minus (45) keys of a slider.
    void Slider_KeyPress(QScrollBar* slider, int KeyAscii);
    // The slider added with this caption; nullptr when there is none.
    QScrollBar* Slider(QStringView caption) const;

    bool OriginalStretched = true;
    bool CurrentStretched = true;

    PictureView* Image1;
    PictureView* Image2;
    PictureView* Image3;
    QLabel* Label1[3];
    QList<QLabel*> Label3;
    QList<QPushButton*> AcceptBtn;
    QPushButton* UndoBtn;
    QPushButton* RestoreBtn;
    QPushButton* ApplyBtn;
    QPushButton* SaveBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    QWidget* ToolArea;

protected:
    // Form_Load's common steps, in order: the caption, the panes, the tool
    // pressed, not modified, the open flag. `between` runs after the panes
    // are loaded, before the tool is pressed.
    void LoadWindow(const std::function<void()>& between = {});
    // The pane loader.
    void LoadEditImages(const QString& path);
    // Begin and end of a one-step edit: hourglass and undo snapshot; the
    // Current pane shows the result at the end.
    void BeginEdit();
    void EndEdit();
    // The panes show the session's pictures.
    void ShowPanes();

    // Runs op on the Current picture as a change; the panes show the result.
    int EditCurrent(const std::function<int(PictureValue&)>& op);

    // A slider row on grid: caption, scroll bar, value label (appended to
    // Label3 unless labelled is false) and Accept button (acceptIndex).
    QScrollBar* AddSlider(QGridLayout* grid, int row, const QString& caption,
                          const SliderScale& scale, int acceptIndex,
                          const std::function<void()>& change, bool labelled = true);
    // Sets a slider from code; when the value changes its change handler runs.
    void SetSliderValue(QScrollBar* slider, int value);

    virtual void ResetSliders() = 0;
    virtual void AcceptAction(int index) = 0;
    virtual void FirstActivation() = 0;
    // The window's own controls for the colour scheme, after the common rule.
    virtual void ApplyOwnColors() {}
    virtual QList<QWidget*> ColorLists() const { return {}; }
    virtual QList<QWidget*> ColorLabels() const { return {}; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    EditOperations& Operations() { return operations_; }

private:
    void Form_Unload();
    void UpdateEnabled();

    Identity identity_;
    EditWindowHooks hooks_;
    EditOperations& operations_;
    EditSession session_;
    struct SliderEntry
    {
        QScrollBar* Bar;
        QString Caption;
        std::function<void()> Change;
    };
    QList<SliderEntry> sliders_;
    bool activated_ = false;
    bool unloaded_ = false;
};
