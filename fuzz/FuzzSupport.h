#pragma once

// What the fuzz targets share: a quiet Qt, a scratch folder for readers
// that take a path, and the bytes of an input as Qt types.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// What a target needs of Qt: nothing, an offscreen QGuiApplication (text
// layout, image plugins) or a QApplication (a widget).
enum class FuzzQt { Core, Gui, Widgets };

// Silences Qt's log (the readers report refusals through it) and starts
// the application object the target needs. Call from LLVMFuzzerInitialize.
void StartFuzzing(int* argc, char*** argv, FuzzQt qt = FuzzQt::Core);

// The start of a target: Qt as the target needs it.
#define FUZZ_TARGET_NEEDS(qt)                                                                      \
    extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)                                   \
    {                                                                                              \
        StartFuzzing(argc, argv, qt);                                                              \
        return 0;                                                                                  \
    }

// A file path inside a folder of this process's own, removed at exit;
// kept in memory-backed storage where there is some, so the atomic writes
// of round trips stay cheap.
QString ScratchPath(const QString& name);

// Replaces the file at path with exactly these bytes.
void PutFile(const QString& path, const QByteArray& bytes);

inline QByteArray InputBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Whether lines written as UTF-8 read back as themselves: a first line
// that starts with a byte-order mark loses it, as the reader takes it for
// the file's own mark.
inline bool ReadsBackWhole(const QStringList& lines)
{
    return lines.isEmpty() || !lines.constFirst().startsWith(QChar(0xFEFF));
}

// Stops the run with a report when a property of a reader does not hold.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FuzzCheckFailed(#condition, __FILE__, __LINE__);                                       \
    } while (false)
[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);
