#pragma once

#include <QByteArray>
#include <QString>

// A C library opened by its file name when first needed instead of being
// linked, so that the program maps it, and all it links, only then. It is
// never closed. Resolve fills a function pointer by the function's name. A
// library that cannot be opened, or lacks a function asked for, is not
// usable: Problem names the file and says what failed (also written to the
// log once), and the pointers it could not fill stay null.
class CLibrary
{
public:
    explicit CLibrary(const char* fileName);
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;

    bool Usable() const { return problem_.isEmpty(); }
    const QString& Problem() const { return problem_; }

    template <typename Function> void Resolve(Function*& function, const char* name)
    {
        function = reinterpret_cast<Function*>(Symbol(name));
    }

private:
    void* Symbol(const char* name);
    void Fail(const QString& problem);

    QByteArray fileName_;
    void* handle_ = nullptr;
    QString problem_;
};
