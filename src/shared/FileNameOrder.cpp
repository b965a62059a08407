/*
 * Builds a collator that puts "img2" before "IMG10", swapping the C locale for US English first.
 */
#include "shared/FileNameOrder.h"

#include <QLocale>

QCollator FileNameCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}
