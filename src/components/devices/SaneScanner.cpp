/*
 * Runs scanners through the SANE library on a thread of their own and brings the answers back to
 * the owner's thread. SaneScanner queues each request to its Worker, which starts the library when
 * first needed, opens the named device for that request alone and posts the answer. A scan sets
 * the options, reads one frame or three, checks them and assembles a picture. Both sides share an
 * atomic number, that of the last cancelled scan, which the worker compares with its own between
 * reads. The owner uses the same numbers to drop answers that come too late.
 */
#include "components/devices/SaneScanner.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <sane/sane.h>
#include <sane/saneopts.h>

#include "components/pictures/PictureDecoder.h"
#include "shared/CLibrary.h"

QString ScannerDevice::DisplayName() const
{
    // Trimming removes the joining space when the vendor or the model is empty; when both are, the
    // bare name is shown.
    QString text = (Vendor + QLatin1Char(' ') + Model).trimmed();
    if (text.isEmpty())
        return Name;
    return text + QStringLiteral(" (") + Name + QLatin1Char(')');
}

int ScanErrorFromSaneStatus(int saneStatus)
{
    // On the number itself: a backend may return statuses the enum lacks.
    switch (saneStatus) {
    case SANE_STATUS_GOOD:
        return ScanError::None;
    case SANE_STATUS_CANCELLED:
        return ScanError::Cancelled;
    case SANE_STATUS_NO_MEM:
        return ScanError::NotEnoughMemory;
    case SANE_STATUS_INVAL:
        return ScanError::InvalidValue;
    case SANE_STATUS_DEVICE_BUSY:
        return ScanError::DeviceBusy;
    // Statuses without a case of their own, such as a paper jam or an open cover, all become
    // Failure. The end-of-data status would too, so ReadFrame tests for it before it translates a
    // status.
    default:
        return ScanError::Failure;
    }
}

namespace {

// The SANE functions the scanner calls, from the library opened on first use.
struct SaneLibrary
{
    explicit SaneLibrary(const char* fileName) : Library(fileName)
    {
        // The pointers are not tested one by one where they are called. Worker::Start asks
        // Library.Usable() before the first call, and every other use comes after a successful
        // Start.
        Library.Resolve(Init, "sane_init");
        Library.Resolve(Exit, "sane_exit");
        Library.Resolve(GetDevices, "sane_get_devices");
        Library.Resolve(Open, "sane_open");
        Library.Resolve(Close, "sane_close");
        Library.Resolve(GetOptionDescriptor, "sane_get_option_descriptor");
        Library.Resolve(ControlOption, "sane_control_option");
        Library.Resolve(Start, "sane_start");
        Library.Resolve(GetParameters, "sane_get_parameters");
        Library.Resolve(Read, "sane_read");
        Library.Resolve(Cancel, "sane_cancel");
    }

    // The installed library, opened by the first call from any thread.
    static const SaneLibrary& Installed()
    {
        // A local static is initialised once even when several threads arrive together, and it
        // lives until the program ends, so a worker may keep a pointer to it.
        static const SaneLibrary library("libsane.so.1");
        return library;
    }

    CLibrary Library;
    // decltype takes each signature from sane.h without calling the function, so the types follow
    // the header while the program need not be linked with the library.
    decltype(&sane_init) Init = nullptr;
    decltype(&sane_exit) Exit = nullptr;
    decltype(&sane_get_devices) GetDevices = nullptr;
    decltype(&sane_open) Open = nullptr;
    decltype(&sane_close) Close = nullptr;
    decltype(&sane_get_option_descriptor) GetOptionDescriptor = nullptr;
    decltype(&sane_control_option) ControlOption = nullptr;
    decltype(&sane_start) Start = nullptr;
    decltype(&sane_get_parameters) GetParameters = nullptr;
    decltype(&sane_read) Read = nullptr;
    decltype(&sane_cancel) Cancel = nullptr;
};

// Turns a null text into an empty string and copies the characters, so the result no longer
// depends on memory the library owns.
QString FromSane(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// An open device, closed on every path out.
class OpenDevice
{
public:
    OpenDevice(const SaneLibrary& sane, const QString& name) : sane_(sane)
    {
        status_ = sane_.Open(name.toUtf8().constData(), &handle_);
        // A null handle is the sign of a failed open: the callers test it, and the destructor then
        // has nothing to cancel or close. The status is kept for OpenError.
        if (status_ != SANE_STATUS_GOOD)
            handle_ = nullptr;
    }
    ~OpenDevice()
    {
        if (handle_) {
            // An early return can leave a scan running, for instance when the parameters of a
            // frame are refused after sane_start. Cancelling ends it before the handle is closed.
            sane_.Cancel(handle_);
            sane_.Close(handle_);
        }
    }
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;

    SANE_Handle Handle() const { return handle_; }
    // The code of a failed open; a device the library does not know is gone.
    int OpenError() const
    {
        return status_ == SANE_STATUS_INVAL ? ScanError::NoDevice
                                            : ScanErrorFromSaneStatus(status_);
    }

    // The option of that name, -1 when the device has none.
    int Find(const char* name) const
    {
        // In SANE, option 0 holds the number of options, itself included, so the named ones run
        // from 1 to count - 1. A descriptor may have no name, as group headings often do, hence
        // the null test before strcmp.
        SANE_Int count = 0;
        if (sane_.ControlOption(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) !=
            SANE_STATUS_GOOD)
            return -1;
        for (SANE_Int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* d = sane_.GetOptionDescriptor(handle_, i);
            if (d && d->name && std::strcmp(d->name, name) == 0)
                return i;
        }
        return -1;
    }
    const SANE_Option_Descriptor* Descriptor(int option) const
    {
        // Refuses both the -1 of a failed Find and the counting option 0. The methods built on it
        // can therefore be given the result of Find untested: they answer false, an empty text, 0
        // or an invalid-value status.
        return option > 0 ? sane_.GetOptionDescriptor(handle_, option) : nullptr;
    }
    bool IsActive(int option) const
    {
        const SANE_Option_Descriptor* d = Descriptor(option);
        return d && SANE_OPTION_IS_ACTIVE(d->cap);
    }

    QString GetString(int option) const
    {
        const SANE_Option_Descriptor* d = Descriptor(option);
        if (!d || d->type != SANE_TYPE_STRING || d->size <= 0)
            return {};
        // The extra zero byte ends the text even if the backend fills the whole size of the option
        // without a terminator.
        QByteArray buffer(d->size + 1, '\0');
        if (sane_.ControlOption(handle_, option, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) !=
            SANE_STATUS_GOOD)
            return {};
        return QString::fromUtf8(buffer.constData());
    }
    // A number option as a whole number (fixed-point values rounded).
    int GetNumber(int option) const
    {
        const SANE_Option_Descriptor* d = Descriptor(option);
        if (!d || d->size < static_cast<SANE_Int>(sizeof(SANE_Word)))
            return 0;
        // Options may hold several words; the first is the value here.
        QList<SANE_Word> words(std::max<qsizetype>(1, d->size / sizeof(SANE_Word)));
        if (sane_.ControlOption(handle_, option, SANE_ACTION_GET_VALUE, words.data(), nullptr) !=
            SANE_STATUS_GOOD)
            return 0;
        // A fixed-point word counts in steps of 1/65536: 9830400 is 150.0 and gives 150, while
        // 299.6 gives 300. Adding 0.5 and cutting off rounds correctly for values that are not
        // negative, as resolutions are.
        return d->type == SANE_TYPE_FIXED ? static_cast<int>(SANE_UNFIX(words[0]) + 0.5)
                                          : static_cast<int>(words[0]);
    }

    // Sets an option from a value of the matching kind; the library's status.
    SANE_Status Set(int option, const QVariant& value)
    {
        const SANE_Option_Descriptor* d = Descriptor(option);
        if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap))
            return SANE_STATUS_INVAL;
        switch (d->type) {
        case SANE_TYPE_STRING: {
            QByteArray buffer = value.toString().toUtf8();
            // The size of a string option includes the terminating zero, so a text of 4 bytes
            // needs a size of at least 5. A longer text is refused, not cut. The buffer is then
            // filled with zeros to the full size, because the backend may access that many bytes.
            if (buffer.size() >= d->size)
                return SANE_STATUS_INVAL;
            buffer.resize(d->size, '\0');
            return sane_.ControlOption(handle_, option, SANE_ACTION_SET_VALUE, buffer.data(),
                                       nullptr);
        }
        case SANE_TYPE_BOOL: {
            SANE_Word word = value.toBool() ? SANE_TRUE : SANE_FALSE;
            return sane_.ControlOption(handle_, option, SANE_ACTION_SET_VALUE, &word, nullptr);
        }
        case SANE_TYPE_INT:
        case SANE_TYPE_FIXED: {
            // Only options of exactly one word are set here. For an option of several words, such
            // as a gamma table, the backend would read on past the single word it is given.
            if (d->size != static_cast<SANE_Int>(sizeof(SANE_Word)))
                return SANE_STATUS_INVAL;
            SANE_Word word = d->type == SANE_TYPE_FIXED ? SANE_FIX(value.toDouble())
                                                        : static_cast<SANE_Word>(value.toInt());
            return sane_.ControlOption(handle_, option, SANE_ACTION_SET_VALUE, &word, nullptr);
        }
        default:
            return SANE_STATUS_INVAL;
        }
    }

private:
    const SaneLibrary& sane_;
    SANE_Handle handle_ = nullptr;
    SANE_Status status_ = SANE_STATUS_GOOD;
};

QStringList StringChoices(const SANE_Option_Descriptor* d)
{
    QStringList choices;
    if (d && d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        // The list ends with a null pointer. A missing descriptor or another kind of constraint
        // gives an empty list.
        for (const SANE_String_Const* s = d->constraint.string_list; s && *s; ++s)
            choices.append(QString::fromUtf8(*s));
    }
    return choices;
}

// The resolutions offered: the device's list, or for a range the usual
// steps inside it (its ends when none of them fits).
QList<int> ResolutionChoices(const SANE_Option_Descriptor* d)
{
    QList<int> choices;
    if (!d)
        return choices;
    const bool fixed = d->type == SANE_TYPE_FIXED;
    auto toInt = [fixed](SANE_Word w) {
        return fixed ? static_cast<int>(SANE_UNFIX(w) + 0.5) : static_cast<int>(w);
    };
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
        // The first word of a SANE word list is the number of values after it: {3, 75, 150, 300}
        // offers 75, 150 and 300.
        const SANE_Int count = d->constraint.word_list[0];
        for (SANE_Int i = 1; i <= count; ++i)
            choices.append(toInt(d->constraint.word_list[i]));
    } else if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        const int low = toInt(d->constraint.range->min);
        const int high = toInt(d->constraint.range->max);
        // A range of 100 to 250 offers 100, 150 and 200. A range of 60 to 70 contains none of the
        // steps, so its ends 60 and 70 are offered, or a single value when both ends are equal.
        for (int step : {50, 75, 100, 150, 200, 300, 600, 1200, 2400}) {
            if (step >= low && step <= high)
                choices.append(step);
        }
        if (choices.isEmpty()) {
            choices.append(low);
            if (high != low)
                choices.append(high);
        }
    }
    // Sorting comes first because std::unique removes only equal neighbours. Duplicates can come
    // from rounding: 99.8 and 100.2 both become 100.
    std::sort(choices.begin(), choices.end());
    choices.erase(std::unique(choices.begin(), choices.end()), choices.end());
    return choices;
}

// One frame's bytes as the device sent them, with its parameters.
struct Frame
{
    SANE_Parameters Parameters{};
    QByteArray Bytes;
    // Set by ReadFrame once the frame is complete. The height of the picture is taken from here,
    // since Parameters.lines is -1 when the device did not know it beforehand.
    int Lines = 0;
};

// The sample of channel c of pixel x in a line of a frame.
inline quint16 Sample(const uchar* line, int x, int channels, int c, int depth)
{
    // Samples lie channel by channel within a pixel. In a three-channel line of depth 1, channel 1
    // of pixel 3 has index 3 * 3 + 1 = 10, which is byte 1, bit 5, as the highest bit comes first.
    // For a single-colour frame channels is 1 and c is 0.
    const int index = x * channels + c;
    switch (depth) {
    case 1:
        return (line[index / 8] >> (7 - index % 8)) & 1;
    case 8:
        return line[index];
    default: {
        quint16 value;
        std::memcpy(&value, line + 2 * index, 2); // the machine's byte order
        return value;
    }
    }
}

// The picture of the frames read: grey or colour at the scan's depth.
QImage AssembleImage(const QList<Frame>& frames)
{
    // Relies on the checks made before: CheckFrame has ensured that bytes_per_line covers the
    // width and that all frames share width, depth and line size, and DoScan that three
    // single-colour frames have the same number of lines and one colour each.
    const SANE_Parameters& first = frames.first().Parameters;
    const int width = first.pixels_per_line;
    const int height = frames.first().Lines;
    const int depth = first.depth;
    const bool gray = first.format == SANE_FRAME_GRAY;
    const int bytesPerLine = first.bytes_per_line;

    if (gray) {
        const QByteArray& bytes = frames.first().Bytes;
        if (depth == 1) {
            // A set bit is black.
            QImage image(width, height, QImage::Format_Mono);
            image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            // Lines are copied one at a time because the padding of the device's lines need not
            // match that of QImage, which aligns lines to 4 bytes. Only the used bytes are taken:
            // 1001 pixels need (1001 + 7) / 8 = 126. Both sides store the leftmost pixel in the
            // highest bit, so the bytes go over unchanged.
            const int used = (width + 7) / 8;
            for (int y = 0; y < height; ++y)
                std::memcpy(image.scanLine(y), bytes.constData() + y * bytesPerLine, used);
            return image;
        }
        QImage image(width, height,
                     depth == 8 ? QImage::Format_Grayscale8 : QImage::Format_Grayscale16);
        const int used = width * depth / 8;
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), bytes.constData() + y * bytesPerLine, used);
        return image;
    }

    // Colour: one RGB frame, or a red, a green and a blue frame in any order.
    const uchar* planes[3] = {nullptr, nullptr, nullptr};
    // With an RGB frame all three planes point to the same bytes and the colour number picks the
    // sample. With separate frames each plane has its own bytes and one sample per pixel, so the
    // channel is 0. The planes point into the frames and hold no data themselves.
    int channelOf[3] = {0, 1, 2};
    int channels = 3;
    if (first.format == SANE_FRAME_RGB) {
        for (int c = 0; c < 3; ++c)
            planes[c] = reinterpret_cast<const uchar*>(frames.first().Bytes.constData());
    } else {
        channels = 1;
        for (const Frame& frame : frames) {
            const int c = frame.Parameters.format == SANE_FRAME_RED     ? 0
                          : frame.Parameters.format == SANE_FRAME_GREEN ? 1
                                                                        : 2;
            planes[c] = reinterpret_cast<const uchar*>(frame.Bytes.constData());
            channelOf[c] = 0;
        }
    }
    if (depth == 16) {
        // This format keeps all 16 bits of each colour; its fourth component is unused and must be
        // filled with the maximum.
        QImage image(width, height, QImage::Format_RGBX64);
        for (int y = 0; y < height; ++y) {
            auto* out = reinterpret_cast<QRgba64*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                quint16 rgb[3];
                for (int c = 0; c < 3; ++c)
                    rgb[c] = Sample(planes[c] + y * bytesPerLine, x, channels,
                                    channels == 3 ? c : channelOf[c], 16);
                out[x] = QRgba64::fromRgba64(rgb[0], rgb[1], rgb[2], 0xffff);
            }
        }
        return image;
    }
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* out = image.scanLine(y);
        // Here the device's layout is already that of the image, three bytes per pixel in the
        // order red, green, blue, so whole lines can be copied.
        if (depth == 8 && channels == 3) {
            std::memcpy(out, planes[0] + y * bytesPerLine, width * 3);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                const quint16 value = Sample(planes[c] + y * bytesPerLine, x, channels,
                                             channels == 3 ? c : channelOf[c], depth);
                // In a colour scan a set bit means full intensity, the reverse of a one-bit grey
                // scan, where it means black.
                out[x * 3 + c] = depth == 1 ? (value ? 255 : 0) : static_cast<uchar>(value);
            }
        }
    }
    return image;
}

int BitsOf(const QList<Frame>& frames)
{
    const SANE_Parameters& p = frames.first().Parameters;
    const int perChannel = p.depth;
    // Grey gives 1, 8 or 16 bits and colour 24 or 48. One-bit colour also counts as 24, because
    // AssembleImage widens it to a byte per channel.
    return p.format == SANE_FRAME_GRAY ? perChannel : (perChannel == 1 ? 24 : 3 * perChannel);
}

} // namespace

// --- The worker ---------------------------------------------------------------

class SaneScanner::Worker : public QObject
{
public:
    Worker(QObject* owner, std::shared_ptr<std::atomic<int>> cancelledScan, QString libraryFile)
        : owner_(owner), cancelledScan_(std::move(cancelledScan)),
          libraryFile_(std::move(libraryFile))
    {}
    // Exit runs before the members are destroyed, while ownLibrary_, if there is one, still
    // exists.
    ~Worker() override { Exit(); }

    void Exit()
    {
        // The flag pairs each successful sane_init with one sane_exit; a library that never
        // started is not told to exit.
        if (started_)
            sane_->Exit();
        started_ = false;
    }

    int Start()
    {
        // Every request begins here, so the library is loaded and initialised only when something
        // is first asked of it. Only success is remembered: after a failed sane_init the next
        // request tries again with the library object already made.
        if (started_)
            return ScanError::None;
        if (!sane_) {
            if (libraryFile_.isEmpty()) {
                sane_ = &SaneLibrary::Installed();
            } else {
                ownLibrary_ = std::make_unique<SaneLibrary>(libraryFile_.toLocal8Bit().constData());
                sane_ = ownLibrary_.get();
            }
        }
        // A missing library is a missing source manager; the log names it.
        if (!sane_->Library.Usable())
            return ScanError::NoScanningLibrary;
        SANE_Int version = 0;
        if (sane_->Init(&version, nullptr) != SANE_STATUS_GOOD)
            return ScanError::NoScanningLibrary;
        started_ = true;
        return ScanError::None;
    }

    // Runs fn on the owner's thread, unless the owner is gone.
    template <typename Fn> void Post(Fn fn) { QMetaObject::invokeMethod(owner_, std::move(fn)); }

    void ListDevices(std::function<void(int, QList<ScannerDevice>)> done)
    {
        QList<ScannerDevice> devices;
        int code = Start();
        if (code == ScanError::None) {
            const SANE_Device** list = nullptr;
            // SANE_FALSE asks for network devices as well as those attached to this machine. The
            // list and its texts belong to the library and may change with the next such call, so
            // they are copied before the answer is posted.
            const SANE_Status status = sane_->GetDevices(&list, SANE_FALSE);
            if (status != SANE_STATUS_GOOD)
                code = ScanErrorFromSaneStatus(status);
            for (const SANE_Device** d = list; d && *d; ++d) {
                devices.append({FromSane((*d)->name), FromSane((*d)->vendor), FromSane((*d)->model),
                                FromSane((*d)->type)});
            }
            // An empty list is reported as an error, so a caller that gets None has at least one
            // device.
            if (code == ScanError::None && devices.isEmpty())
                code = ScanError::NoDevice;
        }
        Post([done = std::move(done), code, devices] { done(code, devices); });
    }

    void ReadOptions(const QString& name, std::function<void(int, ScanOptions)> done)
    {
        ScanOptions options;
        int code = Start();
        if (code == ScanError::None) {
            // The device is closed at the end of this block, before the answer is posted. A scan
            // that the caller starts on receiving the options therefore does not find the device
            // still held by this request.
            OpenDevice device(*sane_, name);
            if (!device.Handle()) {
                code = device.OpenError();
            } else {
                const int mode = device.Find(SANE_NAME_SCAN_MODE);
                // An option that is missing or inactive leaves its fields in options untouched and
                // is no error, since many devices lack one of the three.
                if (device.IsActive(mode)) {
                    options.Modes = StringChoices(device.Descriptor(mode));
                    options.Mode = device.GetString(mode);
                }
                const int resolution = device.Find(SANE_NAME_SCAN_RESOLUTION);
                if (device.IsActive(resolution)) {
                    options.Resolutions = ResolutionChoices(device.Descriptor(resolution));
                    options.Resolution = device.GetNumber(resolution);
                }
                const int source = device.Find(SANE_NAME_SCAN_SOURCE);
                if (device.IsActive(source)) {
                    options.Sources = StringChoices(device.Descriptor(source));
                    options.Source = device.GetString(source);
                }
            }
        }
        Post([done = std::move(done), code, options] { done(code, options); });
    }

    void Scan(int number, const QString& name, const ScanSettings& settings,
              std::function<void(int)> progress, std::function<void(int, PictureValue)> done)
    {
        PictureValue picture;
        // DoScan opens and closes the device itself, so the device is free again before done is
        // posted.
        const int code = DoScan(number, name, settings, progress, picture);
        if (Cancelled(number))
            return; // the owner reported it when Cancel was asked for
        Post([done = std::move(done), code, picture] { done(code, picture); });
    }

private:
    // Only an equal number counts as cancelled. A scan started after a Cancel has a higher number
    // and is not affected by it.
    bool Cancelled(int number) const { return cancelledScan_->load() == number; }

    int DoScan(int number, const QString& name, const ScanSettings& settings,
               const std::function<void(int)>& progress, PictureValue& picture)
    {
        if (const int code = Start())
            return code;
        OpenDevice device(*sane_, name);
        if (!device.Handle())
            return device.OpenError();

        // The source and mode first: they decide which other options are active.
        auto set = [&device](const char* option, const QVariant& value) {
            // The option is looked up at each call because setting one option can change the
            // descriptors of others. A missing option is skipped, and the status of Set is not
            // used: the scan goes on with whatever the device then has.
            const int index = device.Find(option);
            if (index > 0)
                device.Set(index, value);
        };
        if (!settings.Source.isEmpty())
            set(SANE_NAME_SCAN_SOURCE, settings.Source);
        if (!settings.Mode.isEmpty())
            set(SANE_NAME_SCAN_MODE, settings.Mode);
        if (settings.Resolution > 0)
            set(SANE_NAME_SCAN_RESOLUTION, settings.Resolution);
        for (const auto& [option, value] : settings.MoreOptions)
            set(option.toUtf8().constData(), value);
        // Read back after all options are set, because a device may round the requested value and
        // MoreOptions may change it. The result is 0 when there is no such option, and the picture
        // then gets no resolution.
        const int dpi = device.GetNumber(device.Find(SANE_NAME_SCAN_RESOLUTION));

        QList<Frame> frames;
        // Percentages start at 0 and -1 stands for an unknown height, so -2 differs from both and
        // the first report is always passed on.
        int lastPercent = -2;
        for (;;) {
            // Catches a scan cancelled while it was still queued, before the device moves, as well
            // as one cancelled between two frames.
            if (Cancelled(number))
                return ScanError::Cancelled;
            SANE_Status status = sane_->Start(device.Handle());
            if (status != SANE_STATUS_GOOD)
                return ScanErrorFromSaneStatus(status);
            Frame frame;
            status = sane_->GetParameters(device.Handle(), &frame.Parameters);
            if (status != SANE_STATUS_GOOD)
                return ScanErrorFromSaneStatus(status);
            // The check must come before ReadFrame, which divides by the width and the line size
            // and reserves memory for the announced height.
            if (const int code = CheckFrame(frame.Parameters, frames))
                return code;
            const int expectedFrames = frame.Parameters.format == SANE_FRAME_GRAY ||
                                               frame.Parameters.format == SANE_FRAME_RGB
                                           ? 1
                                           : 3;
            const int code = ReadFrame(number, device.Handle(), frame, [&](qint64 bytes) {
                int percent = -1;
                if (frame.Parameters.lines > 0) {
                    // The three frames of a colour scan count as one job. With 100 lines of 1000
                    // bytes each the total is 300000; 50000 bytes into the second frame, 100000 +
                    // 50000 are done, which gives 50 percent. A report goes out only when the
                    // whole percentage changes.
                    const qint64 total = qint64(frame.Parameters.lines) *
                                         frame.Parameters.bytes_per_line * expectedFrames;
                    const qint64 done = qint64(frames.size()) * frame.Parameters.lines *
                                            frame.Parameters.bytes_per_line +
                                        bytes;
                    percent = static_cast<int>(done * 100 / std::max<qint64>(1, total));
                }
                if (percent != lastPercent && progress) {
                    lastPercent = percent;
                    Post([progress, percent] { progress(percent); });
                }
            });
            if (code)
                return code;
            const bool last = frame.Parameters.last_frame;
            frames.append(std::move(frame));
            // Three frames end the loop even if the device never marks a last one. A grey or RGB
            // frame not marked as the last leads to another round, where CheckFrame refuses
            // whatever frame follows it.
            if (last || frames.size() >= 3)
                break;
        }
        if (frames.first().Parameters.format != SANE_FRAME_GRAY &&
            frames.first().Parameters.format != SANE_FRAME_RGB) {
            // Three single-colour frames, one of each, the same size.
            int seen = 0;
            for (const Frame& f : frames) {
                // Red, green and blue have consecutive numbers and set bits 1, 2 and 4, which make
                // 7 together. Two red frames and a blue one give 5 and fail, as does a scan that
                // ended after two frames.
                seen |= 1 << (f.Parameters.format - SANE_FRAME_RED);
                if (f.Lines != frames.first().Lines)
                    return ScanError::Failure;
            }
            if (seen != 7)
                return ScanError::Failure;
        }
        QImage image = AssembleImage(frames);
        if (image.isNull())
            return ScanError::NotEnoughMemory;
        if (dpi > 0) {
            // An inch is 0.0254 m, so 300 dots per inch become 11811 per metre.
            const int dotsPerMeter = static_cast<int>(dpi / 0.0254 + 0.5);
            image.setDotsPerMeterX(dotsPerMeter);
            image.setDotsPerMeterY(dotsPerMeter);
        }
        picture = PictureValue::FromImage(image);
        // Set from the frames because the image may use a wider format than the scan had.
        picture.BitsPerPixel = BitsOf(frames);
        if (dpi > 0)
            picture.DotsPerInch = QSize(dpi, dpi);
        return ScanError::None;
    }

    // Whether the frame's parameters describe a picture we can hold.
    static int CheckFrame(const SANE_Parameters& p, const QList<Frame>& before)
    {
        const bool knownFormat = p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB ||
                                 p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN ||
                                 p.format == SANE_FRAME_BLUE;
        if (!knownFormat || (p.depth != 1 && p.depth != 8 && p.depth != 16))
            return ScanError::Failure;
        // A height of -1 means that the device does not know it yet, as with hand or sheet-fed
        // scanners; 0 and other negative values are refused.
        if (p.pixels_per_line <= 0 || p.lines == 0 || p.lines < -1)
            return ScanError::Failure;
        // An unknown height counts as 0 pixels here, so only the width is limited at this point;
        // ReadFrame applies the limits to the height as the lines arrive.
        if (p.pixels_per_line > DecodeLimits::MaxSide || p.lines > DecodeLimits::MaxSide ||
            qint64(p.pixels_per_line) * std::max(p.lines, 0) > DecodeLimits::MaxPixels)
            return ScanError::NotEnoughMemory;
        const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
        // The bytes a line must have, rounded up: 1001 pixels of one-bit RGB need (3003 + 7) / 8 =
        // 376. A shorter line would make AssembleImage read beyond it; a longer one is accepted as
        // padding up to 4096 bytes.
        const qint64 needed = (qint64(p.pixels_per_line) * channels * p.depth + 7) / 8;
        if (p.bytes_per_line < needed || p.bytes_per_line > needed + 4096)
            return ScanError::Failure;
        if (!before.isEmpty()) {
            const SANE_Parameters& first = before.first().Parameters;
            const bool single = p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB;
            const bool firstSingle =
                first.format != SANE_FRAME_GRAY && first.format != SANE_FRAME_RGB;
            // Only single-colour frames may follow one another, and they must match the first in
            // depth, width and line size, because AssembleImage applies the first frame's
            // parameters to all of them.
            if (!single || !firstSingle || p.depth != first.depth ||
                p.pixels_per_line != first.pixels_per_line ||
                p.bytes_per_line != first.bytes_per_line)
                return ScanError::Failure;
        }
        return ScanError::None;
    }

    // Reads one frame whole. A device that ends early, or sends more than it
    // announced, fails the scan; an unknown height grows up to the limits.
    int ReadFrame(int number, SANE_Handle handle, Frame& frame,
                  const std::function<void(qint64)>& onBytes)
    {
        const SANE_Parameters& p = frame.Parameters;
        const qint64 lineBytes = p.bytes_per_line;
        const bool knownHeight = p.lines > 0;
        const qint64 expected = knownHeight ? lineBytes * p.lines : -1;
        // Both limits expressed in lines: the longest side allowed, and the number of lines of
        // this width that fit into the pixel limit.
        const qint64 maxLines =
            std::min<qint64>(DecodeLimits::MaxSide, DecodeLimits::MaxPixels / p.pixels_per_line);
        if (knownHeight)
            frame.Bytes.reserve(expected);
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (;;) {
            // The cancelled number is looked at between reads only, so a read that blocks delays
            // the end of the scan until it returns.
            if (Cancelled(number)) {
                sane_->Cancel(handle);
                return ScanError::Cancelled;
            }
            SANE_Int length = 0;
            const SANE_Status status =
                sane_->Read(handle, reinterpret_cast<SANE_Byte*>(buffer.data()),
                            static_cast<SANE_Int>(buffer.size()), &length);
            // This is the normal end of a frame; whether all of it arrived is checked after the
            // loop. A good status with a length of 0 just leads to the next read.
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD) {
                sane_->Cancel(handle);
                return ScanErrorFromSaneStatus(status);
            }
            if (length < 0 || length > buffer.size())
                return ScanError::Failure;
            // Tested before appending, so the bytes never grow past the announced size.
            if (knownHeight && frame.Bytes.size() + length > expected) {
                sane_->Cancel(handle);
                return ScanError::Failure;
            }
            // The division ignores an incomplete line. With lines of 1000 bytes and a limit of
            // 5000 lines, 5000999 bytes still pass and 5001000 do not.
            if (!knownHeight && (frame.Bytes.size() + length) / lineBytes > maxLines) {
                sane_->Cancel(handle);
                return ScanError::NotEnoughMemory;
            }
            frame.Bytes.append(buffer.constData(), length);
            onBytes(frame.Bytes.size());
        }
        if (knownHeight) {
            if (frame.Bytes.size() != expected)
                return ScanError::Failure;
            frame.Lines = p.lines;
        } else {
            // The height follows from the bytes received. No full line at all, or a last line cut
            // short, fails the scan.
            frame.Lines = static_cast<int>(frame.Bytes.size() / lineBytes);
            if (frame.Lines == 0 || frame.Bytes.size() % lineBytes != 0)
                return ScanError::Failure;
        }
        return ScanError::None;
    }

    QObject* owner_;
    // Written by the owner and read on the scanner thread, hence atomic. It is shared so that it
    // lasts as long as either side still uses it.
    std::shared_ptr<std::atomic<int>> cancelledScan_;
    QString libraryFile_; // empty for the installed library
    std::unique_ptr<SaneLibrary> ownLibrary_;
    // Points to the installed library or to ownLibrary_; null until the first Start.
    const SaneLibrary* sane_ = nullptr;
    bool started_ = false;
};

// --- The owner ------------------------------------------------------------------

SaneScanner::SaneScanner(QObject* parent) : SaneScanner(QString(), parent) {}

SaneScanner::SaneScanner(const QString& libraryFile, QObject* parent)
    : QObject(parent), thread_(new QThread(this)),
      cancelledScan_(std::make_shared<std::atomic<int>>(0))
{
    thread_->setObjectName(QStringLiteral("Scanner"));
    // The worker gets its owner as a plain pointer and not as its QObject parent, because an
    // object with a parent cannot be moved to another thread.
    worker_ = new Worker(this, cancelledScan_, libraryFile);
    worker_->moveToThread(thread_);
    thread_->start();
}

SaneScanner::~SaneScanner()
{
    // Whatever runs is dropped; the library is closed on its own thread.
    cancelledScan_->store(scanNumber_);
    // The cancelled number is stored before this, so that a scan being read returns at its next
    // check and the thread becomes free for the deletion. Requests queued earlier come before it
    // and can still use the worker.
    QMetaObject::invokeMethod(worker_, [worker = worker_] { delete worker; });
    thread_->quit();
    if (!thread_->wait(10000)) {
        // A device that never answers keeps its thread; the program goes on.
        thread_->setParent(nullptr);
    }
}

void SaneScanner::ListDevices(std::function<void(int, QList<ScannerDevice>)> done)
{
    // The worker pointer is copied into the call, which runs on the scanner thread and so touches
    // no member of this object. It is mutable because done is moved onwards; done itself runs
    // later on the owner's thread.
    QMetaObject::invokeMethod(worker_, [worker = worker_, done = std::move(done)]() mutable {
        worker->ListDevices(std::move(done));
    });
}

void SaneScanner::ReadOptions(const QString& device, std::function<void(int, ScanOptions)> done)
{
    QMetaObject::invokeMethod(worker_,
                              [worker = worker_, device, done = std::move(done)]() mutable {
                                  worker->ReadOptions(device, std::move(done));
                              });
}

void SaneScanner::Scan(const QString& device, const ScanSettings& settings,
                       std::function<void(int)> progress,
                       std::function<void(int, PictureValue)> done)
{
    // The number identifies this scan in every later answer. If an earlier scan is still pending,
    // its done is replaced below, and its answers no longer match the current number and are
    // dropped.
    const int number = ++scanNumber_;
    pendingDone_ = std::move(done);
    auto finished = [this, number](int code, PictureValue picture) {
        // Also drops an answer that was already posted when Cancel took pendingDone_ away, so done
        // is called at most once for a scan.
        if (number != scanNumber_ || !pendingDone_)
            return;
        // The callback is taken out and the member cleared before the call, because it may start
        // another scan, which stores a new pendingDone_. Clearing is explicit since a moved-from
        // std::function need not be empty.
        auto call = std::move(pendingDone_);
        pendingDone_ = nullptr;
        call(code, std::move(picture));
    };
    auto onProgress = [this, number, progress = std::move(progress)](int percent) {
        // Progress posted before a cancel or the end of the scan can arrive afterwards; it is not
        // passed on.
        if (number == scanNumber_ && pendingDone_ && progress)
            progress(percent);
    };
    QMetaObject::invokeMethod(worker_, [worker = worker_, number, device, settings,
                                        onProgress = std::move(onProgress),
                                        finished = std::move(finished)]() mutable {
        worker->Scan(number, device, settings, std::move(onProgress), std::move(finished));
    });
}

void SaneScanner::Cancel()
{
    // Without a pending scan nothing is reported, so a second Cancel has no effect.
    if (!pendingDone_)
        return;
    cancelledScan_->store(scanNumber_);
    // The caller is told at once, within Cancel itself, while the device may still be finishing a
    // read. The worker posts no result of its own for a cancelled scan. As in Scan, the member is
    // cleared first so that the callback may start a new scan.
    auto call = std::move(pendingDone_);
    pendingDone_ = nullptr;
    call(ScanError::Cancelled, PictureValue());
}
