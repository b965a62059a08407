#include "shared/TextFiles.h"
#include "shared/FileDescriptor.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype kZoneWidth = 14;

// Windows-1252 for 0x80 to 0x9F. The five bytes 1252 leaves undefined keep
// their Latin-1 code point, so no byte is lost.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code <= 0x9F) ? QChar(kWindows1252High[code - 0x80])
                                                : QChar(static_cast<char16_t>(code));
    }
    return text;
}

bool IsSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u',' || c == u'\r' || c == u'\n';
}

AppError WriteError(int savedErrno)
{
    // Qt left no errno: say only that the file could not be written.
    if (savedErrno == 0)
        return {ErrorNumber::PathFileAccessError,
                ErrorDescription(ErrorNumber::PathFileAccessError)};
    return ErrorFromErrno(savedErrno, ErrorNumber::PathNotFound);
}

} // namespace

QString DecodeText(const QByteArray& bytes)
{
    QByteArrayView body(bytes);
    if (body.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    // Stateless, so a sequence cut off at the end is an error instead of
    // being held back for more input; a second BOM is text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

bool FitsOnOneLine(const QString& text)
{
    return !text.contains(u'\r') && !text.contains(u'\n');
}

QString FormatNumber(int32_t value)
{
    const qint64 wide = value;
    QString text = wide < 0 ? QStringLiteral("-") : QStringLiteral(" ");
    text += QString::number(wide < 0 ? -wide : wide);
    text += u' ';
    return text;
}

QString FormatNumberLine(const QList<int32_t>& values)
{
    QString line;
    for (qsizetype k = 0; k < values.size(); ++k) {
        // Fill the previous zone; a value never reaches past its own.
        if (k > 0 && line.size() < k * kZoneWidth)
            line.append(QString(k * kZoneWidth - line.size(), u' '));
        line += FormatNumber(values.at(k));
    }
    return line;
}

void TextLinesWriter::AddNumbers(const QList<int32_t>& values)
{
    lines_.append(FormatNumberLine(values));
}

bool TextLinesWriter::AddText(const QString& text)
{
    if (!FitsOnOneLine(text))
        return false;
    lines_.append(text);
    return true;
}

QByteArray TextLinesWriter::Bytes() const
{
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<int32_t> ParseWholeNumber(QStringView token)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == u'-' || token[i] == u'+')) {
        negative = token[i] == u'-';
        ++i;
    }
    if (i == token.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; i < token.size(); ++i) {
        const char16_t c = token[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > qint64(std::numeric_limits<int32_t>::max()) + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<int32_t> NumberReader::Next()
{
    qsizetype start = position_;
    while (start < text_.size() && IsSeparator(text_[start]))
        ++start;
    if (start == text_.size())
        return std::nullopt;
    qsizetype end = start;
    while (end < text_.size() && !IsSeparator(text_[end]))
        ++end;
    const std::optional<int32_t> value = ParseWholeNumber(text_.sliced(start, end - start));
    if (value)
        position_ = end;
    return value;
}

bool NumberReader::AtEnd() const
{
    for (qsizetype i = position_; i < text_.size(); ++i) {
        if (!IsSeparator(text_[i]))
            return false;
    }
    return true;
}

std::optional<AppError> WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    return WriteFilesAtomically({{path, bytes}});
}

std::optional<AppError> WriteFilesAtomically(const QList<std::pair<QString, QByteArray>>& files)
{
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const auto& [path, bytes] : files) {
        // Never fall back to writing the target in place: a failure must
        // leave the old file whole.
        auto file = std::make_unique<QSaveFile>(path);
        file->setDirectWriteFallback(false);
        // Unbuffered, so a failing write shows here: Qt 6.4 loses an error
        // that first shows when commit() flushes, and would rename a cut-off
        // file over the old one.
        errno = 0;
        if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            int saved = errno;
            // QSaveFile refuses a write-protected file by its own check,
            // which need not leave an errno behind.
            const QFileInfo existing(path);
            if (saved == 0 && existing.exists() && !existing.isWritable())
                saved = EACCES;
            return WriteError(saved);
        }
        errno = 0;
        if (file->write(bytes) != bytes.size()) {
            const int saved = errno;
            file->cancelWriting();
            return WriteError(saved);
        }
        written.push_back(std::move(file));
    }
    for (const std::unique_ptr<QSaveFile>& file : written) {
        errno = 0;
        if (!file->commit())
            return WriteError(errno);
    }
    return std::nullopt;
}

void LetOversizedWritesFail()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

FileContents ReadWholeFile(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so a FIFO of that name cannot hold the program up; it
    // is refused below by its type.
    const FileDescriptor file(
        ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    const int fd = file.Get();
    if (fd < 0)
        return {{}, ErrorFromErrno(errno, ErrorNumber::FileNotFound)};
    const AppError refused{ErrorNumber::PathFileAccessError,
                           ErrorDescription(ErrorNumber::PathFileAccessError)};
    struct stat status = {};
    const bool regular =
        ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && !IsOnPseudoFileSystem(fd);
    if (!regular || status.st_size > maxBytes) {
        return {{}, refused, regular ? FileRefusal::TooLarge : FileRefusal::NotRegular};
    }
    FileContents contents;
    contents.Bytes.reserve(static_cast<qsizetype>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            // The file may grow while it is read.
            if (contents.Bytes.size() + got > maxBytes) {
                contents.Bytes.clear();
                contents.Error = refused;
                contents.Refusal = FileRefusal::TooLarge;
                break;
            }
            contents.Bytes.append(buffer, got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            contents.Bytes.clear();
            contents.Error = ErrorFromErrno(errno, ErrorNumber::FileNotFound);
            break;
        }
    }
    return contents;
}
