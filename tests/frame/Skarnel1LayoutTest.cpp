// The composed main window at the size it starts with: what a page shows
// stays inside the room its tab gives it, and no caption is cut.

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <gtest/gtest.h>

#include "MainWindowStart.h"
#include "components/web/DocumentBrowserView.h"
#include "components/web/DocumentTextView.h"
#include "components/web/WebBrowserView.h"
#include "components/window/TabStrip.h"
#include "frame/MainTabs.h"
#include "frame/OptionsPage.h"
#include "frame/Skarnel1.h"
#include "frame/ToolsTabPage.h"
#include "shared/SharedState.h"
#include "support/EventLoopHelpers.h"
#include "web/DocumentsPart.h"
#include "web/InternetPart.h"

namespace {

class Skarnel1LayoutTest : public ShownMainWindowTest
{
protected:
    bool ResizeTo(QSize size)
    {
        window->resize(size);
        return WaitFor([&] { return window->size() == size; }, 10000);
    }

    // The columns of a widget the user sees: inside every parent up to the
    // tab's page, as the page's scroll area stands. A low window scrolls
    // the page up and down, so only the sides count.
    static std::pair<int, int> SeenColumns(const QWidget* widget, const QWidget* page)
    {
        int left = widget->mapTo(page, QPoint(0, 0)).x();
        int right = left + widget->width();
        for (const QWidget* parent = widget->parentWidget(); parent;
             parent = parent->parentWidget()) {
            const int parentLeft = parent->mapTo(page, QPoint(0, 0)).x();
            left = std::max(left, parentLeft);
            right = std::min(right, parentLeft + parent->width());
            if (parent == page)
                break;
        }
        return {left, right};
    }
    static bool WhollySeen(const QWidget* widget, const QWidget* page)
    {
        const auto [left, right] = SeenColumns(widget, page);
        return right - left == widget->width();
    }

    // The width a caption's text asks for: a push button's text with the
    // style's margins (its size hint has a least width of its own), any
    // other control's size hint.
    static int TextRoom(const QWidget* caption)
    {
        const auto* button = qobject_cast<const QPushButton*>(caption);
        if (!button)
            return caption->sizeHint().width();
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        const QRect inside =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width();
        return text + icon + button->width() - inside.width();
    }

    static std::string Describe(const QWidget* widget, const QWidget* page)
    {
        const QRect at(widget->mapTo(page, QPoint(0, 0)), widget->size());
        return widget->objectName().toStdString() + " at " + std::to_string(at.x()) + "," +
               std::to_string(at.y()) + " " + std::to_string(at.width()) + "x" +
               std::to_string(at.height()) + " hint " + std::to_string(widget->sizeHint().width()) +
               " in page " + std::to_string(page->width()) + "x" + std::to_string(page->height());
    }
};

// Labels, check boxes and buttons of the Tools tab, plain and in bold type:
// each one's text has the room it asks for, and the clock's date and time
// stand inside the tab, not scrolled off to the side of the page.
TEST_F(Skarnel1LayoutTest, TheToolsTabShowsItsClockAndWholeCaptionsAtTheStartSize)
{
    ASSERT_TRUE(ResizeTo(QSize(700, 533)));
    window->TabStrip1->Select(ToolsTab);
    QWidget* tab = window->TabPanels[ToolsTab - 1];
    ToolsTabPage* page = window->ToolsPage;
    ASSERT_TRUE(WaitFor([&] { return page->isVisible(); }));
    auto* scroller = tab->findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);

    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "plain");
        page->Options->CHKBOLD->setChecked(bold);
        page->OptApplyBtn_Click();
        ASSERT_EQ(State().Options.BoldWindowFonts, bold);
        ASSERT_TRUE(WaitFor([&] { return page->Label2[6]->font().bold() == bold; }));
        for (QLabel* clock : {page->Label2[6], page->Label2[7]})
            clock->setText(QStringLiteral("15:57:59"));

        QList<QWidget*> captions;
        for (QLabel* label : page->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                captions.append(label);
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
            captions.append(button);
        ASSERT_GT(captions.size(), 30);
        const auto whole = [&](const QWidget* caption) {
            return !caption->isVisibleTo(page) ||
                   (caption->width() >= caption->sizeHint().width() && WhollySeen(caption, tab));
        };
        // Laid out again for the new type.
        EXPECT_TRUE(WaitFor([&] { return std::all_of(captions.begin(), captions.end(), whole); }));
        for (const QWidget* caption : captions)
            EXPECT_TRUE(whole(caption)) << Describe(caption, tab);

        // Nothing to scroll sideways, and the clock stands at the top right.
        EXPECT_LE(page->width(), scroller->viewport()->width())
            << "page " << page->width() << " view " << scroller->viewport()->width();
        const QRect date(page->Label2[6]->mapTo(tab, QPoint()), page->Label2[6]->size());
        const QRect time(page->Label2[7]->mapTo(tab, QPoint()), page->Label2[7]->size());
        EXPECT_LT(date.right(), time.left());
        EXPECT_GT(time.left(), tab->width() / 2);
    }
}

// In bold type, as the Tools tab applies it, every caption a tab shows has
// the room its text asks for: labels, check boxes, option buttons and
// buttons on every tab, at the size the window starts with.
TEST_F(Skarnel1LayoutTest, EveryTabShowsItsCaptionsWholeInBoldType)
{
    ASSERT_TRUE(ResizeTo(QSize(700, 533)));
    window->TabStrip1->Select(ToolsTab);
    ToolsTabPage* tools = window->ToolsPage;
    ASSERT_TRUE(WaitFor([&] { return tools->isVisible(); }));
    tools->Options->CHKBOLD->setChecked(true);
    tools->OptApplyBtn_Click();
    ASSERT_TRUE(State().Options.BoldWindowFonts);

    const struct
    {
        int Tab;
        const char* Name;
    } tabs[] = {{FindTab, "Find"},         {PicturesTab, "Pictures"}, {VideosTab, "Videos"},
                {MusicTab, "Music"},       {SlideTab, "Slide Show"},  {DocumentsTab, "Documents"},
                {InternetTab, "Internet"}, {ToolsTab, "Tools"}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.Name);
        window->TabStrip1->Select(t.Tab);
        QWidget* tab = window->TabPanels[static_cast<size_t>(t.Tab - 1)];
        ASSERT_TRUE(WaitFor([&] { return tab->isVisible(); }));
        QList<QWidget*> captions;
        int bold = 0;
        for (QLabel* label : tab->findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && !label->wordWrap() && label->isVisibleTo(tab))
                captions.append(label);
        }
        for (QAbstractButton* button : tab->findChildren<QAbstractButton*>()) {
            if (!button->text().isEmpty() && button->isVisibleTo(tab))
                captions.append(button);
        }
        for (const QWidget* caption : captions)
            bold += caption->font().bold() ? 1 : 0;
        // Its text has the room the control asks for, and no other caption
        // beside it covers any of that.
        const auto roomy = [&](const QWidget* caption) {
            return caption->width() >= TextRoom(caption);
        };
        const auto clear = [&](const QWidget* caption) {
            const QRect at = caption->geometry();
            return std::none_of(captions.begin(), captions.end(), [&](const QWidget* other) {
                return other != caption && other->parentWidget() == caption->parentWidget() &&
                       other->geometry().intersects(at);
            });
        };
        const auto whole = [&](const QWidget* caption) { return roomy(caption) && clear(caption); };
        // Laid out again for the new type.
        EXPECT_TRUE(WaitFor([&] { return std::all_of(captions.begin(), captions.end(), whole); }));
        for (const QWidget* caption : captions) {
            EXPECT_TRUE(roomy(caption)) << Describe(caption, tab);
            EXPECT_TRUE(clear(caption)) << "covered: " << Describe(caption, tab);
        }
        if (!captions.isEmpty())
            EXPECT_GT(bold, 0); // the tab's own captions turned bold
    }
}

// The browser views of the Documents and Internet tabs stand inside their
// pages with the same margins, the Documents text view with wider ones of
// its own, and all follow the window's size.
TEST_F(Skarnel1LayoutTest, TheDocumentAndInternetViewsKeepTheirMarginsAsTheWindowChanges)
{
    // The Internet tab makes its browser when it first shows.
    window->TabStrip1->Select(InternetTab);
    const QWidget* internetBrowser = window->Internet().WebBrowser2();
    const QWidget* internetPage = window->Internet().Page();
    window->TabStrip1->Select(DocumentsTab);
    const QWidget* page = window->Documents().Page();
    const QWidget* browser = window->Documents().WebBrowser1();
    const QWidget* text = window->Documents().Text1();
    const struct
    {
        int Tab;
        const QWidget* Page;
    } tabs[] = {{DocumentsTab, page}, {InternetTab, internetPage}};
    for (const QSize size : {QSize(700, 533), QSize(900, 700), QSize(560, 420)}) {
        SCOPED_TRACE(size.width());
        ASSERT_TRUE(ResizeTo(size));
        const auto margins = [&](const QWidget* view) {
            const QWidget* on = view->parentWidget();
            const QRect at = view->geometry();
            return QMargins(at.left(), at.top(), on->width() - at.x() - at.width(),
                            on->height() - at.y() - at.height());
        };
        for (const auto& tab : tabs) {
            window->TabStrip1->Select(tab.Tab);
            ASSERT_TRUE(WaitFor([&] { return tab.Page->width() > size.width() - 40; }));
        }
        const QMargins around = margins(browser);
        const QMargins inner = margins(text);
        EXPECT_EQ(internetBrowser->parentWidget(), internetPage);
        const auto text = [](const QMargins& m) {
            return std::to_string(m.left()) + "," + std::to_string(m.top()) + "," +
                   std::to_string(m.right()) + "," + std::to_string(m.bottom());
        };
        EXPECT_EQ(text(margins(internetBrowser)), text(around));
        for (const QMargins& m : {around, inner}) {
            EXPECT_GT(m.left(), 0);
            EXPECT_GT(m.top(), 0);
            EXPECT_GT(m.right(), 0);
            EXPECT_GT(m.bottom(), 0);
        }
        EXPECT_GT(around.bottom(), around.top());
        EXPECT_GT(inner.left(), around.left());
        EXPECT_GT(inner.bottom(), around.bottom());
        EXPECT_EQ(inner.left(), inner.top());
    }
}

} // namespace
