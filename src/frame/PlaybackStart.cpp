#include "frame/PlaybackStart.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "components/media/PlaybackBackEnd.h"
#include "frame/CommandLine.h"
#include "shared/FileTypes.h"

namespace {

// Watches the native window: the top-level widget itself gets no paint
// event of its own while its children cover it, but its window is exposed
// once it is on screen, with or without a window manager.
class OnceOnScreen : public QObject
{
public:
    explicit OnceOnScreen(QWindow* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The exposed window draws while the event is handled; preparing
        // starts after that, from the event loop.
        // Preparing twice is harmless, so repeated exposures need no guard.
        if (event->type() == QEvent::Expose)
            QTimer::singleShot(0, this, [this] {
                if (!window_->isExposed())
                    return;
                window_->removeEventFilter(this);
                PreparePlaybackAndFormats();
                deleteLater();
            });
        return false;
    }

private:
    QWindow* window_;
};

} // namespace

bool CommandLineNamesMedia(const QStringList& arguments)
{
    CommandLineArgs args;
    GetCommandLine(args, arguments);
    JoinCommandLineArgs(args);
    const QString file = args.Arg1.trimmed();
    return !file.isEmpty() && IsMediaFile(file);
}

void PreparePlaybackOnceShown(QWidget* window)
{
    if (!window->windowHandle())
        window->winId();
    QWindow* native = window->windowHandle();
    if (native->isExposed()) {
        QTimer::singleShot(0, native, [] { PreparePlaybackAndFormats(); });
        return;
    }
    new OnceOnScreen(native);
}

void RemoveOldMediaPluginList(const QString& programFolder)
{
    if (qEnvironmentVariableIsSet("GST_REGISTRY") || qEnvironmentVariableIsSet("GST_REGISTRY_1_0"))
        return;
    const QDir folder(programFolder);
    const QStringList left =
        folder.entryList({kMediaPluginList, kMediaPluginList + QStringLiteral(".tmp??????")},
                         QDir::Files | QDir::NoSymLinks);
    for (const QString& name : left)
        QFile::remove(folder.filePath(name));
}
