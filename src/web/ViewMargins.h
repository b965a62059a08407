#pragma once

class QWidget;

// Where a view stands on its tab's page, in twips: its left and top from
// the page's, and how much narrower and lower than the page it is.
struct ViewMargins
{
    int Margin = 0;
    int Across = 0;
    int Down = 0;
};

// The browser views of the Documents and Internet tabs: 50 twips from the
// page's sides and top, 100 from its bottom.
inline constexpr ViewMargins kBrowserViewMargins{50, 100, 150};
// The Documents tab's rich-text view: 200 twips in, 210 from the bottom.
inline constexpr ViewMargins kTextViewMargins{200, 400, 410};

// Sizes view to page by margins; a page too small for it leaves it as it was.
void PlaceInPage(QWidget* view, const QWidget* page, ViewMargins margins);
