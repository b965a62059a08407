/*
 * Reads documents from disk after checking what kind of file they are, and pulls plain text out of
 * binary ones. The whole-file reader passes on the outcome of ReadWholeFile, while the other two
 * open the file themselves and check the open descriptor. The text functions work on bytes already
 * in memory, filter them by value and decode what is left through Windows1252.
 */
#include "components/web/DocumentFile.h"

#include <QStringDecoder>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "shared/FileDescriptor.h"
#include "shared/TextFiles.h"

namespace {

// The caller makes sure that four bytes exist at offset. Joining them singly needs no alignment
// and gives the same value on any machine: 00 01 00 00 is 256.
quint32 ReadLittle32(const QByteArray& bytes, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + offset);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 ReadLittle16(const QByteArray& bytes, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + offset);
    return static_cast<quint16>(p[0] | p[1] << 8);
}

QString Windows1252(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1252");
    // Without that codec Latin-1 stands in, which differs only in the bytes 0x80 to 0x9F.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

} // namespace

DocumentBytes ReadDocumentFile(const QString& path, qint64 maxBytes)
{
    FileContents contents = ReadWholeFile(path, maxBytes);
    switch (contents.Refusal) {
    case FileRefusal::NotRegular:
        return {{},
                AppError{ErrorNumber::BadFileNameOrNumber, QStringLiteral("Not a regular file")}};
    case FileRefusal::TooLarge:
        return {{},
                AppError{ErrorNumber::BadFileNameOrNumber,
                         QStringLiteral("The file is too large to show")}};
    case FileRefusal::None:
        break;
    }
    return {std::move(contents.Bytes), std::move(contents.Error)};
}

DocumentStart ReadDocumentStart(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    DocumentStart start;
    if (fd.Get() < 0) {
        start.Error = ErrorFromErrno(errno, ErrorNumber::FileNotFound);
        return start;
    }
    struct stat info
    {};
    // Asked of the descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || IsOnPseudoFileSystem(fd.Get())) {
        start.Error =
            AppError{ErrorNumber::BadFileNameOrNumber, QStringLiteral("Not a regular file")};
        return start;
    }
    // Tests the file's full size, not maxBytes: a 300 MiB file is refused even when only its first
    // 4096 bytes are wanted.
    if (info.st_size > kMaxDocumentBytes) {
        start.Error = AppError{ErrorNumber::BadFileNameOrNumber,
                               QStringLiteral("The file is too large to show")};
        return start;
    }
    start.Bytes.resize(static_cast<qsizetype>(qMin<qint64>(maxBytes, info.st_size)));
    qsizetype got = 0;
    while (got < start.Bytes.size()) {
        // One read may bring less than asked for, so the loop goes on from got; a call broken off
        // by a signal (EINTR) is simply tried again.
        const ssize_t n = ::read(fd.Get(), start.Bytes.data() + got, start.Bytes.size() - got);
        if (n > 0) {
            got += n;
        } else if (n == 0) {
            break; // the file shrank meanwhile
        } else if (errno != EINTR) {
            start.Bytes.clear();
            start.Error = ErrorFromErrno(errno, ErrorNumber::FileNotFound);
            return start;
        }
    }
    start.Bytes.truncate(got);
    // Compared with the size taken at opening: of 1000 bytes, a limit of 4096 reads all and gives
    // true, a limit of 400 gives false. A file that shrank while being read also gives false.
    start.Whole = got >= info.st_size;
    return start;
}

std::optional<AppError> CheckDocumentFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
        return ErrorFromErrno(errno);
    struct stat info
    {};
    if (::fstat(fd.Get(), &info) != 0)
        return ErrorFromErrno(errno);
    // Size is not looked at here, unlike in the readers.
    if (!S_ISREG(info.st_mode) || IsOnPseudoFileSystem(fd.Get()))
        return AppError{ErrorNumber::BadFileNameOrNumber, QStringLiteral("Not a regular file")};
    return std::nullopt;
}

std::optional<QString> WriteFileText(const QByteArray& bytes)
{
    // A Write file starts with a 128-byte header: its magic word, and at
    // offset 14 the file offset just past the text, which starts at 128.
    constexpr int kHeaderSize = 128;
    // Also guards the header reads below, which reach up to byte 17.
    if (bytes.size() < kHeaderSize)
        return std::nullopt;
    const quint16 magic = ReadLittle16(bytes, 0);
    if (magic != 0xBE31 && magic != 0xBE32)
        return std::nullopt;
    const quint32 textEnd = ReadLittle32(bytes, 14);
    // An end of 628 in a 1000-byte file gives the 500 bytes from offset 128. An end of exactly 128
    // is a valid, empty text.
    if (textEnd < kHeaderSize || textEnd > static_cast<quint32>(bytes.size()))
        return std::nullopt;
    QByteArray text = bytes.mid(kHeaderSize, textEnd - kHeaderSize);
    // Pictures and OLE objects sit in the text run as binary paragraphs;
    // control bytes other than tab and line ends are dropped.
    QByteArray kept;
    kept.reserve(text.size());
    for (const char c : text) {
        // As a signed char, bytes from 0x80 up would be negative and fail the test below, losing
        // accented letters.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 || c == '\t' || c == '\r' || c == '\n')
            kept.append(c);
        else if (c == 0x0C)
            kept.append('\n'); // a page break
    }
    return Windows1252(kept);
}

QString PrintableText(const QByteArray& bytes)
{
    constexpr int kMinimumRun = 4;
    QByteArray out;
    QByteArray run;
    // Ends the current run, keeping it only if long enough: the bytes of "ab", a zero, "Word" and
    // another zero give just "Word" and a line end.
    auto flush = [&] {
        if (run.size() >= kMinimumRun) {
            out.append(run);
            out.append('\n');
        }
        run.clear();
    };
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 0x20 && u != 0x7F) || c == '\t')
            run.append(c);
        else
            flush();
    }
    // A run that reaches the end of the bytes has no unprintable byte after it to end it.
    flush();
    return Windows1252(out);
}
