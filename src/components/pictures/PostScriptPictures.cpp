/*
 * Recognises EPS data, takes the preview or the PostScript out of it, and has Ghostscript draw the
 * PostScript as a PNG. The functions that take bytes apart share one test for the binary header
 * and one bounds-checked way to cut out a part, and they run no program. RenderPostScript expects
 * plain PostScript, as EpsPostScript returns it. It writes that to a temporary folder, starts the
 * child process under resource limits, and reports each failure in the result's Error with an
 * empty Png.
 */
#include "components/pictures/PostScriptPictures.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <sys/resource.h>

#include "components/pictures/PictureDecoder.h"

namespace {

constexpr int kBinaryHeaderBytes = 30;

bool HasBinaryHeader(const QByteArray& bytes)
{
    // The length test is what lets PartAt read its fields unchecked: the furthest one used, at 20,
    // ends at byte 28 of the 30.
    return bytes.size() >= kBinaryHeaderBytes && bytes.startsWith("\xC5\xD0\xD3\xC6");
}

// A part of the file the binary header names: its offset and length at
// `field`, checked against the file.
std::optional<QByteArray> PartAt(const QByteArray& bytes, int field)
{
    const qint64 offset = qFromLittleEndian<quint32>(bytes.constData() + field);
    const qint64 length = qFromLittleEndian<quint32>(bytes.constData() + field + 4);
    // Subtracting from the size avoids a sum of two file values. In a file of 1000 bytes, offset
    // 900 with length 200 fails because 200 > 100. An offset inside the 30 header bytes is refused
    // too.
    if (offset == 0 || length == 0 || offset < kBinaryHeaderBytes || offset > bytes.size() ||
        length > bytes.size() - offset)
        return std::nullopt;
    return bytes.mid(offset, length);
}

// The bounding box of the PostScript header, in points; empty when it
// states none (or only "(atend)").
QRectF BoundingBox(const QByteArray& postscript)
{
    // Needs four numbers on the line, so "(atend)" does not match. Text such as 1.2.3 does match
    // but converts to 0, which leaves the size test below to judge the box.
    static const QRegularExpression box(
        QStringLiteral(R"(^%%BoundingBox:\s*(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+)\s+(-?[\d.]+))"),
        QRegularExpression::MultilineOption);
    // The header comments come first; a box further down belongs to an
    // embedded document.
    const QString header = QString::fromLatin1(postscript.left(16384));
    const QRegularExpressionMatch match = box.match(header);
    if (!match.hasMatch())
        return {};
    const double left = match.captured(1).toDouble();
    const double bottom = match.captured(2).toDouble();
    const double right = match.captured(3).toDouble();
    const double top = match.captured(4).toDouble();
    if (!(right > left && top > bottom))
        return {};
    // The y axis of PostScript points up, so top() of this rectangle holds the lower edge.
    // RenderPostScript uses just the width and height.
    return QRectF(left, bottom, right - left, top - bottom);
}

// Runs in the child process between fork and exec, so it must keep to plain system calls: no
// allocation, locks or Qt. The limits survive the exec and bind Ghostscript itself. Soft and hard
// values are equal, so an unprivileged child cannot raise them again. The CPU limit works out as
// 20000 / 1000 + 1 = 21 seconds, just beyond the time-out the parent waits for.
void LimitChild()
{
    const auto limit = [](int resource, rlim_t value) {
        const rlimit bounds{value, value};
        ::setrlimit(resource, &bounds);
    };
    limit(RLIMIT_AS, static_cast<rlim_t>(PostScriptLimits::MemoryBytes));
    limit(RLIMIT_FSIZE, static_cast<rlim_t>(PostScriptLimits::OutputBytes));
    limit(RLIMIT_CPU, static_cast<rlim_t>(PostScriptLimits::TimeoutMs / 1000 + 1));
    limit(RLIMIT_CORE, 0);
}

} // namespace

bool LooksLikeEps(const QByteArray& leading, const QString& upperExt)
{
    if (HasBinaryHeader(leading))
        return true;
    if (!leading.startsWith("%!PS"))
        return false;
    const qsizetype lineEnd = leading.indexOf('\n');
    // Without a line feed in the leading bytes, the first 256 of them stand in for the line.
    const QByteArray firstLine = leading.left(lineEnd < 0 ? 256 : lineEnd);
    return firstLine.contains("EPSF") || upperExt == QLatin1StringView("EPS");
}

std::optional<QByteArray> EpsPreview(const QByteArray& bytes)
{
    if (!HasBinaryHeader(bytes))
        return std::nullopt;
    // The fields at 20, 12 and 4 hold the TIFF, WMF and PostScript parts. A TIFF entry that is
    // zero or out of bounds falls through to the WMF one.
    if (std::optional<QByteArray> tiff = PartAt(bytes, 20))
        return tiff;
    return PartAt(bytes, 12);
}

QByteArray EpsPostScript(const QByteArray& bytes)
{
    if (!HasBinaryHeader(bytes))
        return bytes;
    // A bad part gives an empty array, not the whole file, so binary data is not passed on as a
    // program.
    return PartAt(bytes, 4).value_or(QByteArray());
}

QString GhostscriptProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("gs"));
}

PostScriptRendering RenderPostScript(const QByteArray& postscript)
{
    PostScriptRendering result;
    const QString program = GhostscriptProgram();
    if (program.isEmpty()) {
        result.Error = ImagingError::FormatNotAvailable;
        return result;
    }
    // Deletes the folder with its contents on every return. It is declared before the process, so
    // it is destroyed after it.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        result.Error = ImagingError::ErrorWritingFile;
        return result;
    }
    // The program reads and writes only names of our own making in the
    // folder: nothing of the file's name or place reaches its arguments.
    const QString input = folder.filePath(QStringLiteral("picture.eps"));
    const QString output = folder.filePath(QStringLiteral("picture.png"));
    {
        // The block closes the file, which flushes it to disk before Ghostscript opens it.
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(postscript) != postscript.size()) {
            result.Error = ImagingError::ErrorWritingFile;
            return result;
        }
    }
    QStringList arguments{QStringLiteral("-q"),
                          QStringLiteral("-dSAFER"),
                          QStringLiteral("-dBATCH"),
                          QStringLiteral("-dNOPAUSE"),
                          QStringLiteral("-dNOPROMPT"),
                          QStringLiteral("-sDEVICE=png16m"),
                          QStringLiteral("-dTextAlphaBits=4"),
                          QStringLiteral("-dGraphicsAlphaBits=4"),
                          QStringLiteral("-dFirstPage=1"),
                          QStringLiteral("-dLastPage=1")};
    const QRectF box = BoundingBox(postscript);
    if (box.isValid()) {
        // Cropped to the box; a box too large for the limit is drawn smaller.
        const double longest = std::max(box.width(), box.height());
        // Boxes up to 4096 points keep 72 dpi. One of 8192 points gets 72 * 4096 / 8192 = 36 dpi,
        // which again makes 4096 pixels. The rate passed on is at least 1.
        const double dpi = std::min(72.0, 72.0 * PostScriptLimits::MaxSide / longest);
        arguments << QStringLiteral("-dEPSCrop")
                  << QStringLiteral("-r%1").arg(std::max(dpi, 1.0), 0, 'f', 3);
    } else {
        // With no usable box there is nothing to crop to, so the page keeps Ghostscript's default
        // size even if the program asks for another.
        arguments << QStringLiteral("-dFIXEDMEDIA") << QStringLiteral("-r72");
    }
    arguments << QStringLiteral("-sOutputFile=") + output << QStringLiteral("-f") << input;

    QProcess gs;
    gs.setProgram(program);
    gs.setArguments(arguments);
    gs.setWorkingDirectory(folder.path());
    // Nothing from our environment (GS_OPTIONS could add options); its
    // temporary files go into the folder.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    gs.setProcessEnvironment(environment);
    gs.setStandardInputFile(QProcess::nullDevice());
    // Discarded output needs no buffer here, however much the program prints.
    gs.setStandardOutputFile(QProcess::nullDevice());
    gs.setStandardErrorFile(QProcess::nullDevice());
    gs.setChildProcessModifier(LimitChild);
    gs.start();
    if (!gs.waitForStarted()) {
        result.Error = ImagingError::FormatNotAvailable;
        return result;
    }
    if (!gs.waitForFinished(PostScriptLimits::TimeoutMs)) {
        gs.kill();
        // Collects the killed child before the folder is deleted, so it no longer writes there.
        gs.waitForFinished();
        result.Error = ImagingError::ErrorReadingFile;
        return result;
    }
    QFile picture(output);
    // A child ended by a signal, as on reaching its CPU limit, shows as a crash exit and not in
    // the exit code. The size is tested before readAll() takes the file into memory.
    if (gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0 ||
        picture.size() > PostScriptLimits::OutputBytes || !picture.open(QIODevice::ReadOnly)) {
        result.Error = ImagingError::ErrorReadingFile;
        return result;
    }
    result.Png = picture.readAll();
    if (result.Png.isEmpty())
        result.Error = ImagingError::ErrorReadingFile;
    return result;
}
