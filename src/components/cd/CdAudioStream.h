#pragma once

#include <QIODevice>
#include <memory>

class CdDiscHandle;

// Serves a run of audio sectors of a disc as one WAV file (44.1 kHz,
// 16-bit stereo), for a QMediaPlayer to play.
//
// A worker thread reads the sectors in sequence (from a drive through libcdio-paranoia, from an
// image as they are, a run at a time), ahead of the reader, into a bounded buffer; a read waits for
// its bytes. Bytes of an image the worker has not come to yet are read by the reader itself, so no
// read of an image waits for the worker, and the worker keeps only a little of an image ahead. The
// reading never seeks per read, which on a drive costs more than the read itself. A read far from
// the buffer (a player probing the end of its file) gets a few sectors read aside, leaving the
// sequence and its buffer alone; reading on past them is a real seek, and the sequential reading
// starts again there.
//
// The stream owns the opened disc and hands it to the worker, which closes
// it when it finishes. Cancel (and the destructor) return at once: a
// worker waiting on a slow drive finishes on its own afterwards. A read
// that fails on the disc ends the stream (read gives -1) and emits
// Failed once.
class CdAudioStream : public QIODevice
{
    Q_OBJECT

public:
    static constexpr int SectorBytes = 2352;
    static constexpr int HeaderBytes = 44;

    CdAudioStream(std::unique_ptr<CdDiscHandle> disc, int firstSector, int sectorCount,
                  QObject* parent = nullptr);
    ~CdAudioStream() override;

    // Stops the reading and lets the disc go.
    void Cancel();
    bool HasFailed() const;

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;
    bool atEnd() const override;

    // The 44 bytes that open the stream.
    static QByteArray WavHeader(qint64 dataBytes);

signals:
    void Failed();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    QByteArray header_;
    qint64 dataBytes_ = 0;
    bool failReported_ = false;
};
