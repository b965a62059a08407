/*
 * Builds a few uniform controls for other windows and reads a list back as texts; it keeps no
 * state. Each new button belongs to parent, which Qt makes responsible for deleting it.
 */
#include "finding/WindowControls.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

QToolButton* IconButton(QStyle::StandardPixmap icon, const QString& name, const QString& tip,
                        QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // The picture comes from the parent's own style, so parent must not be null.
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    return button;
}

QPushButton* TextButton(const QString& text, const QString& name, const QString& tip,
                        QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}
