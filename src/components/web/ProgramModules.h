#pragma once

#include <QString>
#include <QtGlobal>
#include <utility>

// The program's modules: files beside the program that it loads on first
// use, so that it starts without the libraries they link. Each hands out a
// factory of plain interfaces through one exported function; tests may
// hand over a factory linked into them instead.

// Resolves entry in the module fileName in the program's folder, or in the
// file at path when one is given. The module stays loaded for the life of
// the process: the objects it made may outlive any caller. Null when the
// module or its entry cannot be found; error then says why.
QFunctionPointer ResolveModuleEntry(const char* fileName, const QString& path, const char* entry,
                                    QString* error);

// One module's factory, loaded once: a module that failed to load is not
// tried again.
template <class Factory> class ModuleFactory
{
public:
    // failure starts the text that says why the module could not be loaded.
    ModuleFactory(const char* fileName, const char* entry, QString failure)
        : fileName_(fileName), entry_(entry), failurePrefix_(std::move(failure))
    {}

    // A factory linked into this program, used in the module's place.
    void UseLinked(Factory* factory) { linked_ = factory; }
    // The module's file when it is not in the program's folder.
    void UsePath(const QString& path) { path_ = path; }

    // The factory, loading the module on the first call; before runs just
    // before the module loads. Null when it cannot be loaded; error then
    // says why.
    Factory* Get(QString* error, void (*before)() = nullptr)
    {
        if (linked_)
            return linked_;
        if (!loaded_ && failure_.isEmpty()) {
            if (before)
                before();
            QString reason;
            using Entry = Factory* (*)();
            if (auto entry =
                    reinterpret_cast<Entry>(ResolveModuleEntry(fileName_, path_, entry_, &reason)))
                loaded_ = entry();
            if (!loaded_)
                failure_ = failurePrefix_ + reason;
        }
        if (!loaded_ && error)
            *error = failure_;
        return loaded_;
    }

private:
    const char* fileName_;
    const char* entry_;
    QString failurePrefix_;
    QString path_;
    Factory* linked_ = nullptr;
    Factory* loaded_ = nullptr;
    QString failure_;
};
