#include "components/cd/CdAudioStream.h"

#include "components/cd/CdDiscHandle.h"
#include "components/cd/CdLibraries.h"

#include <QMetaObject>
#include <QtEndian>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// About six seconds of sound: enough to ride over a slow spot of the disc,
// small enough to drop cheaply when the player seeks.
constexpr qint64 kAheadBytes = 1024 * 1024;
// An image has no slow spots, and what the worker has not read yet the
// reader reads itself: a little ahead is enough, and a large fill at the
// start of a play only competes with the player getting going.
constexpr qint64 kImageAheadBytes = 64 * 1024;
// Consumed bytes are dropped in lumps, not at every read.
constexpr qint64 kDropBytes = 256 * 1024;
// A read gives up when the disc yields nothing for this long.
constexpr auto kReadWait = std::chrono::seconds(10);
// What a look at a far place reads: enough for a player's probe.
constexpr int kSideSectors = 16;
// Sectors an image gives the worker in one read.
constexpr int kImageRunSectors = 16;

thread_local bool readFailed = false;

void NoteRead(long, paranoia_cb_mode_t mode)
{
    if (mode == PARANOIA_CB_READERR)
        readFailed = true;
}

} // namespace

struct CdAudioStream::Shared
{
    std::mutex mutex;
    std::condition_variable changed;
    QByteArray buffer;      // PCM bytes from bufferStart on
    qint64 bufferStart = 0; // offset in the PCM data
    qint64 wanted = 0;      // where the reader stands in the PCM data
    int restartSector = -1; // relative to the first sector; -1 for none
    // A look at a far place (a player probing the end of its file, or the
    // first read after a seek), read without moving the sequential reading.
    int sideSector = -1; // asked for; -1 for none
    QByteArray side;
    qint64 sideStart = -1;
    bool sideFailed = false;
    bool cancelled = false;
    bool failed = false;
    bool done = false; // the worker has let the disc go
    // An image is read from whichever thread needs its bytes: a read the
    // worker has not come to yet is made at once by the reader, with no
    // wait for the worker. Set while the worker holds the disc; its reads
    // are serialised by discMutex (taken after mutex, never before).
    std::mutex discMutex;
    CdIo_t* image = nullptr;
    int firstSector = 0;
    int sectorCount = 0;
    // Tells the stream of a failed read; cleared when the stream goes.
    std::function<void()> reportFailure;
};

CdAudioStream::CdAudioStream(std::unique_ptr<CdDiscHandle> disc, int firstSector, int sectorCount,
                             QObject* parent)
    : QIODevice(parent), shared_(std::make_shared<Shared>()),
      dataBytes_(static_cast<qint64>(sectorCount) * SectorBytes)
{
    shared_->firstSector = firstSector;
    shared_->sectorCount = sectorCount;
    if (disc->Get() && disc->IsImage())
        shared_->image = disc->Get();
    header_ = WavHeader(dataBytes_);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);

    shared_->reportFailure = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!failReported_) {
                    failReported_ = true;
                    emit Failed();
                }
            },
            Qt::QueuedConnection);
    };
    std::shared_ptr<Shared> shared = shared_;
    std::thread([shared, disc = std::move(disc), firstSector, sectorCount]() mutable {
        // A drive is read through paranoia, with overlap checks and without
        // endless retries (a bad spot is given up). An image file has no
        // jitter or scratches to repair: its sectors are read as they are.
        const bool image = disc->Get() && disc->IsImage();
        const CdioLibrary& cdio = Cdio();
        const CddaLibrary& cdda = Cdda();
        const ParanoiaLibrary& paranoiaLibrary = Paranoia();
        cdrom_drive_t* drive = nullptr;
        cdrom_paranoia_t* paranoia = nullptr;
        if (!image && disc->Get() && cdda.Library.Usable() && paranoiaLibrary.Library.Usable()) {
            drive = cdda.Identify(disc->Get(), CDDA_MESSAGE_FORGETIT, nullptr);
            if (drive && cdda.Open(drive) == 0)
                paranoia = paranoiaLibrary.Init(drive);
            if (paranoia) {
                paranoiaLibrary.SetMode(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
                paranoiaLibrary.Seek(paranoia, firstSector, SEEK_SET);
            }
        }
        // An image gives a run of sectors in one read; a drive one at a
        // time, through paranoia.
        QByteArray raw(kImageRunSectors * SectorBytes, '\0');
        int got = 0; // sectors the last read gave
        const auto readNext = [&](int at) -> const char* {
            if (image) {
                got = std::min(kImageRunSectors, sectorCount - at);
                const std::lock_guard imageLock(shared->discMutex);
                return cdio.ReadAudioSectors(disc->Get(), raw.data(), firstSector + at, got) ==
                               DRIVER_OP_SUCCESS
                           ? raw.constData()
                           : nullptr;
            }
            got = 1;
            readFailed = false;
            const int16_t* samples = paranoiaLibrary.ReadLimited(paranoia, NoteRead, 3);
            return samples && !readFailed ? reinterpret_cast<const char*>(samples) : nullptr;
        };

        int sector = 0;
        bool failed = !image && paranoia == nullptr;
        while (!failed) {
            {
                std::unique_lock lock(shared->mutex);
                shared->changed.wait(lock, [&] {
                    if (shared->cancelled || shared->restartSector >= 0 || shared->sideSector >= 0)
                        return true;
                    const qint64 end = shared->bufferStart + shared->buffer.size();
                    return sector < sectorCount &&
                           end - shared->wanted < (image ? kImageAheadBytes : kAheadBytes);
                });
                if (shared->cancelled)
                    break;
                if (shared->sideSector >= 0) {
                    const int at = shared->sideSector;
                    const int count = std::min(kSideSectors, sectorCount - at);
                    QByteArray side(count * SectorBytes, '\0');
                    lock.unlock();
                    bool read = false;
                    if (count > 0) {
                        const std::lock_guard imageLock(shared->discMutex);
                        read = cdio.ReadAudioSectors(disc->Get(), side.data(), firstSector + at,
                                                     count) == DRIVER_OP_SUCCESS;
                    }
                    lock.lock();
                    shared->side = read ? side : QByteArray();
                    shared->sideStart = static_cast<qint64>(at) * SectorBytes;
                    shared->sideFailed = !read;
                    shared->sideSector = -1;
                    shared->changed.notify_all();
                    continue;
                }
                if (shared->restartSector >= 0) {
                    sector = shared->restartSector;
                    shared->restartSector = -1;
                    if (paranoia)
                        paranoiaLibrary.Seek(paranoia, firstSector + sector, SEEK_SET);
                }
            }
            const char* samples = readNext(sector);
            std::lock_guard lock(shared->mutex);
            if (!samples) {
                failed = true;
                break;
            }
            // A restart asked for while the sector was read makes it stale.
            if (shared->restartSector < 0) {
                shared->buffer.append(samples, qsizetype(got) * SectorBytes);
                sector += got;
            }
            shared->changed.notify_all();
        }

        if (paranoia)
            paranoiaLibrary.Free(paranoia);
        if (drive)
            cdda.CloseKeepingDisc(drive);
        {
            const std::lock_guard imageLock(shared->discMutex);
            shared->image = nullptr;
        }
        disc.reset();
        {
            std::lock_guard lock(shared->mutex);
            shared->failed = failed && !shared->cancelled;
            shared->done = true;
            if (shared->failed && shared->reportFailure)
                shared->reportFailure();
            shared->changed.notify_all();
        }
    }).detach();
}

CdAudioStream::~CdAudioStream()
{
    Cancel();
}

void CdAudioStream::Cancel()
{
    std::lock_guard lock(shared_->mutex);
    shared_->cancelled = true;
    shared_->reportFailure = nullptr;
    shared_->changed.notify_all();
}

bool CdAudioStream::HasFailed() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->failed;
}

qint64 CdAudioStream::size() const
{
    return HeaderBytes + dataBytes_;
}

bool CdAudioStream::atEnd() const
{
    return pos() >= size();
}

bool CdAudioStream::seek(qint64 pos)
{
    if (pos < 0 || pos > size())
        return false;
    return QIODevice::seek(pos);
}

qint64 CdAudioStream::readData(char* data, qint64 maxSize)
{
    const qint64 position = pos();
    if (position >= size())
        return -1;
    if (position < HeaderBytes) {
        const qint64 count = qMin(maxSize, HeaderBytes - position);
        std::memcpy(data, header_.constData() + position, static_cast<size_t>(count));
        return count;
    }

    const qint64 wanted = position - HeaderBytes;
    std::unique_lock lock(shared_->mutex);
    Shared& s = *shared_;
    const auto inSide = [&] {
        return !s.side.isEmpty() && wanted >= s.sideStart && wanted < s.sideStart + s.side.size();
    };
    // Reads a few sectors from an image here and now, as a look aside;
    // false for a drive (its worker reads) or a read that failed.
    const auto readImageHere = [&s](int sector) {
        const std::lock_guard imageLock(s.discMutex);
        if (!s.image)
            return false;
        const int count = std::min(kSideSectors, s.sectorCount - sector);
        QByteArray side(qsizetype(std::max(count, 0)) * SectorBytes, '\0');
        const bool read =
            count > 0 && Cdio().ReadAudioSectors(s.image, side.data(), s.firstSector + sector,
                                                 count) == DRIVER_OP_SUCCESS;
        s.side = read ? side : QByteArray();
        s.sideStart = static_cast<qint64>(sector) * SectorBytes;
        s.sideFailed = !read;
        return read;
    };
    const qint64 bufferEnd = s.bufferStart + s.buffer.size();
    const bool reachable = wanted >= s.bufferStart && wanted <= bufferEnd + kAheadBytes;
    if (!reachable && !inSide()) {
        if (!s.side.isEmpty() && wanted == s.sideStart + s.side.size()) {
            // Reading on past a far look: the player moved there. Start the
            // sequential reading again at this sector.
            const int sector = static_cast<int>(wanted / SectorBytes);
            s.buffer.clear();
            s.bufferStart = static_cast<qint64>(sector) * SectorBytes;
            s.restartSector = sector;
        } else if (!readImageHere(static_cast<int>(wanted / SectorBytes))) {
            s.side.clear();
            s.sideFailed = false;
            s.sideSector = static_cast<int>(wanted / SectorBytes);
            s.changed.notify_all();
            s.changed.wait_for(lock, kReadWait,
                               [&] { return s.cancelled || s.done || s.sideSector < 0; });
            if (!inSide())
                return -1;
        }
    }
    if (inSide()) {
        const qint64 count = qMin(maxSize, s.sideStart + s.side.size() - wanted);
        std::memcpy(data, s.side.constData() + (wanted - s.sideStart), static_cast<size_t>(count));
        return count;
    }

    s.wanted = wanted;
    s.changed.notify_all();
    // Bytes of an image the worker has not read yet are read here: the
    // first reads of a play never wait for the worker to get going.
    const bool buffered =
        s.restartSector < 0 && wanted >= s.bufferStart && s.bufferStart + s.buffer.size() > wanted;
    if (!buffered && readImageHere(static_cast<int>(wanted / SectorBytes)) && inSide()) {
        const qint64 count = qMin(maxSize, s.sideStart + s.side.size() - wanted);
        std::memcpy(data, s.side.constData() + (wanted - s.sideStart), static_cast<size_t>(count));
        return count;
    }
    const bool arrived = s.changed.wait_for(lock, kReadWait, [&] {
        return s.cancelled || s.failed || s.done ||
               (s.restartSector < 0 && s.bufferStart + s.buffer.size() > wanted);
    });
    const qint64 available = s.bufferStart + s.buffer.size() - wanted;
    if (!arrived || available <= 0 || wanted < s.bufferStart)
        return -1;
    const qint64 count = qMin(maxSize, available);
    std::memcpy(data, s.buffer.constData() + (wanted - s.bufferStart), static_cast<size_t>(count));
    s.wanted = wanted + count;
    const qint64 consumed = s.wanted - s.bufferStart;
    if (consumed > kDropBytes) {
        s.buffer.remove(0, consumed);
        s.bufferStart += consumed;
    }
    s.changed.notify_all();
    return count;
}

QByteArray CdAudioStream::WavHeader(qint64 dataBytes)
{
    QByteArray header(HeaderBytes, '\0');
    char* h = header.data();
    auto put32 = [h](int at, quint32 value) { qToLittleEndian(value, h + at); };
    auto put16 = [h](int at, quint16 value) { qToLittleEndian(value, h + at); };
    std::memcpy(h, "RIFF", 4);
    put32(4, static_cast<quint32>(36 + dataBytes));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 2); // stereo
    put32(24, 44100);
    put32(28, 44100 * 4);
    put16(32, 4);
    put16(34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(40, static_cast<quint32>(dataBytes));
    return header;
}
