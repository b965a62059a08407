#pragma once

#include <QKeySequence>
#include <QLatin1StringView>
#include <QString>
#include <vector>

#include "components/window/Toolbar.h"

// The main window's command table: every tool with its caption, kind,
// category, exclusive group, tooltip and picture, the seven bands and the
// menu tools with their entries, as data in one place.

inline constexpr int kDefinedToolCount = 114;
inline constexpr int kBandCount = 7;

// Bands by index.
enum BandIndex {
    MenuBarBand = 1, // MenuBar1
    FindBand,        // ToolBarOpn1
    PicturesBand,    // ToolBarPict
    PlayerBand,      // ToolBarPlay, Videos and Music
    DocumentsBand,   // ToolBarText
    InternetBand,    // ToolBarInternet
    AddressBand,     // ToolBarURLEnter
};

// Categories of the tools added at run time; the dispatcher tells them apart
// by these.
inline const QString kFilterListCategory = QStringLiteral("FilterList");
inline const QString kMenuViewListCategory = QStringLiteral("MenuViewList");

// The menu the filter tools go into, and the one the recent-file tools go
// into, after its own entry.
inline const QString kFilterMenuId = QStringLiteral("ID_mnuFileFilterDropDown");
inline const QString kViewMenuId = QStringLiteral("ID_mnuView");

struct ToolDefinition
{
    QLatin1StringView Id;
    QLatin1StringView Caption;
    ToolKind Kind;
    QLatin1StringView Category;
    QLatin1StringView Group;
    QLatin1StringView ToolTip;
    QLatin1StringView Picture; // name of the tool's picture resource, "" for none
    int State = 0;
};

// The entries of a band or a menu tool; "" stands for a separator.
struct PlacementDefinition
{
    QLatin1StringView Owner; // the band's name or the menu tool's identifier
    std::vector<QLatin1StringView> Entries;
};

// The defined tools, in the order of the tools collection.
const std::vector<ToolDefinition>& DefinedTools();
// The bands, by index from 1.
const std::vector<PlacementDefinition>& DefinedBands();
// The menu tools with their defined entries.
const std::vector<PlacementDefinition>& DefinedMenus();

// The picture of a tool from the program's own pictures ("find" gives the
// resource ":/tools/find.svg").
QIcon ToolPicture(QLatin1StringView name);

// The key a tooltip names after its last " - " ("Go to next Picture -
// Shift F8" gives Shift+F8; "Collapse ... - Shift+Del" Shift+Delete), or
// none where the tooltip names no key. The tooltips are the one place the
// tools' keys are written.
QKeySequence ToolTipKey(QStringView toolTip);

// Fills an empty toolbar with the table: the tools in collection order, the
// bands and the menu tools with their entries, every picture, and the keys
// the tooltips name.
void BuildCommandTable(ToolBarComponent& toolbar);
