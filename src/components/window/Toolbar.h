#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMainWindow;
class QMenu;
class QMenuBar;
class QShortcut;
class QToolBar;
class QToolButton;
class QWidget;

// The kinds of tool, numbered as the stored tool table numbers them.
enum class ToolKind {
    Button = 0,
    StateButton = 1, // on/off; in an exclusive group, on turns the others off
    DropDown = 2,    // a button with an arrow that raises toolDropDown
    StateDropDown = 3,
    Combo = 4, // an editable list with a prompt label
    Label = 6, // shows its caption; in a menu, a plain entry
    Menu = 7,  // holds entries; drops down from the menu bar or pops up
};

inline constexpr int kMenuBarBand = 1;

// The main window's one toolbar: every command is a tool keyed by an
// identifier (compared exactly), and a tool may stand in several places, on
// the bands (the menu bar is band 1) and in menu tools. A change of a tool's
// caption, picture, state, enabled or visible flag shows in all its places
// at once.
//
// Only a user's click raises toolClick. Code that sets a state never runs a
// command through this component; where a command must follow, that code
// calls the dispatcher itself.
//
// Operations on an identifier that is not in the collection do nothing and
// return false, an empty value or 0.
class ToolBarComponent : public QObject
{
    Q_OBJECT

public:
    explicit ToolBarComponent(QObject* parent = nullptr);
    ~ToolBarComponent() override;

    // The tools collection, in the order the tools were added.
    bool AddTool(const QString& id, ToolKind kind); // false when id exists
    bool RemoveTool(const QString& id);             // from every place too
    bool HasTool(const QString& id) const;
    int ToolCount() const;
    QString ToolIdAt(int position) const; // 1-based
    QStringList ToolIds() const;

    ToolKind Kind(const QString& id) const;
    QString Caption(const QString& id) const;
    bool SetCaption(const QString& id, const QString& caption);
    QString Category(const QString& id) const;
    bool SetCategory(const QString& id, const QString& category);
    QString Group(const QString& id) const; // exclusive group, "" for none
    bool SetGroup(const QString& id, const QString& group);
    QString ToolTip(const QString& id) const;
    bool SetToolTip(const QString& id, const QString& toolTip);
    QIcon Picture(const QString& id) const;
    bool SetPicture(const QString& id, const QIcon& picture);
    bool Enabled(const QString& id) const;
    bool SetEnabled(const QString& id, bool enabled);
    bool Visible(const QString& id) const;
    bool SetVisible(const QString& id, bool visible);
    int State(const QString& id) const; // 0 or 1
    // Sets a state tool on (1) or off (0); on turns off the others of its
    // exclusive group. Runs no command.
    bool SetState(const QString& id, int state);

    // A tool whose command is not built in this program stays disabled,
    // whatever code sets as its enabled flag.
    bool Available(const QString& id) const;
    bool SetAvailable(const QString& id, bool available);

    // The key that clicks the tool where it stands on a band, as the user's
    // click does: while the band shows and the tool is visible and enabled.
    // A drop-down tool's key opens its drop-down (toolDropDown).
    bool SetKey(const QString& id, const QKeySequence& key);
    QKeySequence Key(const QString& id) const;

    // Display settings: a blank tool shows as an empty gap (the spacers of
    // the bands); a plain caption is shown as written, "&" included, where
    // a caption otherwise marks its access key with "&".
    bool SetBlank(const QString& id, bool blank);
    bool SetPlainCaption(const QString& id, bool plain);

    // The combo tool: its prompt label, its edit text and its list.
    QString Prompt(const QString& id) const;
    bool SetPrompt(const QString& id, const QString& prompt);
    QString ComboText(const QString& id) const;
    bool SetComboText(const QString& id, const QString& text);
    bool AddComboItem(const QString& id, const QString& item);
    QStringList ComboItems(const QString& id) const;
    QComboBox* ComboBox(const QString& id) const;

    // Bands by 1-based index; the first band added is the menu bar.
    int AddBand(const QString& name);
    int BandCount() const;
    QString BandName(int index) const;
    QWidget* Band(int index) const;
    QToolBar* ToolBand(int index) const; // null for the menu bar
    QMenuBar* MenuBar() const;
    bool AppendToBand(int index, const QString& id);
    bool AppendSeparatorToBand(int index);
    QStringList BandEntries(int index) const; // "" stands for a separator
    bool BandVisible(int index) const;        // the band's own flag
    bool SetBandVisible(int index, bool visible);
    QString BandCaption(int index) const;
    bool SetBandCaption(int index, const QString& caption);
    // Places the bands in a main window: band 1 as its menu bar, the others
    // as its tool bars in order, those named in newRows starting a new row.
    // Bands show only once placed; until then they keep their flags.
    void AttachTo(QMainWindow* window, const QList<int>& newRows = {});

    // The whole toolbar area: hidden, every band is hidden and keeps its
    // own flag for when the area shows again.
    bool AreaVisible() const { return areaVisible_; }
    void SetAreaVisible(bool visible);
    bool ToolbarEnabled() const { return toolbarEnabled_; }
    void SetToolbarEnabled(bool enabled);

    // Menu tools and their entries.
    bool AppendToMenu(const QString& menuId, const QString& id);
    bool AppendSeparatorToMenu(const QString& menuId);
    QStringList MenuEntries(const QString& menuId) const; // "" for a separator
    QMenu* Menu(const QString& menuId) const;
    // Pops up a menu tool at the drop-down arrow clicked last (or at the
    // pointer); x and y are the stored table's pop-up offsets, which the
    // placement at the arrow makes needless.
    bool ShowToolMenu(const QString& menuId, int x = 100, int y = 200);

    // Every place the tool stands in, in the order they were made.
    QList<QAction*> Placements(const QString& id) const;
    // The button of the tool's place on a band (null where it has none).
    QToolButton* ButtonOnBand(int index, const QString& id) const;

    // Every widget the toolbar shows: the bands and the menus (for code
    // that paints the main window's controls).
    QList<QWidget*> Widgets() const;

    // Colours of the bands and menus. The menu style and the caption font
    // type are kept for the options; this look has one style of its own.
    void SetColors(const QColor& back, const QColor& text);
    int MenuStyle() const { return menuStyle_; }
    void SetMenuStyle(int style) { menuStyle_ = style; }
    int MenuFontType() const { return menuFontType_; }
    void SetMenuFontType(int type) { menuFontType_ = type; }

signals:
    // A user's click on a tool (a state tool has its new state already).
    void toolClick(const QString& id);
    // A user's click on the arrow of a drop-down tool.
    void toolDropDown(const QString& id);
    // The user chose an entry of a combo tool's list.
    void toolComboSelect(const QString& id);
    // A key in a tool's edit field: its code and modifiers, then its text.
    void toolKeyDown(const QString& id, int key, Qt::KeyboardModifiers modifiers);
    void toolKeyPress(const QString& id, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placement
    {
        QPointer<QAction> Action;
        QPointer<QWidget> Host;
        QPointer<QLabel> LabelWidget; // label tools on a band
    };
    struct Tool
    {
        QString Id;
        ToolKind Kind = ToolKind::Button;
        QString Caption;
        QString Category;
        QString Group;
        QString ToolTip;
        QString Prompt;
        QIcon Picture;
        int State = 0;
        bool Enabled = true;
        bool Visible = true;
        bool Available = true;
        bool Blank = false;
        bool PlainCaption = false;
        std::vector<Placement> Placements;
        QPointer<QMenu> MenuWidget;  // menu tools
        QPointer<QWidget> ComboHost; // combo tools: prompt and list
        QPointer<QLabel> PromptLabel;
        QPointer<QComboBox> Combo;
        QKeySequence Key;
        std::vector<QPointer<QShortcut>> Shortcuts; // one per band it stands on
    };
    struct Entry
    {
        QString Id; // "" for a separator
        QPointer<QAction> Action;
    };
    struct BandData
    {
        QString Name;
        QPointer<QWidget> Widget;
        QPointer<QToolBar> Bar;           // bands 2 on; the menu bar's tool strip
        QPointer<QMenuBar> MenuBarWidget; // band 1
        std::vector<Entry> Entries;
        bool Visible = true;
        QString Caption;
    };

    Tool* Find(const QString& id) const;
    BandData* FindBand(int index) const;
    std::vector<Entry>* MenuEntryList(const QString& menuId);
    QAction* MakePlacement(Tool& tool, QWidget* host, bool inMenu);
    void Refresh(Tool& tool);
    void RefreshBand(BandData& band);
    void OnUserTriggered(const QString& id);
    void ArmKey(Tool& tool, QToolBar* bar, QAction* action);
    void ArmDropDown(QToolBar* bar, QAction* action, const QString& id);
    QString ShownCaption(const Tool& tool) const;

    std::vector<std::unique_ptr<Tool>> tools_;
    QHash<QString, Tool*> index_;
    std::vector<std::unique_ptr<BandData>> bands_;
    std::vector<std::pair<QString, std::vector<Entry>>> menuEntries_;
    std::unique_ptr<QMenu> arrowMenu_; // gives drop-down buttons their arrow
    QPointer<QToolButton> lastArrowButton_;
    struct SeenKey
    {
        const QEvent* Event = nullptr; // compared only, never read
        int Key = 0;
        quint64 Timestamp = 0;
        bool operator==(const SeenKey&) const = default;
    };
    SeenKey lastKey_;
    class HeldEnter;
    HeldEnter* heldEnter_ = nullptr; // a child of this
    QPointer<QMainWindow> window_;
    bool areaVisible_ = true;
    bool toolbarEnabled_ = true;
    int menuStyle_ = 0;
    int menuFontType_ = 0;
    QColor backColor_;
    QColor textColor_;
};
