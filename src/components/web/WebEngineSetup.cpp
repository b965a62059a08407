#include "components/web/WebEngineSetup.h"

#include <QCoreApplication>
#include <QList>
#include <unistd.h>

WebEngineStart WebEngineStartForThisProcess()
{
    WebEngineStart start;
    start.RunningAsRoot = ::geteuid() == 0;
    start.SoftwareDrawing = qgetenv("QT_QPA_PLATFORM") == "offscreen" ||
                            qEnvironmentVariableIsSet("LUMIVEX_SOFTWARE_DRAWING");
    return start;
}

void PrepareWebEngine(const WebEngineStart& start)
{
    if (start.RunningAsRoot)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (start.SoftwareDrawing) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.split(' ').contains("--disable-gpu"))
            flags = (flags + " --disable-gpu").trimmed();
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
    // The engine shares its drawing contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
