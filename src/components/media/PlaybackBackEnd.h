#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>

class QIODevice;
class QWidget;

// What the players ask of a media back end, behind a plain interface. The
// back end is a module of its own (tolvanex-playback.so beside the
// program), loaded when the first file or track is played: the program
// starts without the multimedia libraries and the sound codecs they pull in.
class PlaybackBackEnd : public QObject
{
    Q_OBJECT

public:
    enum class Status { NoMedia, Loading, Loaded, Stalled, Buffering, Buffered, Ended, Invalid };
    enum class State { Stopped, Playing, Paused };

    using QObject::QObject;

    // An empty address unloads what was set.
    virtual void SetSource(const QUrl& url) = 0;
    virtual QUrl Source() const = 0;
    // Plays the bytes device serves; name tells their format by its
    // extension. device must outlive its use; null unloads.
    virtual void SetSourceDevice(QIODevice* device, const QUrl& name) = 0;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // In milliseconds.
    virtual qint64 Position() const = 0;
    virtual void SetPosition(qint64 ms) = 0;
    virtual qint64 Duration() const = 0;

    virtual Status MediaStatus() const = 0;
    virtual State PlaybackState() const = 0;
    virtual bool HasVideo() const = 0;
    // The back end's text for its last error; may be empty.
    virtual QString ErrorText() const = 0;

    // 0 to 1.
    virtual void SetVolume(float volume) = 0;
    virtual void SetMuted(bool muted) = 0;

    // Makes the widget the pictures are drawn in, a child of parent, and
    // sends the pictures there; once per back end, before any file. A file
    // starts and plays whether the widget shows or not, and however long
    // the interface thread takes to draw it.
    virtual QWidget* MakeVideoOutput(QWidget* parent) = 0;
    // The pictures' own size; empty before they are known or without an
    // output.
    virtual QSize VideoSize() const = 0;

signals:
    void DurationChanged(qint64 ms);
    void PositionChanged(qint64 ms);
    void MediaStatusChanged();
    void PlaybackStateChanged();
    void HasVideoChanged();
    void ErrorOccurred(const QString& text);
    // From the event loop, also when the back end learns the size on a
    // thread of its own.
    void VideoSizeChanged();
};

class PlaybackFactory
{
public:
    // The back end is a child of parent.
    virtual PlaybackBackEnd* MakePlayback(QObject* parent) = 0;
    // Loads what the first back end needs (libraries, plugins, sound
    // devices), so that making one on the interface thread is quick. Called
    // once, off the interface thread, before any back end is made.
    virtual void Prepare() {}
    // Loads what the players' usual files need beyond that (their formats'
    // demuxers and decoders), so that the first file of each kind starts
    // at once. Off the interface thread, after Prepare; back ends may play
    // meanwhile.
    virtual void LoadFormats() {}

protected:
    virtual ~PlaybackFactory() = default;
};

// The back ends: the module loaded on the first call (from the program's
// folder unless UsePlaybackModule named another file), or the factory given
// to UsePlayback. Null when the module cannot be loaded; error then says
// why, naming the module's file.
PlaybackFactory* Playback(QString* error = nullptr);

// Loading the module and preparing it take seconds on a busy machine, so
// they run on a thread of their own: started by the first call, once per
// process. ready runs on the interface thread, in receiver's context, once
// the back ends are prepared or failed to load (Playback(&error) says why);
// not at all when receiver is gone by then. A player waits for this before
// it makes its back end, so the window keeps answering meanwhile.
void PreparePlayback(QObject* receiver = nullptr, std::function<void()> ready = {});
// On once PreparePlayback finished, or a linked back end is in use.
bool PlaybackPrepared();
// Prepares the back ends as PreparePlayback does and then, on the same
// thread, loads what the players' usual files need: for a start without a
// file to play, so that the first file the user plays starts at once. The
// formats are loaded once per process.
void PreparePlaybackAndFormats();

// A back end linked into this program instead of the module (tests); it
// counts as prepared at once unless prepareOffThread is on, when it is
// prepared as the module is.
void UsePlayback(PlaybackFactory* factory, bool prepareOffThread = false);
// Loads the module from path (tests run outside the program's folder).
void UsePlaybackModule(const QString& path);

// The module's file name and the function it exports.
inline constexpr char kPlaybackModule[] = "tolvanex-playback.so";
inline constexpr char kPlaybackEntry[] = "LumivexPlayback";
