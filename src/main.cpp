// Lumivex 2.0: finds, views, plays and organises pictures and multimedia
// files.

#include <QApplication>
#include <QFileInfo>
#include <QStyleFactory>

#include "components/dialogs/FileDialogs.h"
#include "components/dialogs/ImagingDialogs.h"
#include "components/dialogs/MessageBoxes.h"
#include "components/dialogs/ModalDialogs.h"
#include "components/media/PlaybackBackEnd.h"
#include "components/web/WebEngineSetup.h"
#include "components/window/IconsOnDemand.h"
#include "frame/PlaybackStart.h"
#include "frame/Skarnel1.h"
#include "pictures/FileCommands.h"
#include "shared/TextFiles.h"

int main(int argc, char** argv)
{
    LetOversizedWritesFail();
    // The players run on GStreamer: Qt 6.4's other back end crashes on a
    // machine without a sound device.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    // The program's folder, as the running program file tells it.
    RemoveOldMediaPluginList(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    PrepareWebEngine();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvorin"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumivex"));
    // A sound or video named on the command line plays first thing: its back
    // end is prepared while the window is made. Its formats are left to its
    // player: loaded here as well, they would hold the window's first steps
    // back as long as they gain.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool playsFirst = CommandLineNamesMedia(arguments);
    if (playsFirst)
        PreparePlayback();
    QApplication::setStyle(new OnDemandIconStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    QtMessageBoxes messageBoxes;
    ScopedMessageService useMessageBoxes(&messageBoxes);
    QtFileDialogs fileDialogs;
    ScopedFileDialogService useFileDialogs(&fileDialogs);
    QtImagingDialogs imagingDialogs(nullptr, MakeImagingPreview);
    ScopedImagingDialogService useImagingDialogs(&imagingDialogs);
    ExecModalDialogs modalDialogs;
    ScopedModalDialogService useModalDialogs(&modalDialogs);

    Skarnel1 window(arguments, ProgramPlaces::FromSystem());
    messageBoxes.SetParent(&window);
    imagingDialogs.SetParent(&window);
    window.Form_Load();
    window.show();
    // Else the back end is ready before the user plays a file.
    if (!playsFirst)
        PreparePlaybackOnceShown(&window);
    return QApplication::exec();
}
