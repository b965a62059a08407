// Lumivex 2.0: finds, views, plays and organises pictures and multimedia
// files.

#include <QApplication>
#include <QStyleFactory>
#include <QTimer>

#include "components/dialogs/FileDialogs.h"
#include "components/dialogs/ImagingDialogs.h"
#include "components/dialogs/MessageBoxes.h"
#include "components/dialogs/ModalDialogs.h"
#include "components/media/PlaybackBackEnd.h"
#include "components/web/WebEngineSetup.h"
#include "components/window/IconsOnDemand.h"
#include "frame/Skarnel1.h"
#include "pictures/FileCommands.h"
#include "shared/TextFiles.h"

namespace {

// Once the window has painted, the media back end is prepared on a thread
// of its own, so the first file played starts at once and start-up waits
// for none of it.
class PrepareAfterFirstPaint : public QObject
{
public:
    explicit PrepareAfterFirstPaint(QWidget* window) : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [] { PreparePlayback(); });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    LetOversizedWritesFail();
    // The players run on GStreamer: Qt 6.4's other back end crashes on a
    // machine without a sound device.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    PrepareWebEngine();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvorin"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumivex"));
    QApplication::setStyle(new OnDemandIconStyle(QStyleFactory::create(QStringLiteral("Fusion"))));

    QtMessageBoxes messageBoxes;
    ScopedMessageService useMessageBoxes(&messageBoxes);
    QtFileDialogs fileDialogs;
    ScopedFileDialogService useFileDialogs(&fileDialogs);
    QtImagingDialogs imagingDialogs(nullptr, MakeImagingPreview);
    ScopedImagingDialogService useImagingDialogs(&imagingDialogs);
    ExecModalDialogs modalDialogs;
    ScopedModalDialogService useModalDialogs(&modalDialogs);

    Skarnel1 window(QCoreApplication::arguments().mid(1), ProgramPlaces::FromSystem());
    messageBoxes.SetParent(&window);
    imagingDialogs.SetParent(&window);
    window.Form_Load();
    new PrepareAfterFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
