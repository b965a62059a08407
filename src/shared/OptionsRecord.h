#pragma once

#include <QString>
#include <cstdint>

// The user's options other than the window colours, in the order they are
// stored in Options.INI. Plain values; nothing here is derived from another
// field. Reading and writing the file lives with the main window.
struct OptionsRecord
{
    // Line 1: fifteen numbers.
    int32_t MainWindowLeft = 0;      // twips
    int32_t MainWindowTop = 100;     // twips
    int32_t MainWindowHeight = 8000; // twips
    int32_t MainWindowWidth = 10500; // twips
    int32_t MenuFontType = 0;        // 0 to 4
    int32_t MenuStyle = 2;           // 0 to 2
    int16_t LabelTextStyle = 0;      // 0 to 4
    int32_t ThumbHeightPixels = 115;
    int32_t ThumbWidthPixels = 115;
    int32_t ThumbResolutionIndex = 2; // 0 to 10: 32, 24, 16, 8 ... 1 bits per pixel
    int16_t SplitterPercent = 40;     // width of the folder-tree pane
    int32_t FileListViewStyle = 0;    // 0 large icons, 1 small icons, 2 list, 3 details
    int32_t InitialSearchCount = 5000;
    int32_t NextSearchCount = 500;
    int32_t JpegQuality = 9; // 1 to 99, lower is better (see the imaging engine)

    // Line 2 and line 3: one text each.
    QString NetworkComputer;
    QString LastFolder;

    // Line 4: twelve on/off options.
    bool BoldWindowFonts = false;
    bool SaveLastFolder = true;
    bool ShowTipsAtStartup = true;
    bool AskComputerName = true;
    bool FileListOption = false;
    bool DocumentsAsText = false;
    bool AutoShowPictures = true;
    bool AutoPlayVideo = true;
    bool AutoPlayMusic = true;
    bool VideoLoopOption = false;
    bool MusicLoopOption = false;
    bool ShowVideoListAtStartup = true;

    bool operator==(const OptionsRecord&) const = default;
};
