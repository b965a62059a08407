#pragma once

#include <QString>

// Points HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and
// XDG_RUNTIME_DIR at folders below root, creating them.
void PointUserFoldersAt(const QString& root);
