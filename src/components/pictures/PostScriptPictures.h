#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Encapsulated PostScript pictures. The body of such a file is a program,
// so it is read only when the user opens the file himself: first the
// preview picture a binary header may point at (TIFF or WMF), else the
// program is run by Ghostscript, without rights to files or devices, with a
// time-out, a memory and an output size limit, in a folder of its own,
// drawing a PNG picture that is then read like any other.

// Whether the leading bytes are an EPS file: a binary header, or a
// PostScript header naming the EPS format (with the extension EPS, any
// PostScript header).
bool LooksLikeEps(const QByteArray& leading, const QString& upperExt);

// The preview picture the binary header points at (TIFF before WMF); none
// without a binary header, a preview or when it lies outside the file.
std::optional<QByteArray> EpsPreview(const QByteArray& bytes);

// The PostScript of the file: the part the binary header names, else all.
QByteArray EpsPostScript(const QByteArray& bytes);

struct PostScriptRendering
{
    int Error = 0;  // 0, or an ImagingError code
    QByteArray Png; // the picture drawn
};

namespace PostScriptLimits {
constexpr int TimeoutMs = 20'000;
constexpr int MaxSide = 4096;               // pixels of the picture drawn
constexpr qint64 MemoryBytes = 1LL << 30;   // Ghostscript's address space
constexpr qint64 OutputBytes = 128LL << 20; // the PNG it writes
} // namespace PostScriptLimits

// The Ghostscript program, or empty when it is not installed.
QString GhostscriptProgram();

// Draws the first page of the PostScript at 72 dots an inch (less when its
// bounding box is larger than MaxSide), cropped to its bounding box.
// FormatNotAvailable when Ghostscript is missing, ErrorReadingFile when it
// fails or runs out of time.
PostScriptRendering RenderPostScript(const QByteArray& postscript);
