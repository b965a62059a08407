#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThreadPool>
#include <mutex>
#include <utility>

#include "components/media/PlaybackBackEnd.h"
#include "components/web/ProgramModules.h"

namespace {

// Made on first use: a test's linked back end is handed over before main.
ModuleFactory<PlaybackFactory>& PlaybackModule()
{
    static ModuleFactory<PlaybackFactory> module(
        kPlaybackModule, kPlaybackEntry,
        QStringLiteral("The media back end could not be loaded: "));
    return module;
}

// The module is loaded on the preparing thread; the interface thread asks
// for it once that is done, and tests hand another one over.
std::mutex& ModuleLock()
{
    static std::mutex lock;
    return lock;
}

PlaybackFactory* LockedPlayback(QString* error)
{
    const std::lock_guard<std::mutex> hold(ModuleLock());
    return PlaybackModule().Get(error);
}

enum class Stage { NotStarted, Running, Done };

// Touched on the interface thread only.
struct Preparation
{
    Stage Now = Stage::NotStarted;
    struct Waiter
    {
        QPointer<QObject> Receiver;
        std::function<void()> Ready;
    };
    QList<Waiter> Waiting;
};

Preparation& Prepared()
{
    static Preparation preparation;
    return preparation;
}

// Its own thread, so decoding work queued on the shared pool cannot hold it
// up; owned by the application, which waits for it when it ends.
QThreadPool* PreparingThread()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
    }
    return pool;
}

void FinishPreparing()
{
    Preparation& preparation = Prepared();
    // A back end handed over meanwhile (tests) decided the stage already.
    if (preparation.Now == Stage::Running)
        preparation.Now = Stage::Done;
    const QList<Preparation::Waiter> waiting = std::exchange(preparation.Waiting, {});
    for (const Preparation::Waiter& waiter : waiting) {
        if (waiter.Receiver && waiter.Ready)
            waiter.Ready();
    }
}

} // namespace

void UsePlayback(PlaybackFactory* factory, bool prepareOffThread)
{
    {
        const std::lock_guard<std::mutex> hold(ModuleLock());
        PlaybackModule().UseLinked(factory);
    }
    Prepared().Now = factory && !prepareOffThread ? Stage::Done : Stage::NotStarted;
}

void UsePlaybackModule(const QString& path)
{
    const std::lock_guard<std::mutex> hold(ModuleLock());
    PlaybackModule().UsePath(path);
}

PlaybackFactory* Playback(QString* error)
{
    return LockedPlayback(error);
}

bool PlaybackPrepared()
{
    return Prepared().Now == Stage::Done;
}

void PreparePlaybackAndFormats()
{
    PreparePlayback();
    static bool loading = false;
    if (std::exchange(loading, true))
        return;
    // The one preparing thread runs this after the preparation.
    PreparingThread()->start([] {
        if (PlaybackFactory* factory = LockedPlayback(nullptr))
            factory->LoadFormats();
    });
}

void PreparePlayback(QObject* receiver, std::function<void()> ready)
{
    Preparation& preparation = Prepared();
    if (preparation.Now == Stage::Done) {
        if (receiver && ready)
            QMetaObject::invokeMethod(receiver, std::move(ready), Qt::QueuedConnection);
        return;
    }
    if (receiver)
        preparation.Waiting.append({receiver, std::move(ready)});
    if (preparation.Now == Stage::Running)
        return;
    preparation.Now = Stage::Running;
    PreparingThread()->start([] {
        if (PlaybackFactory* factory = LockedPlayback(nullptr))
            factory->Prepare();
        QMetaObject::invokeMethod(QCoreApplication::instance(), &FinishPreparing,
                                  Qt::QueuedConnection);
    });
}
