#pragma once

#include <QString>
#include <QStringList>

// Where the controls of the Videos and Music pages stand, in twips from the
// top left of their page (or of their panel, for what a panel holds). The
// procedures move them; the pages place their widgets from these values.

struct ControlPlace
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = true;

    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
};

// A button's picture (a file under the program folder's Bmps) and tooltip.
struct ButtonLook
{
    QString Picture;
    QString ToolTip;
};

struct CheckBoxPlace : ControlPlace
{
    bool Ticked = false;
};

// The pair of lists of one kind: the play-list names and the entries of the
// open list. -1 is "nothing selected".
struct PlayListPair
{
    QStringList Names;
    int NamesIndex = -1;
    QStringList Entries;
    int EntriesIndex = -1;
    QString CurrentPath; // the open list's path without ".PLST"
    int LastListClicked = 0;
    QString NamesToolTip;
    QString EntriesToolTip;

    QString SelectedEntry() const { return Entries.value(EntriesIndex); }
};

struct VideoPage
{
    ControlPlace MediaPlayer1{315, 270, 3585, 3675};
    ControlPlace Frame3{5310, 100, 3750, 5000}; // the play-list panel
    ControlPlace MinVideoBtn{3100, 4400, 405, 405};
    ButtonLook MinVideoBtnLook{QStringLiteral("\\Bmps\\Exit.bmp"),
                               QStringLiteral("Minimize Video Play List on Screen")};
    ControlPlace NamesList{230, 150, 3290, 1300};    // List4(0)
    ControlPlace EntriesList{230, 1550, 3290, 2700}; // List4(1)
    CheckBoxPlace CHKVIDEOLOOP{{315, 4650, 2200, 300}};
    CheckBoxPlace CHKVIDEOPLAYLIST{{2600, 4650, 2300, 300}};
    PlayListPair Lists;
};

struct MusicPage
{
    ControlPlace Frame3{405, 675, 6270, 4425}; // the play-list panel
    ControlPlace MinMusicBtn{5595, 3800, 405, 405};
    ButtonLook MinMusicBtnLook{QStringLiteral("\\Bmps\\Exit.bmp"),
                               QStringLiteral("Minimize Music Play List on Screen")};
    ControlPlace NamesList{200, 150, 5870, 1300};    // List5(0)
    ControlPlace EntriesList{200, 1550, 5870, 2100}; // List5(1)
    CheckBoxPlace CHKMUSICLOOP{{405, 5150, 2200, 300}};
    CheckBoxPlace CHKMUSICPLAYLIST{{2700, 5150, 2300, 300}};
    ControlPlace MusicLabel1{405, 250, 6350, 300, false};
    QString MusicLabelText;
    // The player's strip: only its control bar shows.
    ControlPlace Frame4{6810, 4100, 2445, 735, false};
    int MediaPlayer2Top = -3200;
    bool MediaPlayer2Visible = false;
    // The player-controls panel and its buttons, from the top.
    ControlPlace Frame2{8190, 315, 840, 3660};
    bool Frame2Bevelled = true;
    ControlPlace PlayBtn{225, 250, 405, 405};
    ControlPlace MinPlayBtn{225, 3060, 405, 405};
    ButtonLook MinPlayBtnLook{QStringLiteral("\\Bmps\\Exit.bmp"),
                              QStringLiteral("Minimize Player Controls on Screen")};
    ButtonLook ListToggleBtnLook{QStringLiteral("\\Bmps\\Bulbon.bmp"), QString()};
    PlayListPair Lists;
};

// The points of the player-controls panel from which it is dragged: both
// twips from its top left strictly between 0 and 100.
inline bool InPlayerCornerSquare(int x, int y)
{
    return x > 0 && x < 100 && y > 0 && y < 100;
}
