/*
 * Runs the file commands behind the menus: each method takes a path from the shared state, the
 * file list or a dialog, does the work, and reports trouble in a message. The main window is
 * reached through the hooks and the picture shown through PicturesPart, while ProvideServices
 * hands the commands out as callable slots. Open ends by passing the chosen path to DisplayFile;
 * conversion loads into a picture value of its own and writes that, so the picture shown is left
 * alone. Commands that change a folder on disk refresh the file list afterwards. The two
 * remembered folders carry over from one dialog to the next.
 */
#include "pictures/FileCommands.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cerrno>
#include <sys/stat.h>

#include "components/dialogs/ModalDialogs.h"
#include "components/files/Trash.h"
#include "components/pictures/PictureSaving.h"
#include "components/pictures/PictureView.h"
#include "components/window/WaitCursor.h"
#include "pictures/FormatNames.h"
#include "pictures/PicturesPart.h"
#include "pictures/ProPert1.h"
#include "pictures/Rename1.h"
#include "pictures/SaveFormats.h"
#include "shared/AppError.h"
#include "shared/FileFilters.h"
#include "shared/FileTypes.h"
#include "shared/MainWindowService.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"
#include "shared/TabIndex.h"

namespace {

// The result code that ConvertFile answers with a message of its own; other non-zero results get
// the general conversion message.
constexpr int kLzwRefused = 20146;
const QString kNewFolder = QStringLiteral("New Folder");

// A file the file commands may touch: an absolute local path. An address
// or the scanner's picture name counts as a file that is not there.
bool IsLocalPath(const QString& path)
{
    return QDir::isAbsolutePath(path);
}

QString ConversionError(const QString& source)
{
    return QStringLiteral("Error Occurred for File - ") + source +
           QStringLiteral(" during Conversion");
}

// The path without the extension of its file name.
QString WithoutExtension(const QString& path)
{
    // The dot must lie at least one character past the last slash, so "/a/b.tar.gz" gives
    // "/a/b.tar", while "/a/.profile" (slash 2, dot 3) and a dot in a folder name leave the path
    // whole.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? path.left(dot) : path;
}

} // namespace

FileCommands::FileCommands(FileCommandHooks hooks, PicturesPart& pictures, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), pictures_(pictures)
{}

FileCommands::~FileCommands()
{
    // The window may already have gone with its parent window; the QPointer is then null and the
    // delete does nothing.
    delete propert1_;
}

ProPert1* FileCommands::PropertiesWindow() const
{
    return propert1_.data();
}

// The slots capture this object, so they must not be called after it is destroyed. UnloadWindows
// is chained rather than replaced: the slot's earlier content is kept in the lambda and runs
// first. Code that fills that slot later has to chain in the same way, or the properties window no
// longer closes on that step.
void FileCommands::ProvideServices(PictureServices& services)
{
    services.ShowOpenFileDialog = [this] { ShowOpenFileDialog(); };
    services.CloseCurrentFile = [this] { CloseCurrentFile(); };
    services.ConvertFile = [this](const QString& path) { ConvertFile(path); };
    services.DeleteCurrentFile = [this] { DeleteCurrentFile(); };
    services.CreateNewFolder = [this] { CreateNewFolder(); };
    services.RenameFile = [this] { RenameFile(); };
    services.ShowProperties = [this] { ShowProperties(); };
    services.CopyPicture = [this] { CopyPicture(); };
    // Other picture windows may close on the same step.
    services.UnloadWindows = [this, before = services.UnloadWindows] {
        CallIfProvided(before);
        UnloadWindows();
    };
}

QWidget* FileCommands::Window() const
{
    return pictures_.Image1()->window();
}

QString FileCommands::FileListFolder() const
{
    return hooks_.FileListFolder ? hooks_.FileListFolder() : QString();
}

void FileCommands::RefreshFileList()
{
    if (hooks_.RefreshFileList)
        hooks_.RefreshFileList();
}

// Names and patterns alternate in one string, "name|pattern|name|pattern", in the order of the
// filter table. The order matters to callers that address a filter by its position.
QString FileCommands::OpenDialogFilter()
{
    const FileFilterTable& table = FileFilters();
    QStringList parts;
    for (int i = 0; i < kFilterCount; ++i)
        parts << table.FilterNames[static_cast<size_t>(i)]
              << table.FilterSpecs[static_cast<size_t>(i)].trimmed();
    return parts.join(QLatin1Char('|'));
}

QList<ImagingSaveFormat> FileCommands::ConversionFormats()
{
    // The names shown are the format names, but where those name another
    // format than the one written (the format-name table calls code 109
    // an X bitmap and 68 a G4 fax) or none at all.
    const auto nameOf = [](int code, const QString& upperExt) {
        // PCX and DCX share one code, so the extension has to be tested before the switch, which
        // sees only the code.
        if (code == SaveFormat::Pcx && upperExt == QLatin1StringView("DCX"))
            return GetFormatName(58); // "Multipage PCX"
        switch (code) {
        case SaveFormat::Xpm:
            return QStringLiteral("XPicMap");
        case SaveFormat::Fax:
            return QStringLiteral("Raw Fax Format");
        case SaveFormat::Dicom:
            return QStringLiteral("DICOM Format");
        default:
            return GetFormatName(code);
        }
    };
    const auto formatOf = [&nameOf](int code, const QString& upperExt) {
        ImagingSaveFormat format;
        format.Code = code;
        format.Name = nameOf(code, upperExt);
        format.Extension = upperExt.toLower();
        format.Depths = WritableDepths(code, upperExt);
        format.HasQuality = code == SaveFormat::Jpeg;
        format.HoldsPages = FormatHoldsPages(code, upperExt);
        return format;
    };
    // Every format Save As writes, from its table: one entry for the
    // extensions of one code, but DCX, the PCX of pages, its own.
    QList<ImagingSaveFormat> formats;
    // The first row of a code supplies the name and extension shown; later rows with the same code
    // and the same page ability are dropped. Rows without a writable colour depth never get in.
    for (const SaveFormatRow& row : SaveFormatTable()) {
        const QString ext(row.Extension);
        const ImagingSaveFormat format = formatOf(row.Code, ext);
        if (format.Depths.isEmpty())
            continue;
        const bool listed = std::any_of(formats.cbegin(), formats.cend(), [&](const auto& shown) {
            return shown.Code == format.Code && shown.HoldsPages == format.HoldsPages;
        });
        if (!listed)
            formats << format;
    }
    // Beside them, GIF and TIFF with LZW compression, which only this
    // dialog offers.
    formats << formatOf(SaveFormat::Gif, QStringLiteral("GIF"))
            << formatOf(SaveFormat::TiffLzw, QStringLiteral("TIFF"));
    // In the order of the codes, JPEG first: the format offered for a
    // source of a type not written here.
    std::stable_sort(formats.begin(), formats.end(), [](const auto& a, const auto& b) {
        // JPEG ranks as -1, below the codes of the other formats, which rank as themselves. Index
        // 0 is therefore JPEG, and ConvertFile relies on that when no format matches the source.
        const auto rank = [](int code) { return code == SaveFormat::Jpeg ? -1 : code; };
        return rank(a.Code) < rank(b.Code);
    });
    return formats;
}

// --- Open and Close ----------------------------------------------------------

void FileCommands::ShowOpenFileDialog()
{
    SharedState& state = State();
    if (ImagingDialogInitialFolder.trimmed().isEmpty())
        ImagingDialogInitialFolder = FileListFolder();
    ImagingOpenRequest request;
    request.Filter = OpenDialogFilter();
    request.InitialFolder = ImagingDialogInitialFolder;
    request.Title = QStringLiteral("Open Image, Picture, or MultiMedia Files");
    // Set before the dialog opens, so the page number is 1 after a cancelled dialog too.
    state.CurrentPageNumber = 1;
    const std::optional<ImagingOpenResult> chosen = ImagingDialogs().ShowImagingOpenDialog(request);
    if (!chosen)
        return;
    state.CurrentFile = chosen->FileName;
    state.CurrentFileExt = GetFileExt(state.CurrentFile);
    if (state.CurrentFile.trimmed().isEmpty())
        return;
    // DisplayFile receives the path alone, so the page and the flags must be in the shared state
    // before the hook is called.
    state.CurrentPageNumber = chosen->Page;
    state.AutoShowViewerTab = true;
    ImagingDialogInitialFolder = state.CurrentFile;
    state.InternetPictureLoading = false;
    if (hooks_.DisplayFile)
        hooks_.DisplayFile(state.CurrentFile);
}

void FileCommands::CloseCurrentFile()
{
    // With another tab in front the command does nothing, not even ask about a changed picture.
    if (MainWindow().SelectedTab() != PicturesTab)
        return;
    SharedState& state = State();
    // A changed picture is not dropped unasked; Cancel, or a save that did
    // not happen, keeps it shown.
    if (!pictures_.OfferToSaveChangedPicture())
        return;
    // Once the offer has been answered the picture is given up, so the marks of unsaved work are
    // lowered with it and do not outlast the picture.
    if (state.NEEDSAVE_FLG) {
        state.NEEDSAVE_FLG = false;
        state.AcquiredPictureUnsaved = false;
    }
    pictures_.Image1()->ClearPicture();
    ViewedFileList& list3 = pictures_.List3();
    // ListIndex may be -1 for no selection, hence the range test before the removal. It is set
    // back to -1 afterwards because the old number would now point at the following entry.
    if (list3.ListIndex >= 0 && list3.ListIndex < list3.ListCount()) {
        list3.Entries.removeAt(list3.ListIndex);
        list3.ListIndex = -1;
    }
}

// --- Conversion ----------------------------------------------------------------

void FileCommands::ConvertFile(const QString& path)
{
    // Two dialogs run in turn, first for the source and its page, then for the target and its
    // format; cancelling either, or a blank name, ends the command before anything is written. The
    // path passed in is only the first dialog's proposal: the file converted is the one chosen
    // there.
    SharedState& state = State();
    ImagingDialogInitialFolder = FileListFolder();
    ImagingOpenRequest open;
    open.InitialFolder = ImagingDialogInitialFolder;
    open.FileName = path;
    open.Filter = QString(PictureFormatFilter);
    open.FilterIndex = GetFileFilterType(QStringLiteral("*.") + GetFileExt(path));
    open.Title = QStringLiteral("Convert From...") + state.CurrentFile;
    const std::optional<ImagingOpenResult> opened = ImagingDialogs().ShowImagingOpenDialog(open);
    if (!opened || opened->FileName.trimmed().isEmpty())
        return;
    const QString source = opened->FileName;
    state.CurrentPageNumber = opened->Page;

    if (!LastConvertFolder.trimmed().isEmpty())
        ImagingDialogInitialFolder = LastConvertFolder;
    const QList<ImagingSaveFormat> formats = ConversionFormats();
    ImagingSaveRequest save;
    save.Title = QStringLiteral("Save File");
    // The first conversion proposes the source's own folder; later ones propose the folder
    // remembered from the last target.
    save.InitialFolder = LastConvertFolder.trimmed().isEmpty() ? QFileInfo(source).absolutePath()
                                                               : ImagingDialogInitialFolder;
    // The name is offered bare, so "/pics/cat.png" proposes "cat" and the extension can follow the
    // format chosen.
    save.FileName = QFileInfo(WithoutExtension(source)).fileName();
    save.Formats = formats;
    // The source's own format is offered first when it is written here.
    const QString sourceExt = GetFileExt(source);
    // JPEG is mapped by hand, so that a "JPEG" source finds the JPEG entry by its code even when
    // the entry carries another extension. A code of 0 means no save format is known, and the loop
    // below then compares extensions only.
    const int sourceCode =
        sourceExt == QLatin1StringView("JPEG") ? int(SaveFormat::Jpeg) : GetSaveFormat(sourceExt);
    for (int i = 0; i < formats.size(); ++i) {
        if (formats[i].Extension.compare(sourceExt, Qt::CaseInsensitive) == 0 ||
            (sourceCode != 0 && formats[i].Code == sourceCode)) {
            save.FormatIndex = i;
            break;
        }
    }
    save.Quality = state.Options.JpegQuality;
    const std::optional<ImagingSaveResult> saved = ImagingDialogs().ShowImagingSaveDialog(save);
    if (!saved || saved->FileName.trimmed().isEmpty())
        return;

    QString target = saved->FileName;
    if (GetFileExt(target).isEmpty()) {
        // A name without an extension gets the chosen format's.
        for (const ImagingSaveFormat& format : formats)
            if (format.Code == saved->Format) {
                target = WithExtension(target, format.Extension);
                break;
            }
    }
    const WaitCursor busy;
    pictures_.Image1()->setCursor(Qt::WaitCursor);
    const auto restorePointer = [this] { pictures_.Image1()->unsetCursor(); };
    // The search starts at the second character, so a file directly in the root does not change
    // the remembered folder: "/a.png" finds no slash, "/out/a.png" finds one at 4.
    if (target.indexOf(QLatin1Char('/'), 1) > 0)
        LastConvertFolder = QFileInfo(target).absolutePath();

    // Every page only when they all go into the target.
    PictureValue image3;
    int page = state.CurrentPageNumber;
    const bool allPages = saved->Multipage;
    // Loading and saving share one result: a failed load skips the save and its code reaches the
    // same tests below. The page count passed is -1 for all pages, or 1 for just the chosen page.
    int result = LoadPictureFile(source, image3, 0, page, allPages ? -1 : 1, true);
    if (result == 0) {
        // Page numbers count from 1 and CurrentPage from 0, so page 3 of 5 becomes 2 and page 9 of
        // 5 becomes 4. The test for an empty list is needed because std::clamp requires an upper
        // bound no lower than 1 here.
        if (allPages && !image3.Pages.isEmpty())
            image3.CurrentPage = std::clamp(page, 1, int(image3.Pages.size())) - 1;
        result = SavePicturePages(image3, target, saved->Format, saved->BitsPerPixel,
                                  saved->Quality, saved->Multipage);
    }
    // The picture's pointer goes back before any message is shown, and on success as well as on
    // failure.
    restorePointer();
    if (result == kLzwRefused) {
        ShowMessage(QStringLiteral("GIF/TIFF - LZW Format not Supported"));
        return;
    }
    if (result != 0) {
        ShowMessage(ConversionError(source));
        return;
    }
    RefreshFileList();
}

// --- Delete and new folder -----------------------------------------------------

void FileCommands::DeleteCurrentFile()
{
    // A copy, so that the question, the move and the messages all speak of the same file even if
    // the current file changes while the question is open.
    const QString path = State().CurrentFile;
    if (!IsLocalPath(path) || !QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral("File: ") + path + QStringLiteral(" not Found"));
        return;
    }
    const MessageAnswer answer =
        AskQuestion(QStringLiteral("Do you want to Move this File to the Trash - ") + path +
                        QStringLiteral(" ?"),
                    MessageButtons::YesNo);
    if (answer == MessageAnswer::Yes) {
        const TrashResult trashed = MoveToTrash(path);
        if (!trashed.Moved)
            ShowMessage(QStringLiteral("The File was not Moved to the Trash - ") + path +
                        QStringLiteral(" - ") + trashed.Reason);
    }
    // Reached after No and after a failed move as well; only a file that was not found returns
    // earlier.
    RefreshFileList();
}

void FileCommands::CreateNewFolder()
{
    const QString folder = FileListFolder();
    if (folder.isEmpty() || !IsLocalPath(folder) || !QFileInfo(folder).isDir()) {
        ShowMessage(QStringLiteral("Please Select a Folder or Disk to Create the New Folder"));
        return;
    }
    const QString created = QDir(folder).filePath(kNewFolder);
    // mkdir itself reports an existing name, so no separate test beforehand is needed that could
    // be out of date by the time of the call. The mode 0777 is narrowed by the process's umask.
    if (::mkdir(QFile::encodeName(created).constData(), 0777) != 0) {
        // errno is copied at once, since later calls may overwrite it.
        const int error = errno;
        if (error == EEXIST) {
            ShowMessage(QStringLiteral("Folder Already Exists in this Folder"));
            return;
        }
        const AppError failure = ErrorFromErrno(error, ErrorNumber::PathNotFound);
        ShowMessage(QStringLiteral("Error - %1 - %2").arg(failure.Number).arg(failure.Description));
        return;
    }
    RefreshFileList();
    // The list must be refreshed before this search, or the new folder is not among its items.
    // Paths are compared as exact text, and FileListItemPath must be provided wherever
    // FileListItemCount is.
    const int count = hooks_.FileListItemCount ? hooks_.FileListItemCount() : 0;
    int index = 0;
    for (int i = 0; i < count; ++i) {
        if (hooks_.FileListItemPath(i) == created) {
            index = i;
            break;
        }
    }
    // When the folder is not found the index stays 0 and the first item is selected; only an empty
    // list (0 >= 0) ends here.
    if (index >= count)
        return;
    if (MainWindow().SelectedTab() != FindTab)
        MainWindow().SelectTab(FindTab);
    if (hooks_.SelectFileListItem)
        hooks_.SelectFileListItem(index);
}

// --- Windows -------------------------------------------------------------------

void FileCommands::RenameFile()
{
    Rename1::Hooks hooks;
    hooks.RefreshFileList = [this] { RefreshFileList(); };
    // The picture side follows the new name first, then the main window is told.
    hooks.Renamed = [this](const QString& from, const QString& to) {
        pictures_.FollowRenamedFile(from, to);
        if (hooks_.FileRenamed)
            hooks_.FileRenamed(from, to);
    };
    Rename1 window(std::move(hooks), Window());
    ModalDialogs().Run(window);
}

// At most one properties window exists at a time: a second call brings the open one forward. The
// QPointer becomes null when the window is destroyed, and the next call then builds a new one.
void FileCommands::ShowProperties()
{
    if (propert1_) {
        propert1_->raise();
        propert1_->activateWindow();
        return;
    }
    propert1_ = new ProPert1(Window());
    propert1_->show();
}

void FileCommands::UnloadWindows()
{
    if (propert1_)
        propert1_->close();
}

void FileCommands::CopyPicture()
{
    // With no picture, or one without bitmap bits, the clipboard keeps what it held.
    const PictureView* view = pictures_.Image1();
    if (view->HasPicture() && view->Picture().BitmapBits() > 0)
        QGuiApplication::clipboard()->setImage(view->Picture().Image());
}

// --- Preview -------------------------------------------------------------------

ImagingPreview MakeImagingPreview(const QString& path, int page, QSize box)
{
    // A failed decode is not reported: the caller gets a default ImagingPreview. All data is local
    // to the call, with no use of the shared state.
    DecodeRequest request;
    request.Path = path;
    request.Page = page;
    request.ScaledTo = box;
    const DecodedPicture decoded = DecodePicture(request);
    ImagingPreview preview;
    if (decoded.Ok()) {
        preview.Image = decoded.Image;
        preview.PageCount = decoded.PageCount;
    }
    return preview;
}
