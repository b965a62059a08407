#include "components/pictures/ImageLibrary.h"

#include <mutex>

#include "components/web/ProgramModules.h"

namespace {

// Decodes on several threads may be the first to need the library: one
// loads it while the others wait.
std::mutex& ModuleLock()
{
    static std::mutex lock;
    return lock;
}

// Made on first use: a test's linked library is handed over before main.
ModuleFactory<ImageLibrary>& ImagingModule()
{
    static ModuleFactory<ImageLibrary> module(
        kImageLibraryModule, kImageLibraryEntry,
        QStringLiteral("The image library could not be loaded: "));
    return module;
}

} // namespace

void UseImageLibrary(ImageLibrary* library)
{
    const std::lock_guard guard(ModuleLock());
    ImagingModule().UseLinked(library);
}

void UseImageLibraryModule(const QString& path)
{
    const std::lock_guard guard(ModuleLock());
    ImagingModule().UsePath(path);
}

ImageLibrary* ImagingLibrary(QString* error)
{
    const std::lock_guard guard(ModuleLock());
    return ImagingModule().Get(error);
}

ImageLibrary* NeededImagingLibrary()
{
    QString why;
    ImageLibrary* library = ImagingLibrary(&why);
    if (!library) {
        static std::once_flag told;
        std::call_once(told, [&why] { qWarning("%s", qPrintable(why)); });
    }
    return library;
}
