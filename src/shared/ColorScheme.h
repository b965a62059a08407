#pragma once

#include <array>
#include <cstdint>

// A colour as stored: 0x00BBGGRR for a fixed colour, or 0x80000000 + n for
// system colour n (negative as a signed number). See ColorValues.h for the
// conversion to QColor.
using ColorValue = int32_t;

constexpr ColorValue SystemColor(int n)
{
    return static_cast<ColorValue>(0x80000000u + static_cast<uint32_t>(n));
}

// The window colour scheme: fifteen pairs of background and text colours in
// the order of Colors.INI, and the fixed pair for read-only fields (not
// stored in the file).
struct ColorScheme
{
    ColorValue ServiceBackColor = 0x808080;
    ColorValue ServiceTextColor = 0;
    ColorValue MenuBackColor = SystemColor(4);
    ColorValue MenuTextColor = 0xC00000;
    ColorValue TabBackColor = SystemColor(4);
    ColorValue TabTextColor = 0x800000;
    // Tooltip background: system colour 23 (tooltip text) is black and left the
    // navy list text unreadable.
    ColorValue ListBackColor = SystemColor(24);
    ColorValue ListTextColor = 0x800000;
    ColorValue EntryBackColor = 0xE0E0E0;
    ColorValue EntryTextColor = 0x404040;
    ColorValue SelectionBackColor = 0x8000;
    ColorValue SelectionTextColor = 0xFFFFFF;
    ColorValue ThumbBackColor = 0xFF8080;
    ColorValue ThumbTextColor = 0x800000;
    ColorValue TipBackColor = 0xC0E0FF;
    ColorValue TipTextColor = 0x4080;
    ColorValue ThumbWindowBackColor = 0x8000;
    ColorValue ThumbWindowTextColor = 0x8080FF;
    ColorValue PictureBackColor = 0xFF8080;
    ColorValue PictureTextColor = 0;
    ColorValue VideoBackColor = 0xC0FFC0;
    ColorValue VideoTextColor = 0;
    ColorValue MusicBackColor = 0xC0C0FF;
    ColorValue MusicTextColor = 0;
    ColorValue DocumentBackColor = 0x404040;
    ColorValue DocumentTextColor = 0xFFFFFF;
    ColorValue InternetBackColor = 0xC000C0;
    ColorValue InternetTextColor = 0xFFFFC0;
    ColorValue ButtonBackColor = 0xC0C0C0;
    ColorValue ButtonTextColor = 0;

    ColorValue ReadOnlyBackColor = 0xC0C0C0;
    ColorValue ReadOnlyTextColor = 0;

    static constexpr int StoredCount = 30;

    // The stored fields by their place in Colors.INI, 1 to 30.
    ColorValue& Stored(int position);
    ColorValue Stored(int position) const;

    bool operator==(const ColorScheme&) const = default;
};

// Gives every field its default, the read-only pair included.
void SetDefaultColors(ColorScheme& scheme);
