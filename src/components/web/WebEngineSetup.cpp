#include "components/web/WebEngineSetup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QOpenGLContext>
#include <QOpenGLWidget>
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

void PrepareWindowForWebViews(QWidget* window)
{
    // Without native windows (the offscreen platform) nothing is embedded,
    // and without OpenGL the engine draws no textures to make room for.
    if (QGuiApplication::platformName() == QStringLiteral("offscreen") ||
        QOpenGLContext::globalShareContext() == nullptr)
        return;
    auto* marker = new QOpenGLWidget(window);
    marker->setObjectName(QStringLiteral("TextureSurfaceMarker"));
    marker->hide();
}
