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
        const QByteArray code = CodeText(compression.Code).toLatin1();
        GstCaps* caps = gst_caps_new_simple("audio/x-aiff", kCompressionField, G_TYPE_STRING,
                                            code.constData(), nullptr);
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

} // namespace

AifcCompression AifcCompressionOf(const QByteArray& head)
{
    if (head.size() < 12 || !head.startsWith("FORM") || head.mid(8, 4) != "AIFC")
        return {};
    qint64 at = 12;
    while (at + 8 <= head.size()) {
        const quint32 size = ReadBig32(head, at + 4);
        if (head.mid(at, 4) == "COMM") {
            // Channels, frames, sample size, rate (18 bytes), the code, then
            // the name as a Pascal string.
            constexpr int kCodeAt = 18;
            const qint64 body = at + 8;
            if (size < kCodeAt + 4 || body + kCodeAt + 4 > head.size())
                return {};
            AifcCompression compression{head.mid(body + kCodeAt, 4), {}};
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

QString AifcFailureText(const QUrl& source, const QString& text)
{
    if (text.isEmpty() || !source.isLocalFile())
        return text;
    const DocumentStart start = ReadDocumentStart(source.toLocalFile(), kHeadBytes);
    if (start.Error)
        return text;
    const AifcCompression compression = AifcCompressionOf(start.Bytes);
    if (compression.Code.isEmpty() || AiffParserReads(compression.Code))
        return text;
    // The file's own name for its compression, else its code; short, for
    // the players' small status display.
    const QString what = compression.Name.isEmpty() ? CodeText(compression.Code) : compression.Name;
    return QStringLiteral("%1 compression cannot be played here.").arg(what);
}
