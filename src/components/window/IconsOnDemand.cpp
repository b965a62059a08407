#include "components/window/IconsOnDemand.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

class IconOnDemand : public QIconEngine
{
public:
    using Maker = std::function<QIcon()>;

    IconOnDemand(Maker make, bool null, QIcon loaded = QIcon())
        : make_(std::move(make)), null_(null), loaded_(std::move(loaded))
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // At a scale of one the icon hands the size to its engine as it is;
        // the default scaled pixmap comes here with the size in device pixels.
        return Loaded().pixmap(size, 1.0, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().addPixmap(pixmap, mode, state);
        null_ = false;
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override
    {
        Loaded().addFile(fileName, size, mode, state);
        null_ = Loaded().isNull();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("IconOnDemand"); }
    QIconEngine* clone() const override { return new IconOnDemand(make_, null_, loaded_); }
    // Asked often before anything is drawn, so it must not read the picture.
    bool isNull() override { return null_; }

private:
    QIcon& Loaded()
    {
        if (loaded_.isNull() && !null_) {
            loaded_ = make_();
            // A file that could not be read is null from now on.
            null_ = loaded_.isNull();
        }
        return loaded_;
    }

    Maker make_;
    bool null_ = false;
    QIcon loaded_;
};

// The band's overflow arrow, a double chevron drawn in the text colour. It
// shows on the first paint whenever a band is too narrow, and drawing it
// reads no picture file.
class OverflowArrow : public QIconEngine
{
public:
    explicit OverflowArrow(Qt::ArrowType points) : points_(points) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const QPalette palette = QApplication::palette();
        const QColor color = palette.color(
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
        const qreal side = std::min(rect.width(), rect.height()) * 0.5;
        const qreal depth = side / 3;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(QRectF(rect).center());
        // Drawn pointing right, then turned to where it points.
        switch (points_) {
        case Qt::LeftArrow:
            painter->scale(-1, 1);
            break;
        case Qt::DownArrow:
            painter->rotate(90);
            break;
        default:
            break;
        }
        painter->setPen(QPen(color, std::max<qreal>(1.0, side / 6), Qt::SolidLine, Qt::SquareCap,
                             Qt::MiterJoin));
        for (const qreal left : {-depth, 0.0}) {
            const QPointF chevron[] = {{left, -side / 2}, {left + depth, 0}, {left, side / 2}};
            painter->drawPolyline(chevron, 3);
        }
        painter->restore();
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap drawn(size);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return drawn;
    }
    QString key() const override { return QStringLiteral("OverflowArrow"); }
    QIconEngine* clone() const override { return new OverflowArrow(points_); }

private:
    Qt::ArrowType points_;
};

} // namespace

QIcon PictureFileOnDemand(const QString& path)
{
    // A look-up of the name reads nothing.
    if (path.isEmpty() || !QFile::exists(path))
        return QIcon();
    return QIcon(new IconOnDemand([path] { return QIcon(path); }, false));
}

QIcon StylePictureOnDemand(QStyle::StandardPixmap picture)
{
    return QIcon(new IconOnDemand(
        [picture] { return QApplication::style()->standardIcon(picture); }, false));
}

OnDemandIconStyle::OnDemandIconStyle(QStyle* drawAs) : QProxyStyle(drawAs) {}

QIcon OnDemandIconStyle::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                      const QWidget* widget) const
{
    if (picture == SP_ToolBarVerticalExtensionButton)
        return QIcon(new OverflowArrow(Qt::DownArrow));
    if (picture == SP_ToolBarHorizontalExtensionButton) {
        const Qt::LayoutDirection direction =
            option ? option->direction
                   : (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection());
        return QIcon(
            new OverflowArrow(direction == Qt::RightToLeft ? Qt::LeftArrow : Qt::RightArrow));
    }
    // An option lives only for this call: a plain one is kept by value,
    // and a picture asked with one of a particular kind is read now.
    if (option && option->type != QStyleOption::SO_Default)
        return QProxyStyle::standardIcon(picture, option, widget);
    std::optional<QStyleOption> kept;
    if (option)
        kept.emplace(*option);
    return QIcon(new IconOnDemand(
        [drawAs = QPointer<QStyle>(baseStyle()), picture, kept,
         widget = QPointer<QWidget>(const_cast<QWidget*>(widget))] {
            return drawAs ? drawAs->standardIcon(picture, kept ? &*kept : nullptr, widget)
                          : QIcon();
        },
        false));
}
