#pragma once

#include <QObject>
#include <QPointer>

#include "pictures/EdtColors1.h"
#include "pictures/EdtImage1.h"

// The two editing windows of the Pictures tab, one of each: made and shown
// when closed, brought to the front while open (so an open window keeps
// the picture it loaded).
class EditWindows : public QObject
{
    Q_OBJECT

public:
    EditWindows(EditWindowHooks hooks, EditOperations& operations, QWidget* owner);
    ~EditWindows() override;

    void EditImage();
    void EditColors();
    // Closes the windows that are open (at shutdown).
    void UnloadWindows();

    EdtImage1* ImageEditor() const { return imageEditor_; }
    EdtColors1* ColorEditor() const { return colorEditor_; }

private:
    EditWindowHooks hooks_;
    EditOperations& operations_;
    QPointer<QWidget> owner_;
    QPointer<EdtImage1> imageEditor_;
    QPointer<EdtColors1> colorEditor_;
};
