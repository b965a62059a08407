#pragma once

#include <QString>
#include <QStringList>
#include <QStyle>

class QListWidget;
class QPushButton;
class QToolButton;
class QWidget;

// Controls the history and favourite-list windows build alike.

// A button without caption that shows one of the style's pictures.
QToolButton* IconButton(QStyle::StandardPixmap icon, const QString& name, const QString& tip,
                        QWidget* parent);
// A captioned button that Enter does not press by itself.
QPushButton* TextButton(const QString& text, const QString& name, const QString& tip,
                        QWidget* parent);
// The texts of a list's entries, in order.
QStringList ListTexts(const QListWidget* list);
