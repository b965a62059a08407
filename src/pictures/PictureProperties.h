#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>

// What the properties window shows of a file: nine rows for a picture,
// only the size on disk for the other file types it knows.

inline constexpr int kPropertyRows = 9;

enum class PropertiesKind {
    NotSupported, // "Cannot determine File Properties for this type of File"
    Picture,      // the nine rows; empty when the picture did not load
    DiskSizeOnly, // row 5 alone
};

struct PictureProperties
{
    PropertiesKind Kind = PropertiesKind::NotSupported;
    bool Loaded = false; // a picture's rows are filled
    std::array<QString, kPropertyRows> Values;
};

// The captions of the rows, top to bottom.
const std::array<QString, kPropertyRows>& PropertyCaptions();

// Reads the properties of path, a picture at its 1-based page (the first
// page when the file has fewer). Only the header and one small decode of
// that page are read, however many pages the file holds. Numbers in the
// regional format use locale's grouping with two decimals.
PictureProperties ReadPictureProperties(const QString& path, int page,
                                        const QLocale& locale = QLocale());

// The colours a depth allows, or the palette's size when there is one.
double ColorCountOf(int bitsPerPixel, int paletteSize);

// Bytes a bitmap of that size and depth takes, rows padded to 32 bits.
qint64 BitmapMemorySize(int width, int height, int bitsPerPixel);
