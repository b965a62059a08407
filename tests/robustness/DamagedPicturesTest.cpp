#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "components/pictures/DecodeBudget.h"
#include "components/pictures/ImagingEngine.h"
#include "components/pictures/SamplePictures.h"

namespace {

struct Damaged
{
    QString Path;
    QString Kind; // how it was damaged, for the failure message
};

// Copies of a valid picture damaged the ways files arrive damaged: cut
// short, bytes flipped, and every header field of the first 32 bytes set
// to a lying size, zero or huge, in both byte orders.
QList<std::pair<QString, QByteArray>> DamagedCopies(const QByteArray& good, int seed)
{
    QList<std::pair<QString, QByteArray>> copies;
    for (const double part : {0.0, 0.125, 0.25, 0.5, 0.75})
        copies.append(
            {QStringLiteral("cut at %1").arg(part), good.left(qsizetype(good.size() * part))});
    copies.append({QStringLiteral("last byte cut"), good.left(good.size() - 1)});
    QRandomGenerator random(static_cast<quint32>(seed));
    for (int k = 0; k < 8; ++k) {
        QByteArray flipped = good;
        const qsizetype at = random.bounded(static_cast<int>(qMin<qsizetype>(good.size(), 4096)));
        flipped[at] = static_cast<char>(flipped.at(at) ^ (1 << random.bounded(8)));
        copies.append({QStringLiteral("bit flipped at %1").arg(at), flipped});
    }
    const auto put = [&](qsizetype at, QByteArray field, const char* what) {
        if (at + field.size() > good.size())
            return;
        QByteArray bytes = good;
        bytes.replace(at, field.size(), field);
        copies.append({QStringLiteral("%1 at %2").arg(QLatin1StringView(what)).arg(at), bytes});
    };
    for (qsizetype at = 0; at < 32; at += 2) {
        put(at, QByteArray(2, '\xFF'), "huge 16-bit field");
        put(at, QByteArray(2, '\0'), "zero 16-bit field");
        put(at, QByteArray("\x7F\xFF", 2), "big-endian 32767");
        put(at, QByteArray("\xFF\x7F", 2), "little-endian 32767");
    }
    for (qsizetype at = 0; at < 32; at += 4) {
        put(at, QByteArray("\x7F\xFF\xFF\xFF", 4), "big-endian huge 32-bit field");
        put(at, QByteArray("\xFF\xFF\xFF\x7F", 4), "little-endian huge 32-bit field");
    }
    // Text headers (XPM, the PNM family): the first number made huge.
    const qsizetype digit = good.indexOf(' ');
    if (digit > 0 && digit < 64) {
        QByteArray bytes = good;
        bytes.insert(digit + 1, "99999999");
        copies.append({QStringLiteral("huge number after the first blank"), bytes});
    }
    return copies;
}

qint64 PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

// Every damaged copy of a picture of every format either loads or gives an
// imaging error: none crashes or hangs, none is larger than the limits,
// and decoding keeps to its memory limits.
TEST(DamagedPictures, EachLoadsOrGivesAnImagingErrorWithinTheLimits)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<Damaged> files;
    int seed = 1;
    const QList<SamplePicture> samples = SamplePictures({48, 32}, true);
    for (const SamplePicture& sample : samples) {
        const QString ext = sample.Name.section(QLatin1Char('.'), -1);
        int number = 0;
        // Photo CD pictures are large, and a FAX file has no header and is
        // always read as a whole page: cuts and flips only.
        QList<std::pair<QString, QByteArray>> copies = DamagedCopies(sample.Bytes, seed++);
        if (ext == QStringLiteral("pcd") || ext == QStringLiteral("fax"))
            copies = copies.mid(0, 14);
        copies.prepend({QStringLiteral("undamaged"), sample.Bytes});
        for (const auto& [kind, bytes] : copies) {
            const QString path =
                dir.filePath(QStringLiteral("%1-%2.%3").arg(ext).arg(number++).arg(ext));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            files.append({path, kind});
        }
    }

    const qint64 savedCapacity = DecodingMemory().Capacity();
    DecodingMemory().SetCapacity(256LL << 20);
    DecodingMemory().ResetPeak();
    MagickDecodingMemory().ResetPeak();
    const qint64 residentBefore = PeakResidentBytes();

    struct Outcome
    {
        int Error = 0;
        QSize Size;
    };
    const QList<Outcome> outcomes = QtConcurrent::blockingMapped(files, [](const Damaged& damaged) {
        PictureValue picture;
        int page = 1;
        const int error = LoadPictureFile(damaged.Path, picture, 0, page, -1);
        return Outcome{error, picture.Size()};
    });

    const QList<int> imagingErrors = {
        ImagingError::GeneralFailure,     ImagingError::NotEnoughMemory,
        ImagingError::ErrorReadingFile,   ImagingError::InvalidFileFormat,
        ImagingError::InvalidWidthHeight, ImagingError::SubTypeNotSupported,
        ImagingError::InvalidParameter,   ImagingError::CannotOpenFile,
        ImagingError::FormatNotAvailable, ImagingError::InvalidBitsPerPixel};
    for (qsizetype k = 0; k < files.size(); ++k) {
        const QString what =
            QFileInfo(files[k].Path).fileName() + QStringLiteral(", ") + files[k].Kind;
        const Outcome& outcome = outcomes[k];
        if (files[k].Kind == QStringLiteral("undamaged")) {
            EXPECT_EQ(outcome.Error, 0) << qPrintable(what);
        } else if (outcome.Error == 0) {
            EXPECT_GT(outcome.Size.width(), 0) << qPrintable(what);
            EXPECT_LE(outcome.Size.width(), DecodeLimits::MaxSide) << qPrintable(what);
            EXPECT_LE(outcome.Size.height(), DecodeLimits::MaxSide) << qPrintable(what);
        } else {
            EXPECT_TRUE(imagingErrors.contains(outcome.Error))
                << qPrintable(what) << " gave " << outcome.Error;
        }
    }
    // A picture larger than the whole budget is granted it alone, so the
    // image library's share is the bound that holds; the memory really
    // taken stays far below what pictures at the size limits would take.
    EXPECT_LE(MagickDecodingMemory().Peak(), MagickDecodingMemory().Capacity());
    EXPECT_LT(PeakResidentBytes() - residentBefore, 1LL << 30)
        << "decode budget peak " << DecodingMemory().Peak();
    DecodingMemory().SetCapacity(savedCapacity);
}
