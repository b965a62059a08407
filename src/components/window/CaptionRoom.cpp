/*
 * Widens hand-placed labels and buttons until their captions fit. For a control and all its
 * descendants, Fit compares the measured caption with the control's width limits and raises them
 * where needed. The original limits are stored on the control as properties, so later runs start
 * from them and a smaller font can bring the width down again.
 */
#include "components/window/CaptionRoom.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariant>
#include <algorithm>

namespace {

// A control's own least and greatest widths, kept the first time its
// caption widens it, so that a later font sizes it from them again.
constexpr char kOwnLeast[] = "captionOwnLeast";
constexpr char kOwnGreatest[] = "captionOwnGreatest";

// Looks into nested layouts too, since a control may sit several levels down.
bool InLayout(const QLayout* layout, const QWidget* control)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == control)
            return true;
        if (const QLayout* inner = item->layout(); inner && InLayout(inner, control))
            return true;
    }
    return false;
}

bool PlacedByHand(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    if (!parent || control->isWindow())
        return false;
    // A control whose parent has a layout still counts as placed by hand if it was never added to
    // that layout.
    return !parent->layout() || !InLayout(parent->layout(), control);
}

int PushButtonWidth(const QPushButton* button)
{
    // The style's own size hint has a least width for every push button;
    // a narrower button whose text fits is whole.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // A trial size for measuring the style's frame: if the contents come out 980 wide, the frame
    // takes 20, which is added to the text and icon.
    option.rect = QRect(0, 0, 1000, 100);
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int width = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    if (!button->icon().isNull())
        width += button->iconSize().width() + 4;
    return width + option.rect.width() - contents.width();
}

void Fit(QWidget* control)
{
    if (!PlacedByHand(control))
        return;
    const int needed = CaptionWidth(control);
    if (!control->property(kOwnLeast).isValid()) {
        // Only a control not widened before can stop here; one with stored limits goes on, so its
        // width can also shrink.
        if (needed <= control->minimumWidth())
            return;
        control->setProperty(kOwnLeast, control->minimumWidth());
        control->setProperty(kOwnGreatest, control->maximumWidth());
    }
    // With an own least of 80, a caption needing 95 gives 95, and a later font needing 70 gives 80
    // again. An own greatest of 90 rises to 95 in the first case.
    const int least = std::max(control->property(kOwnLeast).toInt(), needed);
    control->setMaximumWidth(std::max(control->property(kOwnGreatest).toInt(), least));
    control->setMinimumWidth(least);
}

} // namespace

int CaptionWidth(const QWidget* control)
{
    // Tested before QAbstractButton, which a push button also is.
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->text().isEmpty() ? 0 : PushButtonWidth(button);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text().isEmpty() || label->wordWrap() ? 0 : label->sizeHint().width();
    return 0;
}

void KeepCaptionsWhole(QWidget* control)
{
    if (!control)
        return;
    Fit(control);
    for (QWidget* child : control->findChildren<QWidget*>())
        Fit(child);
}
