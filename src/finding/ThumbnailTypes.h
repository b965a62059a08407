#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The picture types (FileTypeTable indexes 0 to 39) that filter index names,
// in table order: every type whose "*.EXT" pattern the filter holds, read by
// whole extension, and every picture type for "All Files (*.*)". Empty for a
// filter without picture types.
QList<int> PictureTypesOfFilter(int filterIndex);

// The files of folder to make thumbnails of: for each type in order, the
// plain files whose extension is that type, sorted as the file list sorts
// them. Hidden files only when asked for. EPS files are never taken: their
// content is a program, not a picture.
QStringList ThumbnailCandidates(const QString& folder, const QList<int>& types, bool showHidden);
