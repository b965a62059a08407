/*
 * Writes a list of frames as an animated cursor or as a FLIC animation, built whole in memory.
 * Both writers take the size from the first frame, except that FLI has a fixed one, and bring the
 * other frames to it. The cursor nests icon files in RIFF chunks, while FLIC gives each frame a
 * palette chunk and a run-coded pixel chunk. An empty result means that nothing could be written.
 */
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>

#include "components/pictures/RasterWriterSupport.h"
#include "components/pictures/RasterWriters.h"

using namespace WriterSupport;

namespace {

constexpr int kDefaultDelayMs = 100;

// A missing, zero or negative delay becomes the default, so the delay list may be shorter than the
// frames.
int DelayOf(const QList<int>& delaysMs, qsizetype frame)
{
    return frame < delaysMs.size() && delaysMs.at(frame) > 0 ? delaysMs.at(frame) : kDefaultDelayMs;
}

// The stored size leaves out the header and the padding byte: 5 bytes of data store 5 but take up
// 14. The id must have four characters.
void AppendRiffChunk(QByteArray& out, const char* id, const QByteArray& data)
{
    out.append(id, 4);
    PutLe32(out, static_cast<quint32>(data.size()));
    out += data;
    if (data.size() & 1)
        out += '\0';
}

// Gives an empty array when the icon cannot be written, which makes WriteAnimatedCursor give up as
// a whole.
QByteArray IconOf(const QImage& frame)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "ico").write(frame.convertToFormat(QImage::Format_ARGB32)))
        return {};
    return bytes;
}

// The frame as FLIC keeps it: its palette and its pixels, one byte each.
struct FlicFrame
{
    QList<QRgb> Colours;
    QImage Pixels;
};

// Brings a frame to the animation's size, then reduces it to a palette. Each frame gets its own
// colours, which is why WriteFlic writes a palette with every frame.
FlicFrame FlicFrameOf(const QImage& frame, bool fli, QSize size)
{
    QImage source = frame;
    if (fli) {
        // FLI is of one size: the frame fitted into it on black.
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::black);
        QPainter painter(&page);
        painter.drawImage(0, 0, FittedInto(frame, size));
        painter.end();
        source = page;
    } else if (frame.size() != size) {
        // Stretched without keeping proportions, since a FLIC file has one size for all its
        // frames.
        source = frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    FlicFrame out;
    out.Pixels = IndexedOf(source);
    out.Colours = out.Pixels.colorTable();
    return out;
}

// Unlike a RIFF chunk, the stored size counts the 6-byte header and the padding: 5 bytes of data
// are padded to 6 and store 12.
void AppendFlicChunk(QByteArray& out, int type, const QByteArray& data)
{
    QByteArray padded = data;
    if (padded.size() & 1)
        padded += '\0';
    PutLe32(out, static_cast<quint32>(padded.size() + 6));
    PutLe16(out, static_cast<quint32>(type));
    out += padded;
}

QByteArray FlicColours(const QList<QRgb>& colours, bool sixBits)
{
    QByteArray data;
    PutLe16(data, 1); // one packet
    data += char(0);  // from index 0
    // A count of 256 does not fit in a byte and is written as 0.
    data += char(0);  // all 256
    for (int i = 0; i < 256; ++i) {
        // The packet promises 256 colours, so a shorter palette is filled up with black.
        const QRgb colour = i < colours.size() ? colours.at(i) : 0;
        // FLI's colours run from 0 to 63: with rounding, 128 becomes 32 and 255 becomes 63.
        for (int part : {qRed(colour), qGreen(colour), qBlue(colour)})
            data += char(sixBits ? (part * 63 + 127) / 255 : part);
    }
    return data;
}

// Every line whole: a packet count, then runs (a positive count and the
// byte to repeat) and stretches (a negative count and the bytes).
QByteArray FlicByteRun(const QImage& pixels)
{
    QByteArray data;
    for (int y = 0; y < pixels.height(); ++y) {
        QByteArray line;
        int packets = 0;
        // Counts are signed bytes here, so 127 is the longest run or stretch.
        AppendRuns(
            pixels.constScanLine(y), pixels.width(), 127,
            [&](qint64 count, quint8 byte) {
                line += char(count);
                line += char(byte);
                ++packets;
            },
            [&](const quint8* bytes, qint64 count) {
                // Three literal bytes are announced by -3, stored as 0xFD.
                line += char(-count);
                line.append(reinterpret_cast<const char*>(bytes), count);
                ++packets;
            });
        data += char(packets < 256 ? packets : 0); // readers of today count pixels instead
        data += line;
    }
    return data;
}

} // namespace

QByteArray WriteAnimatedCursor(const QList<QImage>& frames, const QList<int>& delaysMs)
{
    if (frames.isEmpty() || frames.first().isNull())
        return {};
    // A larger picture is fitted into the largest icon, keeping its
    // proportions.
    const QImage first = FittedInto(frames.first(), kLargestIcon);
    const QSize size = first.size();
    // The list type comes first inside the LIST data, so it is counted in that chunk's size.
    QByteArray icons("fram");
    QByteArray rates;
    bool sameRate = true;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        QImage frame = i == 0 ? first : frames.at(i);
        // The first frame sets the size; others are stretched to it, whatever their proportions.
        if (frame.size() != size)
            frame = frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QByteArray icon = IconOf(frame);
        if (icon.isEmpty())
            return {};
        AppendRiffChunk(icons, "icon", icon);
        // Delays become 60ths of a second: 100 ms gives 6. A delay of 5 ms would round to 0 and is
        // raised to 1.
        const int jiffies = std::max(1, qRound(DelayOf(delaysMs, i) * 60 / 1000.0));
        PutLe32(rates, static_cast<quint32>(jiffies));
        // Compared with the first rate written, which also serves as the header's default.
        sameRate = sameRate && quint32(jiffies) == qFromLittleEndian<quint32>(rates.constData());
    }
    const auto count = static_cast<quint32>(frames.size());
    QByteArray header;
    // Nine fields of four bytes make the 36 that the first one states. The count stands twice, as
    // frames and as steps, because each frame is shown once.
    for (quint32 field : {36u, count, count, quint32(size.width()), quint32(size.height()), 32u, 1u,
                          qFromLittleEndian<quint32>(rates.constData()), 1u /* icons */})
        PutLe32(header, field);
    QByteArray body("ACON");
    AppendRiffChunk(body, "anih", header);
    // With equal rates the header's default is enough, and the table is left out.
    if (!sameRate)
        AppendRiffChunk(body, "rate", rates);
    AppendRiffChunk(body, "LIST", icons);
    QByteArray out;
    AppendRiffChunk(out, "RIFF", body);
    return out;
}

QByteArray WriteFlic(const QList<QImage>& frames, const QList<int>& delaysMs, bool fli)
{
    constexpr int kHeaderBytes = 128;
    constexpr int kColour256 = 4;
    constexpr int kColour64 = 11;
    constexpr int kByteRun = 15;
    // The frame count is a 16-bit field in the header.
    if (frames.isEmpty() || frames.first().isNull() || frames.size() > 0xFFFF)
        return {};
    const QSize size = fli ? QSize(320, 200) : frames.first().size();
    if (size.width() > 0xFFFF || size.height() > 0xFFFF)
        return {};
    // Space for the header, filled in after the loop when the total size is known.
    QByteArray out(kHeaderBytes, '\0');
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const FlicFrame frame = FlicFrameOf(frames.at(i), fli, size);
        QByteArray chunks;
        AppendFlicChunk(chunks, fli ? kColour64 : kColour256, FlicColours(frame.Colours, fli));
        AppendFlicChunk(chunks, kByteRun, FlicByteRun(frame.Pixels));
        // The frame's size includes its own 16-byte header: the size, the type, the chunk count
        // and 8 zero bytes.
        PutLe32(out, static_cast<quint32>(16 + chunks.size()));
        PutLe16(out, 0xF1FA);
        PutLe16(out, 2);
        out.append(8, '\0');
        out += chunks;
    }
    SetLe32(out, 0, static_cast<quint32>(out.size()));
    qToLittleEndian<quint16>(fli ? 0xAF11 : 0xAF12, out.data() + 4);
    qToLittleEndian<quint16>(static_cast<quint16>(frames.size()), out.data() + 6);
    qToLittleEndian<quint16>(static_cast<quint16>(size.width()), out.data() + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(size.height()), out.data() + 10);
    qToLittleEndian<quint16>(8, out.data() + 12); // bits a pixel
    // The header has one speed for the whole animation, so the first frame's delay stands for all.
    const int delay = DelayOf(delaysMs, 0);
    // As an example, 100 ms gives 7; 10 ms would give 0 and is raised to 1.
    if (fli) {
        // In 70ths of a second.
        qToLittleEndian<quint16>(static_cast<quint16>(std::clamp(delay * 70 / 1000, 1, 0xFFFF)),
                                 out.data() + 16);
    } else {
        SetLe32(out, 16, static_cast<quint32>(delay));
        qToLittleEndian<quint16>(1, out.data() + 38); // square pixels
        qToLittleEndian<quint16>(1, out.data() + 40);
        SetLe32(out, 80, kHeaderBytes); // the first frame
        // The second frame begins where the first ends. The first frame's size is read back from
        // its own first field: 1000 bytes place the second at 1128.
        if (frames.size() > 1)
            SetLe32(out, 84,
                    kHeaderBytes + qFromLittleEndian<quint32>(out.constData() + kHeaderBytes));
    }
    return out;
}
