#pragma once

#include <QString>

// The save-format table: the imaging engine's format code for an upper-case
// extension (exact, case-sensitive comparison), 0 for any extension not in
// the table. See SaveFormat in components/ImagingEngine.h for the codes.
int GetSaveFormat(const QString& ext);
