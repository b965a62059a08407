#pragma once

#include <QPointer>
#include <QToolButton>
#include <functional>

// The drag tag the toggle button carries, as a MIME type of the program's
// own: a drop target reads it instead of looking at the source.
inline const QString kToggleBtnMimeType = QStringLiteral("application/x-lumivex-togglebtn");

// The armed/dragging state of the toggle button, kept in the shared state:
// a press arms it, a move more than a quarter second later starts a drag,
// a release or a drop on the picture disarms it.
void ArmToggleBtnDrag(double nowSeconds);
bool StartToggleBtnDrag(double nowSeconds); // true: begin dragging now
void DisarmToggleBtnDrag();
// True when a drop with this tag moves the button (and disarms it).
bool AcceptToggleBtnDrop(const QString& tag);

// The Pictures page's "go to the previous tab" button. A click goes back;
// held and moved, it can be dragged onto the picture and stays where it is
// dropped.
class ToggleBtn : public QToolButton
{
    Q_OBJECT

public:
    explicit ToggleBtn(QWidget* parent = nullptr);

    // Lets the button be dropped on target (the picture view's surface),
    // which lies inside the button's parent.
    void AcceptDropsOn(QWidget* target);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> dropTarget_;
};

// Seconds since midnight, as the press time is kept.
double SecondsSinceMidnight();
