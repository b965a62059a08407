#include "frame/PlaybackStart.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "components/media/PlaybackBackEnd.h"
#include "frame/CommandLine.h"
#include "frame/ProgramFolder.h"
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

bool PluginListIsCurrent(const QString& path, const QStringList& pluginFolders)
{
    const QFileInfo list(path);
    if (!list.isFile())
        return false;
    const QDateTime written = list.lastModified();
    for (const QString& folder : pluginFolders) {
        const QFileInfo info(folder);
        if (info.exists() && info.lastModified() >= written)
            return false;
    }
    return true;
}

void KeepMediaPluginList(const QString& programFolder)
{
    if (qEnvironmentVariableIsSet("GST_REGISTRY") || qEnvironmentVariableIsSet("GST_REGISTRY_1_0"))
        return;
    if (!IsFolderWritable(programFolder))
        return;
    const QString list = QDir(programFolder).filePath(kMediaPluginList);
    qputenv("GST_REGISTRY", QFile::encodeName(list));
    // Plug-ins looked for elsewhere as well, or a check asked for: the
    // framework checks as it always does.
    for (const char* name : {"GST_PLUGIN_PATH", "GST_PLUGIN_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH",
                             "GST_PLUGIN_SYSTEM_PATH_1_0", "GST_REGISTRY_UPDATE"})
        if (qEnvironmentVariableIsSet(name))
            return;
    // The system's folder and the user's own.
    const QStringList folders = {
        QStringLiteral(LUMIVEX_MEDIA_PLUGINS_DIR),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/gstreamer-1.0/plugins")};
    if (PluginListIsCurrent(list, folders))
        qputenv("GST_REGISTRY_UPDATE", "no");
}
