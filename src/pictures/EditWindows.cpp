/*
 * Makes, raises and closes the two editing windows: a window is raised only when both the shared
 * open flag and its pointer say it is there, so one that was closed but still exists is replaced
 * by a new window, which loads its picture afresh.
 */
#include "pictures/EditWindows.h"

namespace {

template <typename Window>
void ShowOrRaise(QPointer<Window>& window, bool open, const EditWindowHooks& hooks,
                 EditOperations& operations, QWidget* owner)
{
    if (open && window) {
        window->raise();
        window->activateWindow();
        return;
    }
    window = new Window(hooks, operations, owner);
    window->show();
}

} // namespace

EditWindows::EditWindows(EditWindowHooks hooks, EditOperations& operations, QWidget* owner)
    : QObject(owner), hooks_(std::move(hooks)), operations_(operations), owner_(owner)
{}

EditWindows::~EditWindows()
{
    // A window already destroyed by its parent leaves its QPointer null, and deleting null does
    // nothing.
    delete imageEditor_;
    delete colorEditor_;
}

void EditWindows::EditImage()
{
    ShowOrRaise(imageEditor_, State().ImageEditorOpen, hooks_, operations_, owner_);
}

void EditWindows::EditColors()
{
    ShowOrRaise(colorEditor_, State().ColorEditorOpen, hooks_, operations_, owner_);
}

void EditWindows::UnloadWindows()
{
    if (imageEditor_)
        imageEditor_->close();
    if (colorEditor_)
        colorEditor_->close();
}
