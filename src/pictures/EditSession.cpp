/*
 * Holds the pictures of one editing window and moves them between the file, the tools and the main
 * picture view. Load fills every picture from one read; after that Edit, EditDirect and Rebuild
 * change the Current picture, while TakeSnapshot and Undo move the Current picture and its base
 * together. Apply and Save are the ways out, to the main view through the hooks and to disk
 * through the save dialog. Both also write the shared NEEDSAVE_FLG, which Apply can set and Save
 * can clear.
 */
#include "pictures/EditSession.h"

#include <QFileInfo>

#include "components/dialogs/ImagingDialogs.h"
#include "components/pictures/PictureSaving.h"
#include "pictures/FileCommands.h"
#include "pictures/ImagingErrorTexts.h"
#include "pictures/SaveFormats.h"
#include "shared/AppError.h"
#include "shared/FileTypes.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

bool SamePicture(const PictureValue& a, const PictureValue& b)
{
    // QImage equality looks at size, format and pixels, so a picture converted to another format
    // counts as different. On equal pictures it may have to scan all the pixels.
    return a.Image() == b.Image();
}

EditSession::EditSession(EditSessionHooks hooks) : hooks_(std::move(hooks))
{
    // Only the loader gets a default, so Load can call it untested. The other hooks may stay empty
    // and are tested before each call.
    if (!hooks_.LoadPicture) {
        hooks_.LoadPicture = [](const QString& path, PictureValue& into) {
            int page = 0;
            return LoadPictureFile(path, into, 0, page, 1, true);
        };
    }
}

int EditSession::Load(const QString& path)
{
    // Set before the read, so File() names the requested file even when loading fails.
    file_ = path;
    original_.Clear();
    const int error = hooks_.LoadPicture(path, original_);
    if (error != 0) {
        original_.Clear();
        if (error != ErrorNumber::FileNotFound && error != ImagingError::InvalidFileFormat &&
            error != ImagingError::FileNotFound)
            ShowMessage(QStringLiteral("Error - %1 - ").arg(error) + GetLeadErrorText(error));
    }
    // Also runs after a failure, when original_ is empty, so no picture of the previous file
    // survives. The copies share their pixel data, which EditDirect recognises by the cache key.
    current_ = snapshot_ = base_ = snapshotBase_ = original_;
    modified_ = false;
    return error;
}

int EditSession::Edit(const std::function<int(PictureValue&)>& op)
{
    // There is no rollback here: op itself has to leave the picture untouched when it fails.
    const int error = op(current_);
    if (error == 0)
        modified_ = true;
    return error;
}

int EditSession::EditDirect(const std::function<int(PictureValue&)>& op)
{
    // While no adjustment stands between them the two are one picture, and
    // the change is made once.
    const bool shared =
        !current_.IsNull() && current_.Image().cacheKey() == base_.Image().cacheKey();
    // The comparison above has to come before this call, since op changes the Current picture and
    // with it the cache key. Right after Load the keys agree and op runs once; after a Rebuild
    // with an adjustment they differ and op runs a second time on the base.
    const int error = Edit(op);
    if (error == 0) {
        if (shared)
            base_ = current_;
        else
            op(base_);
    }
    return error;
}

int EditSession::Rebuild(const std::function<int(PictureValue&)>& op)
{
    // Starting from the base each time keeps adjustments from adding up: a value of 10 followed by
    // 20 gives the base with 20, not with 30. The modified flag is not touched here.
    PictureValue rebuilt = base_;
    const int error = op ? op(rebuilt) : 0;
    current_ = rebuilt;
    return error;
}

void EditSession::TakeSnapshot()
{
    snapshot_ = current_;
    snapshotBase_ = base_;
}

void EditSession::Undo()
{
    // The snapshot itself stays, so a second Undo in a row gives the same picture again.
    current_ = snapshot_;
    base_ = snapshotBase_;
    modified_ = false;
}

void EditSession::Restore()
{
    current_ = snapshot_ = base_ = snapshotBase_ = original_;
    modified_ = false;
}

bool EditSession::Apply()
{
    const auto viewed = [this] { return hooks_.ViewedFile ? hooks_.ViewedFile() : QString(); };
    // The edit goes to its own picture: when the view has moved on to
    // another, the window's file is brought back into it first.
    if (viewed() != file_) {
        if (hooks_.LoadIntoView)
            hooks_.LoadIntoView(file_);
        // Asked again because LoadIntoView may leave the old picture in place; the edit must not
        // land on another file's picture.
        if (viewed() != file_)
            return false;
    }
    if (hooks_.SetViewPicture)
        hooks_.SetViewPicture(current_);
    if (hooks_.ResetPicture)
        hooks_.ResetPicture();
    // The flag is tested first, which spares the pixel comparison. The comparison catches changes
    // made by Rebuild, which does not set the flag.
    if (modified_ || !SamePicture(current_, original_))
        State().NEEDSAVE_FLG = true;
    return true;
}

bool EditSession::Save()
{
    const SharedState& state = State();
    const QFileInfo info(file_);
    ImagingSaveRequest request;
    request.Title = QStringLiteral("Save File");
    request.InitialFolder = info.absolutePath();
    request.FileName = info.fileName();
    request.Formats = FileCommands::ConversionFormats();
    request.Quality = state.Options.JpegQuality;
    const QString ext = GetFileExt(file_);
    const int code = ext == QLatin1StringView("JPEG") ? int(SaveFormat::Jpeg) : GetSaveFormat(ext);
    // Preselects the first format that matches by extension or by format code. A code of 0 matches
    // nothing, and without a match FormatIndex keeps its default.
    for (int i = 0; i < request.Formats.size(); ++i) {
        if (request.Formats[i].Extension.compare(ext, Qt::CaseInsensitive) == 0 ||
            (code != 0 && request.Formats[i].Code == code)) {
            request.FormatIndex = i;
            break;
        }
    }
    const std::optional<ImagingSaveResult> chosen = ImagingDialogs().ShowImagingSaveDialog(request);
    if (!chosen || chosen->FileName.trimmed().isEmpty())
        return false;
    const QString target = chosen->FileName;
    const bool ownFile = target == file_;

    PictureValue written = current_;
    bool multipage = chosen->Multipage;
    if (ownFile && FormatHoldsPages(chosen->Format, GetFileExt(target))) {
        // The panes hold the file's first page; its other pages stay.
        PictureValue whole;
        int page = 0;
        // The whole file has to be read before the save below overwrites it. With three pages, the
        // first is replaced by the Current picture and the other two are written back; with a
        // single page, or when the read fails, the Current picture is written alone.
        if (LoadPictureFile(file_, whole, 0, page, -1, true) == 0 && whole.Pages.size() > 1) {
            whole.Pages[0] = current_.Image();
            whole.CurrentPage = 0;
            written = whole;
            multipage = true;
        }
    }
    const int error = SavePicturePages(written, target, chosen->Format, chosen->BitsPerPixel,
                                       chosen->Quality, multipage);
    if (error != 0) {
        ShowMessage(ImagingErrorMessage(error));
        return false;
    }
    if (hooks_.FileWritten)
        hooks_.FileWritten(target);
    // The view takes the picture only when it shows the file just written.
    if (ownFile && hooks_.ViewedFile && hooks_.ViewedFile() == target) {
        if (hooks_.SetViewPicture)
            hooks_.SetViewPicture(current_);
        State().NEEDSAVE_FLG = false;
    }
    return true;
}
