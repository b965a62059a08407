#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QString>
#include <QStyle>

// Icons whose pictures are read only when they are first drawn or measured.
// Making the window's many tools and buttons then costs nothing for the
// ones on bands, menus and pages not shown yet. Copies share what was read.

// The picture file at path (a resource such as ":/tools/find.svg" or a file);
// null when no such file exists.
QIcon PictureFileOnDemand(const QString& path);

// The application style's standard picture, as QStyle::standardIcon gives it
// without a widget, taken from the style in use when first drawn.
QIcon StylePictureOnDemand(QStyle::StandardPixmap picture);

// A style whose standard pictures are read when first drawn, and whose
// overflow arrows (of menu bars and toolbars) are drawn, not read. Every bar
// asks for its arrow as it is made, and the first picture read makes Qt open
// every picture plugin, which start-up need not wait for. Takes ownership of
// the style it draws as.
class OnDemandIconStyle : public QProxyStyle
{
public:
    explicit OnDemandIconStyle(QStyle* drawAs);
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
