#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The common file dialogs go through one service: the program shows a
// QFileDialog (QtFileDialogs), tests install a scripted answerer
// (tests/fakes/ScriptedFileDialogs.h) and never wait on a window.

struct SaveFileRequest
{
    QString Title;
    QString Folder;        // where the dialog opens
    QString FileName;      // the name offered
    QString DefaultSuffix; // added when the user types a name without one ("JPG")
    // The one filter's name (the patterns when empty) and patterns
    // ("*.JPG"), matched without regard to case.
    QString FilterName;
    QStringList Patterns;
    bool ConfirmOverwrite = true;
};

// One choice of a file dialog's filter box: its name and its patterns.
struct FileFilterChoice
{
    QString Name;
    QStringList Patterns;
};

struct OpenFileRequest
{
    QString Title;
    QString Folder;        // where the dialog opens
    QString FileName;      // the name offered
    QString DefaultSuffix; // added when the user types a name without one ("SLS")
    // The one filter's name ("Slide Show File"; the patterns when empty) and
    // patterns ("*.SLS"), matched without regard to case.
    QString FilterName;
    QStringList Patterns;
    // Several filters to choose from, the first one chosen; when given,
    // FilterName and Patterns are not used.
    QList<FileFilterChoice> Filters;
};

class FileDialogService
{
public:
    virtual ~FileDialogService() = default;
    // The path the user confirmed, or nothing when the dialog was cancelled.
    virtual std::optional<QString> GetSaveFileName(const SaveFileRequest& request) = 0;
    // An existing file the user chose, or nothing when cancelled.
    virtual std::optional<QString> GetOpenFileName(const OpenFileRequest& request) = 0;
};

// The installed service. Without one, every dialog is answered as if
// cancelled, and the request goes to the debug log.
FileDialogService& FileDialogs();

// Installs service (not owned) for as long as the guard lives and restores
// the one it replaced.
class ScopedFileDialogService
{
public:
    explicit ScopedFileDialogService(FileDialogService* service);
    ~ScopedFileDialogService();
    ScopedFileDialogService(const ScopedFileDialogService&) = delete;
    ScopedFileDialogService& operator=(const ScopedFileDialogService&) = delete;

private:
    FileDialogService* previous_;
};

// The program's dialogs: QFileDialog, modal over the given parent.
class QtFileDialogs final : public FileDialogService
{
public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    std::optional<QString> GetSaveFileName(const SaveFileRequest& request) override;
    std::optional<QString> GetOpenFileName(const OpenFileRequest& request) override;

private:
    QWidget* parent_;
};
