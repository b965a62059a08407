#pragma once

#include <QLatin1StringView>
#include <QString>
#include <span>

// The save-format table: the imaging engine's format code for an upper-case
// extension (exact, case-sensitive comparison), 0 for any extension not in
// the table. See SaveFormat in components/ImagingEngine.h for the codes.
int GetSaveFormat(const QString& ext);

// One row of the table: an upper-case extension and its format code.
struct SaveFormatRow
{
    QLatin1StringView Extension;
    int Code = 0;
};

// Every row of the table, in its order; several extensions may share a code.
std::span<const SaveFormatRow> SaveFormatTable();
