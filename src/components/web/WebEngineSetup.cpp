#include "components/web/WebEngineSetup.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <unistd.h>

WebEngineStart WebEngineStartForThisProcess()
{
    WebEngineStart start;
    start.RunningAsRoot = ::geteuid() == 0;
    return start;
}

void PrepareWebEngine(const WebEngineStart& start)
{
    if (start.RunningAsRoot)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.split(' ').contains("--disable-gpu"))
        flags = (flags + " --disable-gpu").trimmed();
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}
