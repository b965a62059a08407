/*
 * Builds small sound files in memory, header field by header field, then the samples or events.
 * The WAV and RMI headers go through the little-endian helpers; MIDI, AIFF, AIFC and AU use the
 * big-endian ones. Sizes are worked out from data that is already built plus constants for the
 * fixed fields, so a change to a header's layout needs the matching constant changed too.
 * WriteBytes puts a finished array on disk.
 */
#include "support/MediaFiles.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

namespace {

void AppendLe32(QByteArray& bytes, quint32 value)
{
    char buffer[4];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 4);
}

void AppendLe16(QByteArray& bytes, quint16 value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    bytes.append(buffer, 2);
}

void AppendBe32(QByteArray& bytes, quint32 value)
{
    char buffer[4];
    qToBigEndian(value, buffer);
    bytes.append(buffer, 4);
}

// 16-bit big-endian samples of a 440 Hz tone.
QByteArray BigEndianTone(quint32 samples, quint32 rate)
{
    QByteArray tone;
    for (quint32 i = 0; i < samples; ++i) {
        const auto sample =
            static_cast<qint16>(8000 * std::sin(2 * 3.14159265358979 * 440 * i / rate));
        char buffer[2];
        qToBigEndian(sample, buffer);
        tone.append(buffer, 2);
    }
    return tone;
}

} // namespace

QByteArray TonesWav(const QList<int>& toneHz, int toneMs, int rate, int amplitude)
{
    // Samples a tone, rounded down: 8000 Hz for 300 ms gives 2400, or 4800 bytes. The product is
    // an int, so rate * toneMs must stay below 2^31.
    const int perTone = rate * toneMs / 1000;
    QByteArray data;
    data.reserve(static_cast<qsizetype>(perTone) * toneHz.size() * 2);
    for (const int hz : toneHz)
        for (int i = 0; i < perTone; ++i)
            AppendLe16(data, static_cast<quint16>(static_cast<qint16>(
                                 amplitude * std::sin(2 * 3.14159265358979 * hz * i / rate))));
    QByteArray wav("RIFF");
    // 36 is what lies between this size field and the samples: 4 bytes of "WAVE", 24 of the fmt
    // chunk with its header, and 8 of the data chunk's header.
    AppendLe32(wav, static_cast<quint32>(36 + data.size()));
    wav.append("WAVEfmt ");
    AppendLe32(wav, 16);
    AppendLe16(wav, 1); // PCM
    AppendLe16(wav, 1); // mono
    AppendLe32(wav, static_cast<quint32>(rate));
    // Bytes a second, followed by bytes a frame and bits a sample; all three follow from one
    // channel of two bytes and must change together.
    AppendLe32(wav, static_cast<quint32>(rate * 2));
    AppendLe16(wav, 2);
    AppendLe16(wav, 16);
    wav.append("data");
    AppendLe32(wav, static_cast<quint32>(data.size()));
    return wav + data;
}

QByteArray ToneWav(int ms)
{
    return TonesWav({440}, ms);
}

// The track holds no tempo event, so the note's length rests on MIDI's default of 120 beats a
// minute.
QByteArray OneNoteMidi()
{
    // A quarter note at 120 beats a minute: half a second.
    const QByteArray track = QByteArray::fromHex("00903C64"   // note on
                                                 "6080 3C40"  // 96 ticks later, note off
                                                 "00FF2F00"); // end of track
    QByteArray midi("MThd");
    AppendBe32(midi, 6);
    midi.append(QByteArray::fromHex("000000010060")); // format 0, one track, 96 ticks a beat
    midi.append("MTrk");
    AppendBe32(midi, static_cast<quint32>(track.size()));
    return midi + track;
}

QByteArray OneNoteRmi()
{
    const QByteArray midi = OneNoteMidi();
    QByteArray rmi("RIFF");
    // 12 covers "RMID", "data" and the data size, four bytes each. The MIDI data is 14 + 8 + 12 =
    // 34 bytes, an even count, so its chunk needs no pad byte.
    AppendLe32(rmi, static_cast<quint32>(12 + midi.size()));
    rmi.append("RMIDdata");
    AppendLe32(rmi, static_cast<quint32>(midi.size()));
    return rmi + midi;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write fails the comparison, and so does an error, which write reports as -1.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ToneAiff(int ms)
{
    const quint32 rate = 8000;
    const quint32 samples = rate * static_cast<quint32>(ms) / 1000;
    QByteArray body("AIFF");
    body.append("COMM");
    AppendBe32(body, 18);
    body.append(QByteArray::fromHex("0001")); // mono
    AppendBe32(body, samples);
    body.append(QByteArray::fromHex("0010"));                 // 16 bits
    // The exponent 400B is 16395, less the bias of 16383 gives 12; the mantissa FA00... is
    // 1.953125, and 1.953125 * 4096 = 8000. The bytes are fixed, so a change of rate must be made
    // here as well.
    body.append(QByteArray::fromHex("400BFA00000000000000")); // 8000 as 80-bit float
    body.append("SSND");
    // The 8 counts the two zero fields that follow, offset and block size, which belong to the
    // chunk's data.
    AppendBe32(body, 8 + samples * 2);
    AppendBe32(body, 0);
    AppendBe32(body, 0);
    body.append(BigEndianTone(samples, rate));
    QByteArray aiff("FORM");
    AppendBe32(aiff, static_cast<quint32>(body.size()));
    return aiff + body;
}

QByteArray ToneAu(int ms)
{
    const quint32 rate = 8000;
    const quint32 samples = rate * static_cast<quint32>(ms) / 1000;
    QByteArray au(".snd");
    AppendBe32(au, 24);          // where the sound begins
    AppendBe32(au, samples * 2); // its length
    AppendBe32(au, 3);           // 16-bit linear
    AppendBe32(au, rate);
    AppendBe32(au, 1); // mono
    return au + BigEndianTone(samples, rate);
}

namespace {

// An AIFC file of samples bytes, one a sample; an odd count leaves the
// sound chunk, the file's last, without the pad byte that should follow it.
QByteArray CompressedAifcOf(const QByteArray& code, const QByteArray& name, quint32 samples)
{
    // The name as a Pascal string, padded to an even length.
    QByteArray pascalName(1, static_cast<char>(name.size()));
    pascalName.append(name);
    // The count byte is part of the length tested: a name of 4 letters makes 5 bytes and gets a
    // zero, one of 5 makes 6 and gets none.
    if (pascalName.size() % 2)
        pascalName.append('\0');
    QByteArray aifc("FORM");
    QByteArray body("AIFC");
    body.append("FVER");
    AppendBe32(body, 4);
    AppendBe32(body, 0xA2805140); // the one AIFC version
    body.append("COMM");
    // 22 is the 18 bytes of a plain COMM chunk and the four of code, so code must be exactly four
    // bytes long.
    AppendBe32(body, static_cast<quint32>(22 + pascalName.size()));
    body.append(QByteArray::fromHex("0001")); // mono
    AppendBe32(body, samples);
    body.append(QByteArray::fromHex("0010"));                 // 16 bits decoded
    body.append(QByteArray::fromHex("400BFA00000000000000")); // 8000 as 80-bit float
    body.append(code);
    body.append(pascalName);
    body.append("SSND");
    AppendBe32(body, 8 + samples);
    AppendBe32(body, 0);
    AppendBe32(body, 0);
    // Sixteen bytes of 80, then sixteen of 00, whatever code says. Read as u-law they are the two
    // peaks, which makes a square wave of 8000 / 32 = 250 Hz.
    for (quint32 i = 0; i < samples; ++i)
        body.append(static_cast<char>(i % 32 < 16 ? 0x80 : 0x00));
    AppendBe32(aifc, static_cast<quint32>(body.size()));
    return aifc + body;
}

// Has to agree with the rate bytes written in CompressedAifcOf; it only turns milliseconds into a
// sample count.
constexpr quint32 kAifcRate = 8000;

} // namespace

QByteArray CompressedAifc(const QByteArray& code, const QByteArray& name, int ms)
{
    return CompressedAifcOf(code, name, kAifcRate * static_cast<quint32>(ms) / 1000);
}

QByteArray UnpaddedCompressedAifc(const QByteArray& code, const QByteArray& name, int ms)
{
    // Setting the lowest bit makes the count odd: 300 ms gives 2400, so 2401 samples are written.
    // A count that is odd already stays as it is.
    return CompressedAifcOf(code, name, (kAifcRate * static_cast<quint32>(ms) / 1000) | 1);
}
