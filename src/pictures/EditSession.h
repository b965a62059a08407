#pragma once

#include <QString>
#include <functional>

#include "components/pictures/ImagingEngine.h"

// What an editing session needs of the main window.
struct EditSessionHooks
{
    // Reads the first page of a file; LoadPictureFile when empty.
    std::function<int(const QString& path, PictureValue& into)> LoadPicture;
    // The file whose picture the main picture view shows; empty for none.
    std::function<QString()> ViewedFile;
    // Loads a file into the main picture view, asking first about a
    // changed picture there.
    std::function<void(const QString& path)> LoadIntoView;
    // Puts a picture into the main picture view as it stands.
    std::function<void(const PictureValue& picture)> SetViewPicture;
    // Returns the main picture view to its normal display.
    std::function<void()> ResetPicture;
    // Save wrote a file.
    std::function<void(const QString& path)> FileWritten;
};

// One editing window's pictures and their rules, without widgets: the
// Original as read from the file, the Current picture every tool works
// on, the one-step undo snapshot, and the base the colour adjustments are
// rebuilt from (the Original with the direct changes made since Load or
// Restore). The snapshot keeps the base with the picture, so Undo takes a
// direct change back too.
class EditSession
{
public:
    explicit EditSession(EditSessionHooks hooks = {});

    // Reads the file's first page into Original, Current, snapshot and
    // base. A missing or unreadable picture leaves them empty and says
    // nothing; other failures show "Error - n - text". Returns the code.
    int Load(const QString& path);

    const QString& File() const { return file_; }
    bool HasPicture() const { return !current_.IsNull(); }
    const PictureValue& Original() const { return original_; }
    const PictureValue& Current() const { return current_; }
    const PictureValue& Snapshot() const { return snapshot_; }
    const PictureValue& Base() const { return base_; }
    bool ImageModified() const { return modified_; }
    void SetImageModified(bool modified) { modified_ = modified; }

    // Runs op on the Current picture; the picture counts as changed when
    // op succeeds. Returns op's code; on a failure nothing changes.
    int Edit(const std::function<int(PictureValue&)>& op);
    // A direct change that later rebuilds keep: op runs on the Current
    // picture and on the base.
    int EditDirect(const std::function<int(PictureValue&)>& op);
    // Rebuild: the Current picture becomes the base with op run on a copy
    // of it (op may be empty). Returns op's code; on a failure the Current
    // picture is the base with what op did before it failed.
    int Rebuild(const std::function<int(PictureValue&)>& op);
    // The undo point: the snapshot becomes the Current picture and its base.
    void TakeSnapshot();
    // Undo: back to the snapshot; not modified.
    void Undo();
    // Restore: Current, snapshot and base become the Original; not modified.
    void Restore();
    // Puts the Current picture into the main picture view, loading the
    // window's file there first when the view shows another picture; marks
    // the view's picture changed when what it got differs from the file.
    // False when the file could not be brought into the view.
    bool Apply();
    // Asks for a name and format and writes the Current picture. A failed
    // save shows its error and changes nothing else. A save over the
    // window's own file keeps the file's other pages, and, when the view
    // shows that file, puts the picture there and clears its changed flag.
    // True when the file was written.
    bool Save();

private:
    EditSessionHooks hooks_;
    QString file_;
    PictureValue original_;
    PictureValue current_;
    PictureValue snapshot_;
    PictureValue base_;
    PictureValue snapshotBase_;
    bool modified_ = false;
};

// Whether two pictures hold the same pixels.
bool SamePicture(const PictureValue& a, const PictureValue& b);
