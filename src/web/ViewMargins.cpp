/*
 * Places a view on its page by converting twip margins to pixels.
 */
#include "web/ViewMargins.h"

#include <QRect>
#include <QWidget>

#include "shared/Twips.h"

void PlaceInPage(QWidget* view, const QWidget* page, ViewMargins margins)
{
    if (!view || !page)
        return;
    const qreal dpi = page->logicalDpiX();
    const auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };
    // Across covers both sides: 50 twips left and 50 right make 100.
    const QRect room(px(margins.Margin), px(margins.Margin), page->width() - px(margins.Across),
                     page->height() - px(margins.Down));
    if (room.width() > 0 && room.height() > 0)
        view->setGeometry(room);
}
