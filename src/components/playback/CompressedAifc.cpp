#include "components/playback/CompressedAifc.h"

#include "components/web/DocumentFile.h"

#include <QtEndian>
#include <algorithm>

namespace {

// How much of a file's start is looked at for its COMM chunk: it follows
// the version chunk at once in the files met, well inside this.
constexpr int kHeadBytes = 4096;

// The field that marks the type found for such a file, holding its code.
constexpr char kCompressionField[] = "compression";
// The fields that mark the type found for AIFC of plain integers under
// QuickTime's codes: where its COMM chunk's body starts, and the code's
// sample size.
constexpr char kIntegersCommField[] = "plain-integers-comm";
constexpr char kIntegersBitsField[] = "plain-integers-bits";

// Within a COMM chunk's body: channels (2 bytes), frames (4), the sample
// size (2), the rate (10), the code (4), then the name as a Pascal string.
constexpr int kSampleSizeAt = 6;
constexpr int kCodeAt = 18;

// decodebin's answers to autoplug-select (its enum is not installed).
constexpr gint kSelectTry = 0;
constexpr gint kSelectSkip = 2;

// Whether GStreamer's AIFF parser reads AIFC samples stored as code.
bool AiffParserReads(const QByteArray& code)
{
    return code == "NONE" || code == "sowt" || code == "fl32" || code == "FL32" || code == "fl64";
}

quint32 ReadBig32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// A code as text: its characters, any outside printable ASCII as '?',
// trailing spaces ("GSM ") dropped.
QString CodeText(const QByteArray& code)
{
    QString text;
    for (const char c : code)
        text.append(c >= 0x20 && c < 0x7f ? QChar::fromLatin1(c) : QChar(u'?'));
    return text.trimmed();
}

void FindCompressedAifc(GstTypeFind* find, gpointer)
{
    const guint64 length = gst_type_find_get_length(find);
    // Peeks fail past the data at hand (all of a file, only what has come
    // of a stream): the largest look that succeeds decides.
    for (const guint size : {kHeadBytes, 1024, 256, 64}) {
        const guint want = length > 0 ? static_cast<guint>(qMin<guint64>(size, length)) : size;
        const guint8* data = gst_type_find_peek(find, 0, want);
        if (!data)
            continue;
        const AifcCompression compression = AifcCompressionOf(
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(want)));
        if (compression.Code.isEmpty() || AiffParserReads(compression.Code))
            return; // left to GStreamer's own finding
        GstCaps* caps = nullptr;
        if (const int bits = PlainIntegerBits(compression.Code)) {
            caps = gst_caps_new_simple("audio/x-aiff", kIntegersCommField, G_TYPE_INT64,
                                       gint64(compression.CommAt), kIntegersBitsField, G_TYPE_INT,
                                       bits, nullptr);
        } else {
            const QByteArray code = CodeText(compression.Code).toLatin1();
            caps = gst_caps_new_simple("audio/x-aiff", kCompressionField, G_TYPE_STRING,
                                       code.constData(), nullptr);
        }
        gst_type_find_suggest(find, GST_TYPE_FIND_MAXIMUM, caps);
        gst_caps_unref(caps);
        return;
    }
}

gboolean RegisterFinder(GstPlugin* plugin)
{
    // Above GStreamer's own AIFF finder, which would name the type without
    // the compression; the same extensions, so that a file's extension
    // puts neither before the other.
    GstCaps* caps = gst_caps_new_empty_simple("audio/x-aiff");
    const gboolean registered =
        gst_type_find_register(plugin, "compressed-aifc", GST_RANK_PRIMARY, FindCompressedAifc,
                               "aif,aiff,aifc", caps, nullptr, nullptr);
    gst_caps_unref(caps);
    return registered;
}

gint OnAutoplugSelect(GstElement*, GstPad*, GstCaps* caps, GstElementFactory* factory, gpointer)
{
    if (!caps || gst_caps_get_size(caps) == 0 ||
        !gst_structure_has_field(gst_caps_get_structure(caps, 0), kCompressionField))
        return kSelectTry;
    const gchar* name = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory));
    return g_str_equal(name, "aiffparse") ? kSelectSkip : kSelectTry;
}

// Where a stream pushed into the parser stands: the file offset of its
// next byte, -1 where no segment in bytes has told it.
struct ParserInput
{
    gint64 Position = -1;
};

// Where the COMM chunk lies and the sample size, from the type found for the
// stream into the parser's pad; false where it is no AIFC of plain integers.
bool PlainIntegersOf(GstPad* sink, gint64* commAt, gint* bits)
{
    // A pulled file's type never comes down as an event: the type finder
    // answers with it when asked.
    GstCaps* caps = gst_pad_get_current_caps(sink);
    if (!caps)
        caps = gst_pad_peer_query_caps(sink, nullptr);
    const bool found =
        gst_caps_get_size(caps) > 0 &&
        gst_structure_get_int64(gst_caps_get_structure(caps, 0), kIntegersCommField, commAt) &&
        gst_structure_get_int(gst_caps_get_structure(caps, 0), kIntegersBitsField, bits);
    gst_caps_unref(caps);
    return found;
}

GstPadProbeReturn OnParserInput(GstPad* sink, GstPadProbeInfo* info, gpointer data)
{
    auto* input = static_cast<ParserInput*>(data);
    if (info->type & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (GST_EVENT_TYPE(event) == GST_EVENT_SEGMENT) {
            const GstSegment* segment = nullptr;
            gst_event_parse_segment(event, &segment);
            input->Position = segment->format == GST_FORMAT_BYTES ? gint64(segment->start) : -1;
        }
        return GST_PAD_PROBE_OK;
    }
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    if (!buffer)
        return GST_PAD_PROBE_OK;
    const auto size = gint64(gst_buffer_get_size(buffer));
    gint64 offset = -1;
    if (info->type & GST_PAD_PROBE_TYPE_PULL) {
        offset = gint64(info->offset);
    } else if (input->Position >= 0) {
        offset = input->Position;
        input->Position += size;
    }
    // The COMM chunk was found within the file's head.
    if (offset < 0 || offset >= kHeadBytes)
        return GST_PAD_PROBE_OK;
    gint64 commAt = 0;
    gint bits = 0;
    if (!PlainIntegersOf(sink, &commAt, &bits) || offset + size <= commAt + kSampleSizeAt ||
        offset >= commAt + kCodeAt + 4)
        return GST_PAD_PROBE_OK;
    // A buffer of its own, its memory copied where it is not writable, so
    // that what the source holds stays as the file is.
    buffer = gst_buffer_make_writable(buffer);
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    GstMapInfo map;
    if (gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
        ShowPlainIntegersToTheParser(reinterpret_cast<char*>(map.data), gint64(map.size), offset,
                                     commAt, bits);
        gst_buffer_unmap(buffer, &map);
    }
    return GST_PAD_PROBE_OK;
}

} // namespace

AifcCompression AifcCompressionOf(const QByteArray& head)
{
    if (head.size() < 12 || !head.startsWith("FORM") || head.mid(8, 4) != "AIFC")
        return {};
    qint64 at = 12;
    while (at + 8 <= head.size()) {
        const quint32 size = ReadBig32(head, at + 4);
        if (head.mid(at, 4) == "COMM") {
            const qint64 body = at + 8;
            if (size < kCodeAt + 4 || body + kCodeAt + 4 > head.size())
                return {};
            AifcCompression compression{head.mid(body + kCodeAt, 4), {}, body};
            const qint64 nameAt = body + kCodeAt + 4;
            if (size > kCodeAt + 4 && nameAt < head.size()) {
                const int length = static_cast<unsigned char>(head.at(nameAt));
                const QByteArray name = head.mid(nameAt + 1, length);
                const bool printable = std::all_of(name.begin(), name.end(),
                                                   [](char c) { return c >= 0x20 && c < 0x7f; });
                if (name.size() == length && kCodeAt + 5 + length <= qint64(size) && printable)
                    compression.Name = QString::fromLatin1(name).trimmed();
            }
            return compression;
        }
        at += 8 + qint64(size) + (size & 1);
    }
    return {};
}

void RecogniseCompressedAifc()
{
    gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "compressedaifc",
                               "AIFC of the compressions the AIFF parser cannot read",
                               RegisterFinder, "1.0", GST_LICENSE_UNKNOWN, "tolvanex", "tolvanex",
                               "tolvanex");
}

void ReadCompressedAifcWithLibav(GstElement* decodebin)
{
    g_signal_connect(decodebin, "autoplug-select", G_CALLBACK(OnAutoplugSelect), nullptr);
}

int PlainIntegerBits(const QByteArray& code)
{
    if (code == "in24")
        return 24;
    if (code == "in32")
        return 32;
    return 0;
}

void ShowPlainIntegersToTheParser(char* piece, qint64 size, qint64 offset, qint64 commAt, int bits)
{
    char sampleSize[2];
    qToBigEndian(static_cast<quint16>(bits), sampleSize);
    const struct
    {
        qint64 At;
        QByteArrayView Bytes;
    } fields[] = {
        {commAt + kSampleSizeAt, QByteArrayView(sampleSize, 2)},
        {commAt + kCodeAt, QByteArrayView("NONE")},
    };
    for (const auto& field : fields) {
        const qint64 from = std::max(field.At, offset);
        const qint64 to = std::min(field.At + field.Bytes.size(), offset + size);
        for (qint64 at = from; at < to; ++at)
            piece[at - offset] = field.Bytes[at - field.At];
    }
}

void ReadPlainIntegerAifcWithTheParser(GstElement* aiffparse)
{
    GstPad* sink = gst_element_get_static_pad(aiffparse, "sink");
    if (!sink)
        return;
    gst_pad_add_probe(sink,
                      static_cast<GstPadProbeType>(GST_PAD_PROBE_TYPE_BUFFER |
                                                   GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                      OnParserInput, new ParserInput,
                      [](gpointer input) { delete static_cast<ParserInput*>(input); });
    gst_object_unref(sink);
}

QString AifcFailureText(const QUrl& source, const QString& text)
{
    if (text.isEmpty() || !source.isLocalFile())
        return text;
    const DocumentStart start = ReadDocumentStart(source.toLocalFile(), kHeadBytes);
    if (start.Error)
        return text;
    const AifcCompression compression = AifcCompressionOf(start.Bytes);
    if (compression.Code.isEmpty() || AiffParserReads(compression.Code) ||
        PlainIntegerBits(compression.Code))
        return text;
    // The file's own name for its compression, else its code; short, for
    // the players' small status display.
    const QString what = compression.Name.isEmpty() ? CodeText(compression.Code) : compression.Name;
    return QStringLiteral("%1 compression cannot be played here.").arg(what);
}
