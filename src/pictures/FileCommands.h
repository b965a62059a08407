#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "components/dialogs/ImagingDialogs.h"
#include "shared/Services.h"

class QWidget;
class PicturesPart;
class ProPert1;

// What the file commands call in the main window; the main window fills
// these when it composes them, tests with recording lambdas. An empty hook
// is skipped.
struct FileCommandHooks
{
    // The Find tab file list's folder; "" when it shows no folder of the
    // file system (the Network node).
    std::function<QString()> FileListFolder;
    std::function<void()> RefreshFileList;
    std::function<int()> FileListItemCount;
    std::function<QString(int index)> FileListItemPath;
    // Selects the item and gives it the list's focus mark.
    std::function<void(int index)> SelectFileListItem;
    std::function<void(const QString& path)> DisplayFile;
    // A file the rename window renamed; the main window follows it.
    std::function<void(const QString& from, const QString& to)> FileRenamed;
};

// The File menu's commands on files: Open and Close, conversion, delete to
// the trash, a new folder, rename and properties, and the Edit menu's copy
// of the picture shown.
class FileCommands : public QObject
{
    Q_OBJECT

public:
    FileCommands(FileCommandHooks hooks, PicturesPart& pictures, QObject* parent = nullptr);
    ~FileCommands() override;

    // Fills the slots these commands provide.
    void ProvideServices(PictureServices& services);

    void ShowOpenFileDialog();
    void CloseCurrentFile();
    void ConvertFile(const QString& path);
    void DeleteCurrentFile();
    void CreateNewFolder();
    void RenameFile();
    void ShowProperties();
    void CopyPicture();
    void UnloadWindows();

    // Where the imaging dialogs start; shared by Open and the conversion.
    QString ImagingDialogInitialFolder;
    // The folder of the last conversion's target.
    QString LastConvertFolder;

    // The properties window while it is open.
    ProPert1* PropertiesWindow() const;

    // The Open dialog's filter text: the 36 named filters.
    static QString OpenDialogFilter();
    // The formats the conversion writes, as its Save dialog offers them.
    static QList<ImagingSaveFormat> ConversionFormats();

private:
    QWidget* Window() const;
    QString FileListFolder() const;
    void RefreshFileList();

    FileCommandHooks hooks_;
    PicturesPart& pictures_;
    QPointer<ProPert1> propert1_;
};

// The Open dialog's preview of a page: the engine's safe decoder, scaled
// into box. Callable from any thread.
ImagingPreview MakeImagingPreview(const QString& path, int page, QSize box);
