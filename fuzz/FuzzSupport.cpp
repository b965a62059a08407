#include "FuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "components/pictures/DecodeBudget.h"

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir(QDir(QFile::exists(QStringLiteral("/dev/shm"))
                                      ? QStringLiteral("/dev/shm")
                                      : QDir::tempPath())
                                 .filePath(QStringLiteral("lumivex-fuzz-XXXXXX")));
    return dir;
}

} // namespace

void StartFuzzing(int* argc, char*** argv, FuzzQt qt)
{
    qInstallMessageHandler(Quiet);
    // Decodes share a smaller budget than the machine's, so a run keeps to
    // its memory limit.
    DecodingMemory().SetCapacity(512LL << 20);
    if (qt != FuzzQt::Core)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end of the process: libFuzzer leaves through exit(), and
    // an application torn down there would outlive the windows and fonts
    // it is asked to close.
    static QCoreApplication* application = nullptr;
    if (qt == FuzzQt::Gui)
        application = new QGuiApplication(*argc, *argv);
    else if (qt == FuzzQt::Widgets)
        application = new QApplication(*argc, *argv);
}

QString ScratchPath(const QString& name)
{
    return Scratch().filePath(name);
}

void PutFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", qPrintable(path));
        std::abort();
    }
}

void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}
