/*
 * Gives access to the stored colours by number through a table of member pointers, so code can
 * walk them in a loop instead of naming each field. The table's order is the file's order: moving
 * an entry would assign saved colours to other fields.
 */
#include "shared/ColorScheme.h"

#include <cassert>
#include <cstddef>

namespace {
// The thirty stored fields in file order.
constexpr std::array<ColorValue ColorScheme::*, ColorScheme::StoredCount> kStoredFields = {
    &ColorScheme::ServiceBackColor,     &ColorScheme::ServiceTextColor,
    &ColorScheme::MenuBackColor,        &ColorScheme::MenuTextColor,
    &ColorScheme::TabBackColor,         &ColorScheme::TabTextColor,
    &ColorScheme::ListBackColor,        &ColorScheme::ListTextColor,
    &ColorScheme::EntryBackColor,       &ColorScheme::EntryTextColor,
    &ColorScheme::SelectionBackColor,   &ColorScheme::SelectionTextColor,
    &ColorScheme::ThumbBackColor,       &ColorScheme::ThumbTextColor,
    &ColorScheme::TipBackColor,         &ColorScheme::TipTextColor,
    &ColorScheme::ThumbWindowBackColor, &ColorScheme::ThumbWindowTextColor,
    &ColorScheme::PictureBackColor,     &ColorScheme::PictureTextColor,
    &ColorScheme::VideoBackColor,       &ColorScheme::VideoTextColor,
    &ColorScheme::MusicBackColor,       &ColorScheme::MusicTextColor,
    &ColorScheme::DocumentBackColor,    &ColorScheme::DocumentTextColor,
    &ColorScheme::InternetBackColor,    &ColorScheme::InternetTextColor,
    &ColorScheme::ButtonBackColor,      &ColorScheme::ButtonTextColor,
};
} // namespace

// Returns the field itself, so assigning to the result changes the scheme. Positions count from 1:
// position 7 is table index 6, ListBackColor. The assert vanishes in builds with NDEBUG, so
// callers must keep to the range.
ColorValue& ColorScheme::Stored(int position)
{
    assert(position >= 1 && position <= StoredCount);
    return this->*kStoredFields[static_cast<std::size_t>(position - 1)];
}

ColorValue ColorScheme::Stored(int position) const
{
    assert(position >= 1 && position <= StoredCount);
    return this->*kStoredFields[static_cast<std::size_t>(position - 1)];
}

void SetDefaultColors(ColorScheme& scheme)
{
    scheme = ColorScheme{};
}
