/*
 * Checks rules that need no window: the texts for imaging error codes, the mapping from file
 * extensions to save formats, and the arithmetic for zooming and sizing. Each function is called
 * directly with values and its result compared, mostly from tables of cases in which the edges
 * matter more than the number of rows. An unknown error code gives an empty text and an unknown
 * extension gives 0, and callers must be ready for both.
 */
#include <gtest/gtest.h>

#include "components/pictures/ImagingEngine.h"
#include "pictures/ImagingErrorTexts.h"
#include "pictures/PictureLayoutRules.h"
#include "pictures/SaveFormats.h"

TEST(ImagingErrorTextsTest, CodesGiveTheirTextsAndGapsGiveNothing)
{
    // Some neighbouring codes share a text: 20030, 20045 and 20062 give the same one and 20063 the
    // next. The rows with an empty text lie in gaps, just outside the codes at either end, or far
    // away from them.
    struct
    {
        int code;
        const char* text;
    } const cases[] = {
        {20000, "General failure"},
        {20001, "Not enough memory available"},
        {20003, "Not enough memory available"},
        {20009, "Invalid file format"},
        {20013, "Invalid parmameter passed"},
        {20029, "Escape key pressed"},
        {20030, "Internal Error - Call LEAD"},
        {20045, "Internal Error - Call LEAD"},
        {20062, "Internal Error - Call LEAD"},
        {20063, "Fixed palette data not found"},
        {20064, "Fixed palette data not found"},
        {20065, "Stamp not found"},
        {20074, "Premature end-of-line code"},
        {20077, "Premature end-of-line code"},
        {20090, "Twain operation was cancelled"},
        {20020, ""},
        {20066, ""},
        {20069, ""},
        {19999, ""},
        {20091, ""},
        {0, ""},
        {-20000, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetLeadErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
    EXPECT_EQ(ImagingErrorMessage(20010),
              QStringLiteral("Error '20010, File not found' was generated."));
    // A code without a text still gives a full message, with nothing after the comma.
    EXPECT_EQ(ImagingErrorMessage(20020), QStringLiteral("Error '20020, ' was generated."));
}

TEST(SaveFormatsTest, TableMapsUpperCaseExtensionsOnly)
{
    // The lookup is exact and respects case: "JPG" gives 10, but "jpg" and "JPEG" give 0, the
    // answer for no format. Callers have to pass the extension in upper case.
    struct
    {
        const char* ext;
        int code;
    } const cases[] = {{"PCX", 1},   {"DCX", 1},  {"TIF", 3},   {"MPT", 3},
                       {"TGA", 4},   {"CMP", 5},  {"BMP", 6},   {"JPG", 10},
                       {"JPE", 10},  {"PNG", 75}, {"ICO", 91},  {"CUR", 92},
                       {"SGI", 142}, {"DIC", 90}, {"FLC", 134}, {"PBM", SaveFormat::Pbm},
                       {"JPEG", 0},  {"GIF", 0},  {"jpg", 0},   {"", 0},
                       {"TXT", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSaveFormat(QString::fromLatin1(c.ext)), c.code) << c.ext;
}

TEST(PictureLayoutRulesTest, KeypadZoomSteps)
{
    // A key press changes the zoom by 5. From 5, minus would reach 0 and is held at 1; from 32765,
    // plus would reach 32770 and is held at 32767. Without the keypad modifier the zoom stays as
    // it was.
    struct
    {
        int zoom;
        int key;
        Qt::KeyboardModifiers modifiers;
        int result;
    } const cases[] = {
        {100, Qt::Key_Plus, Qt::KeypadModifier, 105},
        {300, Qt::Key_Plus, Qt::KeypadModifier, 305},
        {5, Qt::Key_Minus, Qt::KeypadModifier, 1},
        {1, Qt::Key_Minus, Qt::KeypadModifier, 1},
        {900, Qt::Key_Plus, Qt::KeypadModifier, 905}, // no upper limit short of 16 bits
        {32765, Qt::Key_Plus, Qt::KeypadModifier, 32767},
        {100, Qt::Key_Plus, Qt::NoModifier, 100}, // main keyboard
        {100, Qt::Key_Minus, Qt::NoModifier, 100},
        {100, Qt::Key_5, Qt::KeypadModifier, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeypadZoom(c.zoom, c.key, c.modifiers), c.result) << c.zoom << " " << c.key;
}

TEST(PictureLayoutRulesTest, SnapGivesTheViewThePicturesSize)
{
    // Window 800 by 600 whose view is 700 by 450 inside: a 300 by 200
    // picture needs 400 by 350; a huge one stops at the screen.
    EXPECT_EQ(SnapWindowSize({800, 600}, {700, 450}, {300, 200}, {1920, 1080}), QSize(400, 350));
    // The borders take 800 - 700 = 100 across and 600 - 450 = 150 down. The huge picture would
    // need 5100 by 4150, so both sides are cut to the screen.
    EXPECT_EQ(SnapWindowSize({800, 600}, {700, 450}, {5000, 4000}, {1920, 1080}),
              QSize(1920, 1080));
    EXPECT_EQ(ZoomedSize({200, 100}, 150), QSize(300, 150));
    // 1 percent of 3 pixels is far less than one, but a side never drops below 1.
    EXPECT_EQ(ZoomedSize({3, 3}, 1), QSize(1, 1));
}
