/*
 * Opens a shared library at run time and looks up its functions by name. The constructor loads it,
 * Symbol serves each Resolve call, and both report through Fail, whose text makes Usable false
 * from then on.
 */
#include "shared/CLibrary.h"

#include <QDebug>
#include <dlfcn.h>

CLibrary::CLibrary(const char* fileName) : fileName_(fileName)
{
    // Each library resolves its own dependencies; none of its names are
    // wanted by anything else.
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* reason = dlerror();
        Fail(QStringLiteral("%1 cannot be loaded (%2)")
                 .arg(QString::fromLocal8Bit(fileName_),
                      reason ? QString::fromLocal8Bit(reason) : QStringLiteral("unknown error")));
    }
}

void* CLibrary::Symbol(const char* name)
{
    if (!handle_)
        return nullptr;
    dlerror();
    void* symbol = dlsym(handle_, name);
    // Only the first failure is recorded and logged; later missing names still give null.
    if (!symbol && Usable())
        Fail(QStringLiteral("%1 has no function %2")
                 .arg(QString::fromLocal8Bit(fileName_), QString::fromLatin1(name)));
    return symbol;
}

void CLibrary::Fail(const QString& problem)
{
    problem_ = problem;
    qWarning().noquote() << problem;
}
