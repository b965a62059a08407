#include "components/web/WebEngineSetup.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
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
    // The engine tells its whole set-up, a score of lines, as information
    // each time it starts; its warnings stay. The environment's rules
    // (QT_LOGGING_RULES) are applied after these, so a user debugging the
    // engine still sees it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}
