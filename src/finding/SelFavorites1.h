#pragma once

#include <QListWidget>
#include <QString>
#include <functional>

#include "components/window/DialogBase.h"

class QFrame;
class QLabel;
class QMimeData;
class QPushButton;
class Select1;

// A list of the chooser whose mouse and key events go to the chooser's
// drag handlers, after the list itself has handled them.
class ChooserList : public QListWidget
{
public:
    using QListWidget::QListWidget;

    std::function<void(Qt::MouseButton)> MouseDown;
    std::function<bool()> MouseMove; // true when a drag started
    std::function<void()> MouseUp;
    std::function<void(int key)> KeyPress;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// What the chooser needs of the main window and the other windows.
struct ChooserHooks
{
    std::function<void(const QString& path)> DisplayFile;
    // The history window while it is loaded, else null.
    std::function<Select1*()> HistoryWindow;
    // Moves the Find tab's file list to a folder.
    std::function<void(const QString& folder)> SetMainListFolder;
    // Moves the Slide Show tab's file list to a folder (empty until the
    // slide show is there).
    std::function<void(const QString& folder)> SetSlideListFolder;
    // The slide show's AddFile (empty until the slide show is there).
    std::function<void(const QString& path)> AddFile;
    // The description of an imaging error code.
    std::function<QString(int code)> ImagingErrorText;
    // Milliseconds of a monotonic clock (QElapsedTimer by default).
    std::function<qint64()> Clock;
    // Runs a drag of data from source until it ends (QDrag by default).
    std::function<void(QWidget* source, QMimeData* data)> StartDrag;
};

// The favourite-list chooser: the names of the lists, the entries of the
// one picked, a preview of a picked picture, and the hand-on of an entry
// or a whole list to the history window, the slide show or the Find tab's
// file list, by OK, by double-click or by dragging.
class SelFavorites1 : public DialogWindowBase
{
    Q_OBJECT

public:
    explicit SelFavorites1(ChooserHooks hooks, QWidget* parent = nullptr);
    ~SelFavorites1() override;

    // A press moved this long after it, or longer, starts a drag.
    static constexpr qint64 kDragDelayMs = 350;

    void Form_Activate() override;
    void List2_Click();
    void List2_DblClick();
    void List1_Click();
    void List1_DblClick();
    void Image1_DblClick();
    void OKBtn_Click() override;
    void ShowPreview(const QString& path);

    // Drag handlers; list is List1 or List2.
    void List_MouseDown(ChooserList* list, Qt::MouseButton button);
    bool List_MouseMove(ChooserList* list);
    void List_MouseUp(ChooserList* list);
    void List_KeyPress(ChooserList* list, int key);
    void CancelListDragsOnRightButton();

    void SelectListName(int row);
    void SelectEntry(int row);

    QString ChooserListPath;
    int LIST1_INDEX = 0;
    int LIST2_INDEX = 0;
    bool EventsLocked = true;
    bool List1DragArmed = false;
    bool List2DragArmed = false;
    qint64 List1DownTime = 0;
    qint64 List2DownTime = 0;

    QFrame* Frame1 = nullptr;
    ChooserList* List2 = nullptr;
    ChooserList* List1 = nullptr;
    QLabel* Image1 = nullptr;

protected:
    // Enter presses nothing.
    bool EnterPressed() override { return false; }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void LoadChooserListNames();
    void ReadChooserFavList(const QString& filePath);
    void CancelDrag(ChooserList* list);
    bool& Armed(ChooserList* list);
    qint64& DownTime(ChooserList* list);
    qint64 Now() const;
    QStringList Entries() const;
    // History mode: the history window in use.
    Select1* HistoryInUse() const;

    ChooserHooks hooks_;
    ChooserList* dragging_ = nullptr;
    bool unloaded_ = false;
};
