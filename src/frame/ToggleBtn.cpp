/*
 * Lets the toggle button be clicked, or held and dragged onto the picture, from the same press. A
 * press arms the drag in the shared state, a later move starts it once the press has lasted long
 * enough, and the event filter on the drop target moves the button. The armed flag and the press
 * time live in SharedState, so the free functions work without a widget.
 */
#include "frame/ToggleBtn.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTime>

#include "shared/SharedState.h"

double SecondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void ArmToggleBtnDrag(double nowSeconds)
{
    SharedState& state = State();
    if (state.ToggleBtnDragArmed)
        return;
    state.ToggleBtnPressTime = nowSeconds;
    state.ToggleBtnDragArmed = true;
}

bool StartToggleBtnDrag(double nowSeconds)
{
    SharedState& state = State();
    if (!state.ToggleBtnDragArmed || state.ToggleBtnPressTime == 0 ||
        nowSeconds - state.ToggleBtnPressTime <= 0.25)
        return false;
    state.ToggleBtnPressTime = 0;
    return true;
}

void DisarmToggleBtnDrag()
{
    SharedState& state = State();
    if (!state.ToggleBtnDragArmed)
        return;
    state.ToggleBtnPressTime = 0;
    state.ToggleBtnDragArmed = false;
}

bool AcceptToggleBtnDrop(const QString& tag)
{
    if (tag != kToggleBtnMimeType || !State().ToggleBtnDragArmed)
        return false;
    State().ToggleBtnDragArmed = false;
    State().ToggleBtnPressTime = 0;
    return true;
}

ToggleBtn::ToggleBtn(QWidget* parent) : QToolButton(parent)
{
    setObjectName(QStringLiteral("ToggleBtn"));
    setToolTip(QStringLiteral("Go to Previous Tab Frame"));
    setAutoRaise(false);
}

void ToggleBtn::AcceptDropsOn(QWidget* target)
{
    dropTarget_ = target;
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

void ToggleBtn::mousePressEvent(QMouseEvent* event)
{
    ArmToggleBtnDrag(SecondsSinceMidnight());
    QToolButton::mousePressEvent(event);
}

void ToggleBtn::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && StartToggleBtnDrag(SecondsSinceMidnight())) {
        // The drag takes over the mouse, so the button would not see the release that lifts it.
        setDown(false);
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(kToggleBtnMimeType, QByteArray());
        drag->setMimeData(mime);
        drag->setPixmap(grab());
        drag->exec(Qt::MoveAction);
        // However the drag ended, the button is idle again.
        DisarmToggleBtnDrag();
        return;
    }
    QToolButton::mouseMoveEvent(event);
}

void ToggleBtn::mouseReleaseEvent(QMouseEvent* event)
{
    DisarmToggleBtnDrag();
    QToolButton::mouseReleaseEvent(event);
}

// Returning false hands the event on to the target itself.
bool ToggleBtn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != dropTarget_)
        return false;
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasFormat(kToggleBtnMimeType)) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData()->hasFormat(kToggleBtnMimeType) &&
            AcceptToggleBtnDrop(kToggleBtnMimeType)) {
            // The drop point on the picture becomes the button's top left.
            const QPoint at = dropTarget_->mapTo(parentWidget(), drop->position().toPoint());
            move(at);
            raise();
            drop->acceptProposedAction();
            return true;
        }
    }
    return false;
}
