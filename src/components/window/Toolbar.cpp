/*
 * Keeps a set of tools, each known by its id, and shows them on bands and in menus. A tool's
 * record holds its state; a setter changes the record and Refresh copies it to the places where
 * the tool stands, so the widgets are never the source of truth. Tools and bands are made first,
 * then joined by AppendToBand and AppendToMenu, and AttachTo puts the bands into a window. Clicks
 * and shortcuts come back through OnUserTriggered, while arrow presses and keys typed in a combo
 * box come through eventFilter; both end in signals that carry the tool's id.
 */
#include "components/window/Toolbar.h"

#include "components/window/DialogColors.h"
#include "shared/PlainToolTips.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>
#include <optional>

namespace {

// Marks a watched widget with the id of its tool. AddTool and ArmDropDown set it, and eventFilter
// reads it back to learn which tool an event concerns.
const char* const kToolIdProperty = "lumivexToolId";
constexpr int kBandIconSize = 20;
constexpr int kBlankWidth = 10;
// The least a combo tool's prompt and box take, in pixels.
constexpr int kSqueezedPromptWidth = 40;
constexpr int kSqueezedComboWidth = 120;

// StateDropDown counts both here and in IsDropDownKind, so such a tool has an on/off state and an
// arrow as well.
bool IsStateKind(ToolKind kind)
{
    return kind == ToolKind::StateButton || kind == ToolKind::StateDropDown;
}

bool IsDropDownKind(ToolKind kind)
{
    return kind == ToolKind::DropDown || kind == ToolKind::StateDropDown;
}

// A caption without its access-key marks, "&&" kept as one "&".
QString WithoutAccessKeys(const QString& caption)
{
    // A single mark is skipped, also at the very end of the caption; of a pair the first is
    // stepped over and the second kept. So "&Find && Go" gives "Find & Go".
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                ++i;
            else
                continue;
        }
        shown.append(caption.at(i));
    }
    return shown;
}

} // namespace

// Tells a press of Enter that the window system repeats from a new one. It
// repeats the last key pressed for as long as that stays down, and need
// not say so (with detectable auto-repeat it sends presses alone); a dialog
// closed by the press of Enter may take its release with it. So a press of
// Enter while Enter is down, with no other key pressed since, or at the
// moment of its release, is a repeat.
class ToolBarComponent::HeldEnter final : public QObject
{
public:
    explicit HeldEnter(QObject* parent) : QObject(parent)
    {
        // Filters on the application run before those on single objects, so the press is already
        // judged when ToolBarComponent::eventFilter asks Repeats about it.
        if (qApp)
            qApp->installEventFilter(this);
    }

    // Whether `key` is the press last seen, and a repeat. The event, its key
    // and its time together tell it from a later event made at the same
    // address.
    bool Repeats(const QKeyEvent* key) const
    {
        // The stored address is only compared, never followed, since the event may be gone by now.
        return repeat_ && lastPress_ == SeenKey{key, key->key(), key->timestamp()};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Each key once, as the window system hands it to a window (which
        // passes the same event on to its focused control).
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !event->spontaneous() ||
            !watched->isWindowType())
            return false;
        // The filter only watches: it returns false for every event, so no key is held back from
        // the window.
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (type == QEvent::KeyPress) {
            // Without detectable auto-repeat each repeat is a release and a
            // press at the same moment, which Qt does not always flag.
            const bool again = releasedAt_ && *releasedAt_ == key->timestamp();
            // Say Enter goes down at 1000. A second press at 1030 with no release between finds
            // down_ set and is a repeat. A release and a press both at 1030 match through
            // releasedAt_ and are a repeat too. A release at 1200 and a press at 1500 make a new
            // Enter.
            repeat_ = enter && (down_ || again || key->isAutoRepeat());
            lastPress_ = {key, key->key(), key->timestamp()};
            // A press of another key clears down_, because the window system then repeats that key
            // instead. The next Enter is taken as new unless Qt flags it as a repeat.
            down_ = enter;
            releasedAt_.reset();
        } else if (enter) {
            // Only the release of Enter counts. Letting go of another key leaves down_ as it was,
            // since Enter may still be held.
            down_ = false;
            releasedAt_ = key->timestamp();
        }
        return false;
    }

private:
    SeenKey lastPress_;
    bool down_ = false;
    bool repeat_ = false;
    std::optional<quint64> releasedAt_; // when Enter was last let go
};

ToolBarComponent::ToolBarComponent(QObject* parent)
    : QObject(parent), arrowMenu_(std::make_unique<QMenu>()), heldEnter_(new HeldEnter(this))
{
    setObjectName(QStringLiteral("ToolBarComp1"));
}

ToolBarComponent::~ToolBarComponent()
{
    // The bands first, so that no widget still shows an action or menu that
    // goes next.
    for (auto& band : bands_)
        delete band->Widget.data();
    // Menus and combo hosts are made without a parent, so those that no band took along are freed
    // here. The shared arrowMenu_ is a member and goes after this body, when the buttons using it
    // are gone.
    for (auto& tool : tools_) {
        delete tool->MenuWidget.data();
        delete tool->ComboHost.data();
    }
}

// ---------------------------------------------------------------- tools

ToolBarComponent::Tool* ToolBarComponent::Find(const QString& id) const
{
    // Gives null for an unknown id. The getters then answer with an empty or default value and the
    // setters return false.
    return index_.value(id, nullptr);
}

bool ToolBarComponent::AddTool(const QString& id, ToolKind kind)
{
    // The empty id is refused because it has a meaning of its own: it stands for a separator in
    // the entry lists and for an unmarked widget in eventFilter.
    if (id.isEmpty() || index_.contains(id))
        return false;
    auto tool = std::make_unique<Tool>();
    tool->Id = id;
    tool->Kind = kind;
    if (kind == ToolKind::Menu) {
        tool->MenuWidget = new QMenu();
        tool->MenuWidget->setObjectName(id);
        tool->MenuWidget->setToolTipsVisible(true);
        // A menu made after SetColors still gets the current colours, which are kept for this.
        PaintAllRoles(tool->MenuWidget, backColor_, textColor_);
        // Each menu has its own entry list from the start, even while empty. AppendToMenu refuses
        // a menu id without one.
        menuEntries_.emplace_back(id, std::vector<Entry>{});
    } else if (kind == ToolKind::Combo) {
        auto* host = new QWidget();
        auto* layout = new QHBoxLayout(host);
        layout->setContentsMargins(4, 0, 4, 0);
        auto* prompt = new QLabel(host);
        prompt->setTextFormat(Qt::PlainText);
        auto* combo = new QComboBox(host);
        combo->setObjectName(id);
        combo->setEditable(true);
        // Qt takes the edit field losing the focus with the text of an entry
        // as a choice of that entry; here only the list chooses, and Enter
        // goes to the key handlers, so a click elsewhere opens nothing.
        QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
        // Text typed and confirmed with Enter is not added to the list by Qt; entries come through
        // AddComboItem.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(48);
        // The preferred width follows the 48 characters above and not the entries, so adding a
        // long entry does not widen the band.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->lineEdit()->setProperty(kToolIdProperty, id);
        combo->lineEdit()->installEventFilter(this);
        // The list keeps the keyboard focus itself at times and hands keys
        // to its edit field directly, past that field's filters.
        combo->setProperty(kToolIdProperty, id);
        combo->installEventFilter(this);
        // Both give way when the window is narrow, so the band holds no
        // window wider than the user made it.
        prompt->setMinimumWidth(kSqueezedPromptWidth);
        combo->setMinimumWidth(kSqueezedComboWidth);
        layout->addWidget(prompt);
        layout->addWidget(combo, 1);
        // Qt sends activated when the user picks an entry, even the one already current, and not
        // when code changes the text. SetComboText therefore raises no toolComboSelect.
        connect(combo, &QComboBox::activated, this, [this, id] { emit toolComboSelect(id); });
        tool->ComboHost = host;
        tool->PromptLabel = prompt;
        tool->Combo = combo;
    }
    // The index holds a bare pointer while tools_ owns the tool. Each tool is allocated on its
    // own, so the pointer stays good when tools_ grows.
    index_.insert(id, tool.get());
    tools_.push_back(std::move(tool));
    return true;
}

bool ToolBarComponent::RemoveTool(const QString& id)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    // Drops the tool from every band and menu list, so that BandEntries and MenuEntries no longer
    // name it. A tool may stand in several of them.
    const auto dropEntries = [&id](std::vector<Entry>& entries) {
        std::erase_if(entries, [&id](const Entry& entry) { return entry.Id == id; });
    };
    for (auto& band : bands_)
        dropEntries(band->Entries);
    for (auto& [menuId, entries] : menuEntries_)
        dropEntries(entries);
    // When the tool is itself a menu, its own list goes too. The tools named in that list remain
    // tools.
    std::erase_if(menuEntries_, [&id](const auto& menu) { return menu.first == id; });

    // The tool may be going from inside its own click: take it out of every
    // place now and free what it owned once the event has been handled.
    for (const Placement& place : tool->Placements) {
        if (place.Host && place.Action)
            place.Host->removeAction(place.Action);
        // Actions made by MakePlacement have this object as parent and are freed here. A menu's
        // action belongs to its QMenu and goes with that.
        if (place.Action && place.Action->parent() == this)
            place.Action->deleteLater();
    }
    if (tool->MenuWidget)
        tool->MenuWidget->deleteLater();
    for (const QPointer<QShortcut>& shortcut : tool->Shortcuts) {
        if (shortcut)
            shortcut->deleteLater();
    }
    // A host that still stands inside another widget is left to it, as a Qt parent deletes its
    // children.
    if (tool->ComboHost && !tool->ComboHost->parent())
        tool->ComboHost->deleteLater();

    // The index entry and the owned tool must go together, or Find would return a pointer to freed
    // memory. Past the next line `tool` must not be used.
    index_.remove(id);
    std::erase_if(tools_, [tool](const auto& owned) { return owned.get() == tool; });
    return true;
}

bool ToolBarComponent::HasTool(const QString& id) const
{
    return index_.contains(id);
}

int ToolBarComponent::ToolCount() const
{
    return static_cast<int>(tools_.size());
}

QString ToolBarComponent::ToolIdAt(int position) const
{
    // Positions count from 1 in the order the tools were added, so position 1 reads tools_[0].
    // Zero and positions past the end give an empty string.
    if (position < 1 || position > ToolCount())
        return QString();
    return tools_[static_cast<size_t>(position - 1)]->Id;
}

QStringList ToolBarComponent::ToolIds() const
{
    QStringList ids;
    ids.reserve(ToolCount());
    for (const auto& tool : tools_)
        ids << tool->Id;
    return ids;
}

ToolKind ToolBarComponent::Kind(const QString& id) const
{
    const Tool* tool = Find(id);
    // An unknown id also answers Button; HasTool tells the two cases apart.
    return tool ? tool->Kind : ToolKind::Button;
}

QString ToolBarComponent::Caption(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool ? tool->Caption : QString();
}

bool ToolBarComponent::SetCaption(const QString& id, const QString& caption)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    tool->Caption = caption;
    Refresh(*tool);
    return true;
}

QString ToolBarComponent::Category(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool ? tool->Category : QString();
}

bool ToolBarComponent::SetCategory(const QString& id, const QString& category)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    tool->Category = category;
    return true;
}

QString ToolBarComponent::Group(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool ? tool->Group : QString();
}

bool ToolBarComponent::SetGroup(const QString& id, const QString& group)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    // Only stored here. Membership takes effect at the next SetState that turns on a tool of the
    // group; tools already on stay on until then.
    tool->Group = group;
    return true;
}

QString ToolBarComponent::ToolTip(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool ? tool->ToolTip : QString();
}

bool ToolBarComponent::SetToolTip(const QString& id, const QString& toolTip)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    tool->ToolTip = toolTip;
    Refresh(*tool);
    return true;
}

QIcon ToolBarComponent::Picture(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool ? tool->Picture : QIcon();
}

bool ToolBarComponent::SetPicture(const QString& id, const QIcon& picture)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    tool->Picture = picture;
    Refresh(*tool);
    return true;
}

bool ToolBarComponent::Enabled(const QString& id) const
{
    const Tool* tool = Find(id);
    // Answers whether the tool can be used, not what SetEnabled was last given: a tool enabled but
    // not available answers false.
    return tool && tool->Enabled && tool->Available;
}

bool ToolBarComponent::SetEnabled(const QString& id, bool enabled)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    // Kept apart from Available, so that a tool made unavailable and then available again returns
    // to the setting it had.
    tool->Enabled = enabled;
    Refresh(*tool);
    return true;
}

bool ToolBarComponent::Visible(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool && tool->Visible;
}

bool ToolBarComponent::SetVisible(const QString& id, bool visible)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    tool->Visible = visible;
    Refresh(*tool);
    return true;
}

int ToolBarComponent::State(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool ? tool->State : 0;
}

bool ToolBarComponent::SetState(const QString& id, int state)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    // Any value other than 0 becomes 1, so -1 also turns the tool on. Refresh relies on this when
    // it compares the state with 1.
    tool->State = state ? 1 : 0;
    // At most one tool is left on when one of a group is turned on; the others are set to 0 and
    // redrawn. Turning a tool off touches no other, so a group may have none on. No toolClick is
    // sent from here.
    if (tool->State == 1 && !tool->Group.isEmpty()) {
        for (auto& other : tools_) {
            if (other.get() != tool && other->Group == tool->Group && other->State != 0) {
                other->State = 0;
                Refresh(*other);
            }
        }
    }
    Refresh(*tool);
    return true;
}

bool ToolBarComponent::Available(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool && tool->Available;
}

bool ToolBarComponent::SetAvailable(const QString& id, bool available)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    tool->Available = available;
    Refresh(*tool);
    return true;
}

bool ToolBarComponent::SetBlank(const QString& id, bool blank)
{
    Tool* tool = Find(id);
    if (!tool || !tool->Placements.empty())
        return false; // a place is made for the display it has
    tool->Blank = blank;
    return true;
}

bool ToolBarComponent::SetPlainCaption(const QString& id, bool plain)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    tool->PlainCaption = plain;
    Refresh(*tool);
    return true;
}

// ---------------------------------------------------------------- combo

QString ToolBarComponent::Prompt(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool ? tool->Prompt : QString();
}

bool ToolBarComponent::SetPrompt(const QString& id, const QString& prompt)
{
    Tool* tool = Find(id);
    // Only combo tools have a prompt label, so every other kind is refused.
    if (!tool || !tool->PromptLabel)
        return false;
    tool->Prompt = prompt;
    tool->PromptLabel->setText(prompt);
    return true;
}

QString ToolBarComponent::ComboText(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool && tool->Combo ? tool->Combo->currentText() : QString();
}

bool ToolBarComponent::SetComboText(const QString& id, const QString& text)
{
    Tool* tool = Find(id);
    if (!tool || !tool->Combo)
        return false;
    tool->Combo->setEditText(text);
    return true;
}

bool ToolBarComponent::AddComboItem(const QString& id, const QString& item)
{
    Tool* tool = Find(id);
    if (!tool || !tool->Combo)
        return false;
    // Adding an entry must not replace what the user is typing.
    const QString typed = tool->Combo->currentText();
    tool->Combo->addItem(item);
    // Qt makes the first entry added to an empty list the current one and shows its text in the
    // field, so the text is put back after the entry is in.
    tool->Combo->setEditText(typed);
    return true;
}

QStringList ToolBarComponent::ComboItems(const QString& id) const
{
    QStringList items;
    const Tool* tool = Find(id);
    if (tool && tool->Combo) {
        for (int i = 0; i < tool->Combo->count(); ++i)
            items << tool->Combo->itemText(i);
    }
    return items;
}

QComboBox* ToolBarComponent::ComboBox(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool ? tool->Combo.data() : nullptr;
}

// ---------------------------------------------------------------- bands

ToolBarComponent::BandData* ToolBarComponent::FindBand(int index) const
{
    // Bands count from 1 like the tools: index 1 is bands_[0], and 0 or anything above BandCount
    // gives null.
    if (index < 1 || index > BandCount())
        return nullptr;
    return bands_[static_cast<size_t>(index - 1)].get();
}

int ToolBarComponent::AddBand(const QString& name)
{
    auto band = std::make_unique<BandData>();
    band->Name = name;
    const auto makeBar = [](const QString& barName) {
        auto* bar = new QToolBar(barName);
        bar->setObjectName(barName);
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(kBandIconSize, kBandIconSize));
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return bar;
    };
    // The first band added becomes the menu bar, whatever its name. Its Widget is a plain row
    // holding two parts, whereas for a later band Widget and Bar are the same toolbar.
    if (bands_.empty()) {
        // The menu bar: the menus, then the labels and spacers that follow
        // them in a strip of their own.
        auto* row = new QWidget();
        row->setObjectName(name);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* menus = new QMenuBar(row);
        menus->setObjectName(name + QStringLiteral("Menus"));
        QToolBar* strip = makeBar(name + QStringLiteral("Tools"));
        strip->setParent(row);
        strip->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(menus);
        layout->addWidget(strip, 1);
        band->Widget = row;
        band->MenuBarWidget = menus;
        band->Bar = strip;
    } else {
        QToolBar* bar = makeBar(name);
        band->Widget = bar;
        band->Bar = bar;
    }
    // Colours and the enabled state may have been set before this band existed; both are kept in
    // members so that a late band matches the others.
    PaintAllRoles(band->Widget, backColor_, textColor_);
    band->Widget->setEnabled(toolbarEnabled_);
    bands_.push_back(std::move(band));
    return BandCount();
}

int ToolBarComponent::BandCount() const
{
    return static_cast<int>(bands_.size());
}

QString ToolBarComponent::BandName(int index) const
{
    const BandData* band = FindBand(index);
    return band ? band->Name : QString();
}

QWidget* ToolBarComponent::Band(int index) const
{
    const BandData* band = FindBand(index);
    return band ? band->Widget.data() : nullptr;
}

QToolBar* ToolBarComponent::ToolBand(int index) const
{
    const BandData* band = FindBand(index);
    // The first band gives null here, because its Bar is only a part of the row and not a toolbar
    // to place in a window by itself.
    return band && !band->MenuBarWidget ? band->Bar.data() : nullptr;
}

QMenuBar* ToolBarComponent::MenuBar() const
{
    const BandData* band = FindBand(kMenuBarBand);
    return band ? band->MenuBarWidget.data() : nullptr;
}

bool ToolBarComponent::AppendToBand(int index, const QString& id)
{
    BandData* band = FindBand(index);
    Tool* tool = Find(id);
    if (!band || !tool)
        return false;
    if (tool->Kind == ToolKind::Combo && !tool->Placements.empty())
        return false; // its edit field stands in one place only
    // Only a menu on the first band goes to the menu bar. Other tools there go to the strip beside
    // it, and on later bands menus stand on the toolbar too.
    QWidget* host = band->Bar;
    if (band->MenuBarWidget && tool->Kind == ToolKind::Menu)
        host = band->MenuBarWidget;
    QAction* action = MakePlacement(*tool, host, false);
    // The action must be on the band before it is armed: the toolbar makes the button at this
    // point, and ArmDropDown looks that button up.
    host->addAction(action);
    if (IsDropDownKind(tool->Kind))
        ArmDropDown(band->Bar, action, id);
    if (!tool->Key.isEmpty() && host == band->Bar)
        ArmKey(*tool, band->Bar, action);
    band->Entries.push_back({id, action});
    // A new place starts with a bare action; this gives it the caption, picture and state, and
    // sets whether its shortcut is enabled.
    Refresh(*tool);
    return true;
}

bool ToolBarComponent::AppendSeparatorToBand(int index)
{
    BandData* band = FindBand(index);
    if (!band)
        return false;
    // An empty id marks the separator, and BandEntries reports it as an empty string at its
    // position.
    band->Entries.push_back({QString(), band->Bar->addSeparator()});
    return true;
}

QStringList ToolBarComponent::BandEntries(int index) const
{
    QStringList ids;
    if (const BandData* band = FindBand(index)) {
        for (const Entry& entry : band->Entries)
            ids << entry.Id;
    }
    return ids;
}

bool ToolBarComponent::BandVisible(int index) const
{
    const BandData* band = FindBand(index);
    return band && band->Visible;
}

bool ToolBarComponent::SetBandVisible(int index, bool visible)
{
    BandData* band = FindBand(index);
    if (!band)
        return false;
    band->Visible = visible;
    RefreshBand(*band);
    return true;
}

QString ToolBarComponent::BandCaption(int index) const
{
    const BandData* band = FindBand(index);
    return band ? band->Caption : QString();
}

bool ToolBarComponent::SetBandCaption(int index, const QString& caption)
{
    BandData* band = FindBand(index);
    if (!band)
        return false;
    band->Caption = caption;
    band->Widget->setWindowTitle(caption);
    return true;
}

// Places the bands in order, the first as the menu widget and the rest as toolbars at the top.
// newRows holds the band indexes that start a new row: with four bands and {3}, band 2 stands on
// the first row and bands 3 and 4 on the second.
void ToolBarComponent::AttachTo(QMainWindow* window, const QList<int>& newRows)
{
    if (!window)
        return;
    window_ = window;
    for (int index = 1; index <= BandCount(); ++index) {
        BandData& band = *FindBand(index);
        if (index == kMenuBarBand) {
            window->setMenuWidget(band.Widget);
            continue;
        }
        if (newRows.contains(index))
            window->addToolBarBreak();
        window->addToolBar(Qt::TopToolBarArea, band.Bar);
    }
    // Done after window_ is set, since RefreshBand shows nothing before that.
    for (auto& band : bands_)
        RefreshBand(*band);
}

void ToolBarComponent::RefreshBand(BandData& band)
{
    if (!band.Widget)
        return;
    // The band's own flag and the one for the whole area are kept apart. Hiding the area and
    // showing it again therefore brings back only the bands that were visible by themselves.
    const bool shown = band.Visible && areaVisible_;
    // A band not yet placed in a window would show as a window of its own.
    if (window_ || !shown)
        band.Widget->setVisible(shown);
}

void ToolBarComponent::SetAreaVisible(bool visible)
{
    areaVisible_ = visible;
    for (auto& band : bands_)
        RefreshBand(*band);
}

void ToolBarComponent::SetToolbarEnabled(bool enabled)
{
    // Acts on the band widgets and leaves each tool's Enabled as it is, so enabling the bands
    // again restores the earlier picture without a Refresh.
    toolbarEnabled_ = enabled;
    for (auto& band : bands_) {
        if (band->Widget)
            band->Widget->setEnabled(enabled);
    }
}

// ---------------------------------------------------------------- menus

std::vector<ToolBarComponent::Entry>* ToolBarComponent::MenuEntryList(const QString& menuId)
{
    // The result points into menuEntries_, which AddTool and RemoveTool change, so use it at once
    // and do not keep it.
    for (auto& [id, entries] : menuEntries_) {
        if (id == menuId)
            return &entries;
    }
    return nullptr;
}

bool ToolBarComponent::AppendToMenu(const QString& menuId, const QString& id)
{
    Tool* menu = Find(menuId);
    Tool* tool = Find(id);
    std::vector<Entry>* entries = MenuEntryList(menuId);
    // A menu cannot be put into itself, and a combo tool has only one edit field, which belongs on
    // a band.
    if (!menu || !menu->MenuWidget || !tool || !entries || tool == menu ||
        tool->Kind == ToolKind::Combo)
        return false;
    QAction* action = MakePlacement(*tool, menu->MenuWidget, true);
    menu->MenuWidget->addAction(action);
    entries->push_back({id, action});
    Refresh(*tool);
    return true;
}

bool ToolBarComponent::AppendSeparatorToMenu(const QString& menuId)
{
    Tool* menu = Find(menuId);
    std::vector<Entry>* entries = MenuEntryList(menuId);
    if (!menu || !menu->MenuWidget || !entries)
        return false;
    entries->push_back({QString(), menu->MenuWidget->addSeparator()});
    return true;
}

QStringList ToolBarComponent::MenuEntries(const QString& menuId) const
{
    QStringList ids;
    for (const auto& [id, entries] : menuEntries_) {
        if (id != menuId)
            continue;
        for (const Entry& entry : entries)
            ids << entry.Id;
    }
    return ids;
}

QMenu* ToolBarComponent::Menu(const QString& menuId) const
{
    const Tool* tool = Find(menuId);
    return tool ? tool->MenuWidget.data() : nullptr;
}

bool ToolBarComponent::ShowToolMenu(const QString& menuId, int x, int y)
{
    Q_UNUSED(x)
    Q_UNUSED(y)
    QMenu* menu = Menu(menuId);
    if (!menu)
        return false;
    // The coordinates passed in are not used. The menu opens under the button that last raised
    // toolDropDown, at its lower left corner: a button at (100, 50) that is 28 high gives (100,
    // 78). If that button is gone or hidden, as when its key was pressed on a narrow band, the
    // pointer's position serves.
    QPoint at = QCursor::pos();
    if (lastArrowButton_ && lastArrowButton_->isVisible())
        at = lastArrowButton_->mapToGlobal(QPoint(0, lastArrowButton_->height()));
    // popup returns at once, while the menu is still open; the choice arrives later through
    // toolClick.
    menu->popup(at);
    return true;
}

// ---------------------------------------------------------------- places

QList<QAction*> ToolBarComponent::Placements(const QString& id) const
{
    QList<QAction*> actions;
    if (const Tool* tool = Find(id)) {
        for (const Placement& place : tool->Placements) {
            if (place.Action)
                actions << place.Action;
        }
    }
    return actions;
}

QToolButton* ToolBarComponent::ButtonOnBand(int index, const QString& id) const
{
    const BandData* band = FindBand(index);
    if (!band || !band->Bar)
        return nullptr;
    // The first entry with this id decides, should the tool stand on the band more than once.
    for (const Entry& entry : band->Entries) {
        if (entry.Id == id && entry.Action)
            return qobject_cast<QToolButton*>(band->Bar->widgetForAction(entry.Action));
    }
    return nullptr;
}

// Makes the action for one place and records it with its host, but does not add it to the host;
// the caller does that. The kind decides first, so Blank matters only for tools that are neither
// menus nor combos.
QAction* ToolBarComponent::MakePlacement(Tool& tool, QWidget* host, bool inMenu)
{
    QAction* action = nullptr;
    QLabel* label = nullptr;
    if (tool.Kind == ToolKind::Menu) {
        // A QMenu has a single action of its own, so all places of a menu tool share it. Other
        // kinds get a new action for each place.
        action = tool.MenuWidget->menuAction();
    } else if (tool.Kind == ToolKind::Combo) {
        auto* widgetAction = new QWidgetAction(this);
        widgetAction->setDefaultWidget(tool.ComboHost);
        action = widgetAction;
    } else if (!inMenu && (tool.Blank || tool.Kind == ToolKind::Label)) {
        // Only on a band. In a menu a label or blank takes the last branch and becomes an ordinary
        // entry.
        auto* widgetAction = new QWidgetAction(this);
        QWidget* shown = nullptr;
        if (tool.Blank) {
            shown = new QWidget();
            shown->setFixedWidth(kBlankWidth);
        } else {
            label = new QLabel();
            // Captions are set by code, a file's name among them.
            label->setTextFormat(Qt::PlainText);
            label->setContentsMargins(6, 0, 6, 0);
            label->setObjectName(tool.Id);
            shown = label;
        }
        // The widget action owns the widget set here, so freeing the action frees the label or
        // blank.
        widgetAction->setDefaultWidget(shown);
        action = widgetAction;
    } else {
        action = new QAction(this);
        const QString id = tool.Id;
        // The handler keeps the id and not the Tool, which may have been removed before the action
        // is next triggered. OnUserTriggered looks it up again.
        connect(action, &QAction::triggered, this, [this, id] { OnUserTriggered(id); });
    }
    // A menu's shared action already has its name from the second place on.
    if (action->objectName().isEmpty())
        action->setObjectName(tool.Id);
    tool.Placements.push_back({action, host, label});
    return action;
}

QString ToolBarComponent::ShownCaption(const Tool& tool) const
{
    if (!tool.PlainCaption)
        return tool.Caption;
    // Widgets read a single "&" as an access-key mark, so a plain caption has each one doubled:
    // "R&D" becomes "R&&D" and shows as "R&D".
    QString escaped = tool.Caption;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The one step that carries a tool's record to the screen. It may run at any time and with no
// places yet, since it sets everything afresh and does not depend on what was shown before.
void ToolBarComponent::Refresh(Tool& tool)
{
    const bool enabled = tool.Enabled && tool.Available;
    const QString text = ShownCaption(tool);
    const QString plainText = tool.PlainCaption ? tool.Caption : WithoutAccessKeys(tool.Caption);
    if (tool.MenuWidget)
        tool.MenuWidget->setTitle(text);
    if (tool.Combo) {
        tool.Combo->lineEdit()->setPlaceholderText(plainText);
        tool.ComboHost->setToolTip(PlainToolTip(tool.ToolTip));
        tool.ComboHost->setEnabled(enabled);
    }
    for (const Placement& place : tool.Placements) {
        QAction* action = place.Action;
        if (!action)
            continue;
        // A menu's action takes its text from the title set above, so it is left alone here.
        if (tool.Kind != ToolKind::Menu) {
            action->setText(text);
            action->setIconText(tool.PlainCaption ? QString(plainText).replace(QLatin1Char('&'),
                                                                               QStringLiteral("&&"))
                                                  : plainText);
            action->setIcon(tool.Picture);
            action->setCheckable(IsStateKind(tool.Kind));
            // Qt flips a checkable action by itself on a click. Setting it from the record puts it
            // right: a click on the tool already on in a group leaves it on. setChecked does not
            // send triggered, so this starts no new click.
            action->setChecked(IsStateKind(tool.Kind) && tool.State == 1);
        }
        action->setToolTip(PlainToolTip(tool.ToolTip));
        action->setEnabled(enabled);
        action->setVisible(tool.Visible);
        if (place.LabelWidget) {
            place.LabelWidget->setText(plainText);
            place.LabelWidget->setToolTip(PlainToolTip(tool.ToolTip));
        }
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
            if (QWidget* shown = widgetAction->defaultWidget())
                shown->setEnabled(enabled);
        }
    }
    // Shortcuts belong to the band and not to the action, so they do not follow it by themselves.
    // A hidden, disabled or unavailable tool must not answer to its key.
    for (const QPointer<QShortcut>& shortcut : tool.Shortcuts) {
        if (shortcut)
            shortcut->setEnabled(enabled && tool.Visible);
    }
}

void ToolBarComponent::OnUserTriggered(const QString& id)
{
    Tool* tool = Find(id);
    if (!tool)
        return;
    if (IsStateKind(tool->Kind)) {
        // In a group a click turns the tool on; alone it toggles.
        const int newState = !tool->Group.isEmpty() ? 1 : (tool->State ? 0 : 1);
        // The state changes before the signal goes out, so a toolClick handler that asks State
        // gets the new value. A tool alone goes from 0 to 1 and back; in a group the result is 1
        // each time.
        SetState(id, newState);
    }
    // The Tool is not touched after this, because a handler may call RemoveTool on it.
    emit toolClick(id);
}

bool ToolBarComponent::SetKey(const QString& id, const QKeySequence& key)
{
    Tool* tool = Find(id);
    if (!tool)
        return false;
    for (const QPointer<QShortcut>& shortcut : tool->Shortcuts)
        delete shortcut.data();
    tool->Shortcuts.clear();
    tool->Key = key;
    if (!key.isEmpty()) {
        // Only places on toolbars get a shortcut; those in menus have none. Without a place yet
        // the key is just kept, and AppendToBand arms it later.
        for (const Placement& place : tool->Placements) {
            if (auto* bar = qobject_cast<QToolBar*>(place.Host.data()); bar && place.Action)
                ArmKey(*tool, bar, place.Action);
        }
    }
    Refresh(*tool);
    return true;
}

QKeySequence ToolBarComponent::Key(const QString& id) const
{
    const Tool* tool = Find(id);
    return tool ? tool->Key : QKeySequence();
}

void ToolBarComponent::ArmKey(Tool& tool, QToolBar* bar, QAction* action)
{
    // Held by the band, not the button: a button the band has no room for
    // is hidden, and its key must still work.
    auto* shortcut = new QShortcut(tool.Key, bar);
    // The key works wherever the focus is in the band's window, not only on the band.
    shortcut->setContext(Qt::WindowShortcut);
    const QString id = tool.Id;
    const QPointer<QAction> placed(action);
    // The shortcut is a child of bar, so bar is alive whenever this runs. The action has no such
    // tie and is watched by a QPointer instead.
    connect(shortcut, &QShortcut::activated, this, [this, id, bar, placed] {
        const Tool* keyed = Find(id);
        if (!keyed || !placed)
            return;
        if (IsDropDownKind(keyed->Kind)) {
            // For a drop-down tool the key stands for the arrow, not the button. The button is
            // noted before the signal so that ShowToolMenu, called from a handler, can open under
            // it.
            lastArrowButton_ = qobject_cast<QToolButton*>(bar->widgetForAction(placed));
            emit toolDropDown(id);
            return;
        }
        OnUserTriggered(id);
    });
    tool.Shortcuts.push_back(shortcut);
}

void ToolBarComponent::ArmDropDown(QToolBar* bar, QAction* action, const QString& id)
{
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    if (!button)
        return;
    // The empty menu only makes the button draw its arrow; a press on the
    // arrow is taken by the event filter and raised as toolDropDown.
    button->setMenu(arrowMenu_.get());
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setProperty(kToolIdProperty, id);
    button->installEventFilter(this);
}

bool ToolBarComponent::eventFilter(QObject* watched, QEvent* event)
{
    // One filter serves the arrow buttons, the combo boxes and their edit fields. The mark gives
    // the tool, and the widget's type decides which part below applies.
    const QString id = watched->property(kToolIdProperty).toString();
    if (id.isEmpty())
        return QObject::eventFilter(watched, event);

    if (auto* button = qobject_cast<QToolButton*>(watched)) {
        // Qt reports the second of two quick presses as a double click, so both types are taken;
        // otherwise that press would reach the button and its empty menu.
        if (event->type() != QEvent::MouseButtonPress &&
            event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !button->isEnabled())
            return false;
        // The style alone knows where it draws the arrow. The option must name the arrow's
        // features, as the style sets room aside for it only then.
        QStyleOptionToolButton option;
        option.initFrom(button);
        option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &option,
                                                            QStyle::SC_ToolButtonMenu, button);
        // A press beside the arrow goes on to the button, which triggers its action and ends in
        // toolClick.
        if (!arrow.contains(mouse->position().toPoint()))
            return false;
        lastArrowButton_ = button;
        emit toolDropDown(id);
        return true;
    }

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A key the edit field leaves goes on to its list, as the same
        // event: it is reported once.
        const SeenKey seen{event, key->key(), key->timestamp()};
        // The edit field sees a key first and notes it in lastKey_. If the combo box then gets the
        // same event, it was reported already; if not, the key came straight to the box and is
        // reported now.
        if (qobject_cast<QComboBox*>(watched)) {
            const bool passedOn = seen == lastKey_;
            // Forgotten after one comparison, so that a later event is not mistaken for this one.
            lastKey_ = {};
            if (passedOn)
                return false;
        } else {
            lastKey_ = seen;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // A held Enter is one Enter, and one left down by a dialog it
        // closed is none: each repeat would act on the box again.
        if (enter && (key->isAutoRepeat() || heldEnter_->Repeats(key)))
            return true;
        // Sent for every key that gets this far, while toolKeyPress follows only for keys that
        // produce text: an arrow key gives the first signal alone, the letter "a" gives both.
        emit toolKeyDown(id, key->key(), key->modifiers());
        if (!key->text().isEmpty())
            emit toolKeyPress(id, key->text());
        // Enter belongs to the handlers above; the list must not take it as
        // a choice of its own.
        return enter;
    }
    return false;
}

// ---------------------------------------------------------------- look

QList<QWidget*> ToolBarComponent::Widgets() const
{
    // Lists the bands and the menus. Combo hosts are not listed on their own, as they stand inside
    // a band once placed.
    QList<QWidget*> widgets;
    for (const auto& band : bands_) {
        if (band->Widget)
            widgets << band->Widget;
    }
    for (const auto& tool : tools_) {
        if (tool->MenuWidget)
            widgets << tool->MenuWidget;
    }
    return widgets;
}

void ToolBarComponent::SetColors(const QColor& back, const QColor& text)
{
    // Kept for the bands and menus made later, which AddBand and AddTool paint with these values.
    backColor_ = back;
    textColor_ = text;
    for (auto& band : bands_)
        PaintAllRoles(band->Widget, back, text);
    for (auto& tool : tools_) {
        PaintAllRoles(tool->MenuWidget, back, text);
        PaintAllRoles(tool->ComboHost, back, text);
    }
}
