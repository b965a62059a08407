/*
 * Tests a file list widget with its item model, filter masks, sort order and class icons. The
 * fixture fills a temporary folder and then points the list at it, so a fixed row number in a test
 * follows from the sorted order of those files. User actions are played by driving the inner views
 * through signals, key presses, context menu events and the current index. The model tests need no
 * disk, as they build their items from names alone. Where a result arrives through the event loop,
 * the test lets the loop run before it checks.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include "components/files/FileClassIcons.h"
#include "components/files/ShellFileList.h"
#include "support/EventLoopHelpers.h"
#include "support/WidgetTestHelpers.h"

namespace {

// An existing file is cut back to the one byte written here. The assertion returns from this
// function only: a calling test goes on, with the failure recorded.
void Touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

QStringList NamesOf(const ShellFileList& list)
{
    QStringList names;
    for (int i = 0; i < list.ItemCount(); ++i)
        names << QFileInfo(list.ItemPath(i)).fileName();
    return names;
}

TEST(FilterMaskTest, MatchesPatternsWithoutRegardToCase)
{
    // A pattern has to cover the whole name: *.TIF does not take scan.tiff, and *.JPG does not
    // take jpg, which lacks the dot. Patterns are split at semicolons, blanks around them do not
    // count, and one match is enough.
    const struct
    {
        const char* mask;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true}, // every file, also one without a dot
        {"*.*", "photo.jpg", true},
        {"", "anything", true},
        {"*.JPG", "photo.jpg", true},
        {"*.JPG", "PHOTO.JpG", true},
        {"*.JPG", "photo.jpeg", false},
        {"*.TIF", "scan.tiff", false},
        {"*.JPG", "jpg", false},
        {"*.JPG;*.PNG", "a.png", true},
        {" *.JPG ; *.GIF ", "A.GIF", true},
        {"*.JPG;*.PNG", "a.gif", false},
        {"*.jp?", "a.JPE", true},
        {"*.*;*.JPG", "x.txt", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterMask(QString::fromUtf8(c.mask)).Matches(QString::fromUtf8(c.name)),
                  c.matches)
            << c.mask << " / " << c.name;
    }
}

TEST(SortLikeFileManagerTest, FoldersFirstThenNumbersByValueCaseIgnored)
{
    // Only names and the folder flag differ, so nothing else can decide the order. Compared
    // character by character, img10.jpg would come before Img2.jpg; read as numbers, the digits
    // give 1, 2, 10.
    QList<ShellFileItem> items = {
        {"img10.jpg", "", false, 0, {}}, {"Img2.jpg", "", false, 0, {}},
        {"zeta", "", true, 0, {}},       {"alpha.txt", "", false, 0, {}},
        {"Beta", "", true, 0, {}},       {"img1.jpg", "", false, 0, {}},
    };
    SortLikeFileManager(items);
    QStringList names;
    for (const auto& item : items)
        names << item.Name;
    EXPECT_EQ(names,
              (QStringList{"Beta", "zeta", "alpha.txt", "img1.jpg", "Img2.jpg", "img10.jpg"}));
}

class ShellFileListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp, also one inside Touch, keeps the test body from running, so
        // the tests can rely on these files being there.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath("sub/deeper"));
        ASSERT_TRUE(QDir(dir.path()).mkpath(".hiddenfolder"));
        // b9 and b10 tell numeric from plain text order, the mixed case of JPG tries the mask,
        // README has no extension, and the dot names are left out unless hidden items are shown.
        for (const char* name :
             {"b10.jpg", "b9.JPG", "a.png", "notes.txt", "README", ".secret.jpg"})
            Touch(dir.filePath(QString::fromUtf8(name)));
        // Comes last so that the first listing holds everything made above. The rows are then 0
        // sub, 1 a.png, 2 b9.JPG, 3 b10.jpg, 4 notes.txt and 5 README.
        ASSERT_TRUE(list.SetCurrentFolder(dir.path()));
    }

    // Declared before the list because members are destroyed in reverse order: the list goes
    // first, then the folder it shows is deleted.
    QTemporaryDir dir;
    ShellFileList list;
};

TEST_F(ShellFileListTest, ListsFoldersFirstThroughTheMask)
{
    EXPECT_EQ(list.CurrentFolder(), dir.path());
    EXPECT_EQ(NamesOf(list),
              (QStringList{"sub", "a.png", "b9.JPG", "b10.jpg", "notes.txt", "README"}));
    EXPECT_EQ(list.ItemPath(0), dir.filePath("sub"));
    EXPECT_TRUE(list.ItemIsFolder(0));
    EXPECT_FALSE(list.ItemIsFolder(1));
    EXPECT_EQ(list.ItemPath(99), "");

    // Folders stay whatever the mask.
    list.SetFilterMask("*.JPG");
    EXPECT_EQ(NamesOf(list), (QStringList{"sub", "b9.JPG", "b10.jpg"}));

    list.SetFilterMask("*.*");
    // Takes effect without a call of Refresh, as the mask does. The dot sorts before letters, so
    // each hidden entry leads its group: .hiddenfolder before sub, .secret.jpg before a.png.
    list.SetShowHidden(true);
    EXPECT_EQ(NamesOf(list), (QStringList{".hiddenfolder", "sub", ".secret.jpg", "a.png", "b9.JPG",
                                          "b10.jpg", "notes.txt", "README"}));
}

TEST_F(ShellFileListTest, ATooltipShowsAPathInMarkupAsItsCharacters)
{
    // Qt shows a tooltip that looks like rich text as markup, so this name, put in unchanged,
    // would lose its tags and turn partly bold.
    const QString name = QStringLiteral("<b>x<img src=a.png>.jpg");
    Touch(dir.filePath(name));
    list.Refresh();
    const int row = static_cast<int>(NamesOf(list).indexOf(name));
    ASSERT_GE(row, 0) << NamesOf(list).join(' ').toStdString();
    const QString tip = list.DetailsView()->model()->index(row, 0).data(Qt::ToolTipRole).toString();
    EXPECT_EQ(ShownToolTipText(tip), dir.filePath(name));
}

TEST_F(ShellFileListTest, FolderChangesByCode)
{
    // Not a folder: nothing changes.
    EXPECT_FALSE(list.SetCurrentFolder(dir.filePath("a.png")));
    EXPECT_FALSE(list.SetCurrentFolder(dir.filePath("missing")));
    EXPECT_EQ(list.CurrentFolder(), dir.path());

    ASSERT_TRUE(list.SetCurrentFolder(dir.filePath("sub/deeper")));
    ASSERT_TRUE(list.GoUp(2));
    EXPECT_EQ(list.CurrentFolder(), dir.path());

    // The root has no parent, so going up is refused and the folder stays as it was.
    ASSERT_TRUE(list.SetCurrentFolder("/"));
    EXPECT_FALSE(list.GoUp(1));
    EXPECT_EQ(list.CurrentFolder(), "/");

    // A place that is no folder shows nothing.
    ASSERT_TRUE(list.SetCurrentFolder(""));
    EXPECT_EQ(list.ItemCount(), 0);
    EXPECT_FALSE(list.GoUp(1));
}

TEST_F(ShellFileListTest, RefreshKeepsTheCurrentItem)
{
    ASSERT_TRUE(list.SetCurrentItem(3)); // b10.jpg
    // a0.jpg sorts in ahead of a.png and pushes b10.jpg from row 3 to row 4. A list that kept the
    // row number instead of the item would now point at b9.JPG.
    Touch(dir.filePath("a0.jpg"));
    list.Refresh();
    EXPECT_EQ(list.ItemPath(list.CurrentItemIndex()), dir.filePath("b10.jpg"));
    EXPECT_EQ(list.ItemCount(), 7);
}

TEST_F(ShellFileListTest, ViewStyles)
{
    list.resize(400, 300);
    // isVisible is false for a child of a window that is not shown, so the checks below need the
    // list on screen.
    list.show();
    const struct
    {
        int style;
        QListView::ViewMode mode;
        QListView::Flow flow;
    } cases[] = {
        {ShellFileList::LargeIcons, QListView::IconMode, QListView::LeftToRight},
        {ShellFileList::SmallIcons, QListView::ListMode, QListView::LeftToRight},
        {ShellFileList::IconList, QListView::ListMode, QListView::TopToBottom},
    };
    // The three icon styles share one list view and differ in its mode and flow; Details hides
    // that view and shows a separate tree view in its place.
    for (const auto& c : cases) {
        list.SetViewStyle(c.style);
        EXPECT_EQ(list.ViewStyleIndex(), c.style);
        EXPECT_TRUE(list.IconView()->isVisible());
        EXPECT_FALSE(list.DetailsView()->isVisible());
        EXPECT_EQ(list.IconView()->viewMode(), c.mode);
        EXPECT_EQ(list.IconView()->flow(), c.flow);
    }
    list.SetViewStyle(ShellFileList::Details);
    EXPECT_TRUE(list.DetailsView()->isVisible());
    EXPECT_FALSE(list.IconView()->isVisible());
    EXPECT_EQ(list.DetailsView()->model()->columnCount(), 4);

    // A number that is no style is ignored, and the style set before stays.
    list.SetViewStyle(7);
    EXPECT_EQ(list.ViewStyleIndex(), ShellFileList::Details);
}

TEST_F(ShellFileListTest, EachClassOfFileHasItsOwnIconSharedByItsFiles)
{
    for (const char* name : {"c.mp3", "d.avi", "e.pdf", "f.cda", "g.zip", "h.TIF"})
        Touch(dir.filePath(QString::fromUtf8(name)));
    list.Refresh();
    QMap<QString, qint64> iconOf; // by name
    const QAbstractItemModel* model = list.IconView()->model();
    for (int i = 0; i < list.ItemCount(); ++i) {
        const QIcon icon = model->index(i, 0).data(Qt::DecorationRole).value<QIcon>();
        ASSERT_FALSE(icon.pixmap(32, 32).isNull()) << i;
        // Copies of one QIcon have the same cache key, while icons built separately have different
        // ones, so equal keys show that the icon is shared and not just alike.
        iconOf[QFileInfo(list.ItemPath(i)).fileName()] = icon.cacheKey();
    }
    // Pictures share one icon, whatever the extension's case.
    EXPECT_EQ(iconOf["a.png"], iconOf["b9.JPG"]);
    EXPECT_EQ(iconOf["a.png"], iconOf["h.TIF"]);
    // Files of no known class, with or without an extension, share another.
    EXPECT_EQ(iconOf["g.zip"], iconOf["README"]);
    // Folder, picture, sound, video, document, CD track, other: seven icons.
    const QList<qint64> classes = {iconOf["sub"],   iconOf["a.png"], iconOf["c.mp3"],
                                   iconOf["d.avi"], iconOf["e.pdf"], iconOf["f.cda"],
                                   iconOf["g.zip"]};
    EXPECT_EQ(QSet<qint64>(classes.begin(), classes.end()).size(), 7);
}

TEST_F(ShellFileListTest, ListColumnsFitTheLongestNameAndDatesShowInDetails)
{
    const QString longName = QStringLiteral("a rather long picture name from a camera 0001.jpg");
    Touch(dir.filePath(longName));
    list.resize(600, 300);
    list.SetViewStyle(ShellFileList::IconList);
    list.show();
    list.Refresh();
    const QListView* view = list.IconView();
    EXPECT_GE(view->gridSize().width(), view->fontMetrics().horizontalAdvance(longName));

    // Every icon style gives a short name room enough to show it whole.
    for (int style :
         {ShellFileList::LargeIcons, ShellFileList::SmallIcons, ShellFileList::IconList}) {
        list.SetViewStyle(style);
        // A new style can leave the layout pending, so the cell is measured only after the loop
        // has run.
        QApplication::processEvents();
        const int row = static_cast<int>(NamesOf(list).indexOf("notes.txt"));
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        EXPECT_GT(cell.width(),
                  view->iconSize().width() / 2 + view->fontMetrics().horizontalAdvance("notes.txt"))
            << style;
    }

    // The modification time is read for the details view when shown.
    list.SetViewStyle(ShellFileList::Details);
    const QAbstractItemModel* model = list.DetailsView()->model();
    const int row = static_cast<int>(NamesOf(list).indexOf("notes.txt"));
    // Column 3 holds the modification time. The expected text is made with the same default
    // locale, so the test does not depend on the machine's date format.
    const QString shown = model->index(row, 3).data().toString();
    EXPECT_EQ(shown, QLocale().toString(QFileInfo(dir.filePath("notes.txt")).lastModified(),
                                        QLocale::ShortFormat));
}

TEST_F(ShellFileListTest, SelectionByUserIsReportedByCodeIsNot)
{
    QList<int> selected;
    QObject::connect(&list, &ShellFileList::itemSelected, [&](int index) { selected << index; });
    // Setting the item by code moves the current index but sends no itemSelected, so a caller does
    // not hear its own change back.
    list.SetCurrentItem(2);
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_EQ(list.CurrentItemIndex(), 2);

    // Works on the inner view directly, past SetCurrentItem, which the list takes for a selection
    // by the user.
    list.IconView()->setCurrentIndex(list.IconView()->model()->index(4, 0));
    EXPECT_EQ(selected, QList<int>{4});
}

TEST_F(ShellFileListTest, DoubleClickOnAFolderAsksThenEntersIt)
{
    QStringList events;
    QObject::connect(&list, &ShellFileList::doubleClicked, [&] {
        // Reads the current item while the signal is being handled: the folder has not changed
        // yet, so the index still names sub.
        events << "double-click at " + QFileInfo(list.ItemPath(list.CurrentItemIndex())).fileName();
    });
    QObject::connect(&list, &ShellFileList::folderChanged,
                     [&](const QString& folder) { events << "folder " + folder; });
    bool answer = false;
    // The handler gives its answer through the reference. With false the list stays where it is
    // and sends no folderChanged; with true it goes into the folder.
    list.SetRequestHandler([&](bool& a) {
        events << "request";
        a = answer;
    });
    const QModelIndex sub = list.IconView()->model()->index(0, 0);
    list.SetCurrentItem(0);

    emit list.IconView()->doubleClicked(sub);
    EXPECT_EQ(events, (QStringList{"double-click at sub", "request"}));
    EXPECT_EQ(list.CurrentFolder(), dir.path());

    events.clear();
    answer = true;
    emit list.IconView()->doubleClicked(sub);
    EXPECT_EQ(events,
              (QStringList{"double-click at sub", "request", "folder " + dir.filePath("sub")}));
    EXPECT_EQ(list.CurrentFolder(), dir.filePath("sub"));
}

TEST_F(ShellFileListTest, OpenGoesThroughTheRouteNeverTheDesktop)
{
    QStringList routed;
    QStringList folders;
    QObject::connect(&list, &ShellFileList::folderChanged,
                     [&](const QString& folder) { folders << folder; });

    // No route: a file is left alone.
    list.OpenItem(1);
    EXPECT_TRUE(routed.isEmpty());

    list.SetOpenRoute([&](const QString& path) { routed << path; });
    list.SetCurrentItem(1);
    // Return in the view opens the current item, here a.png in row 1. The route gets its full
    // path, and the folder stays the same.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list.IconView(), &enter);
    EXPECT_EQ(routed, QStringList{dir.filePath("a.png")});
    EXPECT_TRUE(folders.isEmpty());

    // A folder is entered by the list itself, even with a route set, so the count of routed paths
    // stays at 1.
    list.OpenItem(0);
    EXPECT_EQ(folders, QStringList{dir.filePath("sub")});
    EXPECT_EQ(routed.size(), 1);
}

TEST_F(ShellFileListTest, OpenFromTheContextMenuFollowsItsItemThroughARefresh)
{
    QStringList routed;
    list.SetOpenRoute([&](const QString& path) { routed << path; });
    list.resize(400, 300);
    list.SetViewStyle(ShellFileList::Details);
    list.show();
    QTreeView* view = list.DetailsView();
    view->doItemsLayout();
    const int row = static_cast<int>(NamesOf(list).indexOf("b10.jpg"));
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    ASSERT_TRUE(rect.isValid());

    // While the menu is open a file comes before the item; then Open.
    QTimer::singleShot(0, &list, [&] {
        // This runs inside the menu's own event loop, as sendEvent below returns only after the
        // menu has closed. The new file moves b10.jpg from row 3 to row 4, so a menu that
        // remembered the row would open b9.JPG.
        Touch(dir.filePath("a0.jpg"));
        list.Refresh();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(menu->actions().front());
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    // Item rectangles are in viewport coordinates, so the event goes to the viewport and not to
    // the view.
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(),
                            view->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_EQ(routed, QStringList{dir.filePath("b10.jpg")});
}

// Items of a folder "/d" by name, each name's size its length unless given.
QList<ShellFileItem> ItemsNamed(const QStringList& names, qint64 size = -1)
{
    QList<ShellFileItem> items;
    for (const QString& name : names)
        items.append(
            {name, QStringLiteral("/d/") + name, false, size < 0 ? name.size() : size, {}});
    // The test cases write their names in this same sorted order, so a position in a name list is
    // also a row in the model.
    SortLikeFileManager(items);
    return items;
}

QStringList ModelNames(const ShellFileListModel& model)
{
    QStringList names;
    for (const ShellFileItem& item : model.Items())
        names << item.Name;
    return names;
}

TEST(ShellFileListModelTest, UpdateTurnsTheItemsIntoTheFreshListingRowByRow)
{
    using Update = ShellFileListModel::Update;
    // The numbers are padded to three digits, f000 to f199. The case with a few scattered drops
    // only the odd names below 20, ten separate gaps, and is still updated by rows; everyOther
    // leaves a hundred gaps, and there the model resets instead.
    QStringList many, everyOther;
    for (int i = 0; i < 200; ++i) {
        many << QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 2 == 0)
            everyOther << many.back();
    }
    const struct
    {
        const char* what;
        QStringList before;
        QStringList after;
        Update expected;
    } cases[] = {
        {"nothing changed", {"a", "b", "c"}, {"a", "b", "c"}, Update::None},
        {"one new in the middle", {"a", "b", "c"}, {"a", "ab", "b", "c"}, Update::Rows},
        {"new at both ends", {"b", "c"}, {"a", "b", "c", "d"}, Update::Rows},
        {"removed at both ends", {"a", "b", "c", "d"}, {"b", "c"}, Update::Rows},
        {"one replaced", {"a", "b", "c"}, {"a", "bb", "c"}, Update::Rows},
        {"all gone", {"a", "b"}, {}, Update::Rows},
        {"the first ones", {}, {"a", "b"}, Update::Rows},
        {"a few scattered", many, everyOther.mid(0, 10) + many.mid(20), Update::Rows},
        {"too many scattered", many, everyOther, Update::Reset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShellFileListModel model;
        model.SetItems(ItemsNamed(c.before));
        // A row that stays keeps its index through a row-by-row update.
        QString kept;
        for (const QString& name : c.before)
            if (c.after.contains(name)) {
                kept = name;
                break;
            }
        // A persistent index moves along only if the model announces its inserted and removed
        // rows. In the case with new items at both ends, b goes from row 0 to row 1 and the index
        // has to go with it.
        const QPersistentModelIndex follows =
            kept.isEmpty() ? QPersistentModelIndex()
                           : QPersistentModelIndex(model.index(int(c.before.indexOf(kept)), 0));

        EXPECT_EQ(model.UpdateItems(ItemsNamed(c.after)), c.expected);
        EXPECT_EQ(ModelNames(model), c.after);
        EXPECT_EQ(model.rowCount(), c.after.size());
        // A reset makes persistent indexes invalid, so there is nothing to follow in that case.
        if (!kept.isEmpty() && c.expected != Update::Reset) {
            ASSERT_TRUE(follows.isValid());
            EXPECT_EQ(follows.data().toString(), kept);
        }
    }
}

TEST(ShellFileListModelTest, AFileWrittenAgainShowsItsNewSize)
{
    ShellFileListModel model;
    model.SetItems(ItemsNamed({"a", "b"}, 10));
    // The names are the same, so no row comes or goes; the changed size alone has to count as an
    // update.
    EXPECT_EQ(model.UpdateItems(ItemsNamed({"a", "b"}, 2048)), ShellFileListModel::Update::Rows);
    // Column 1 is the size: 2048 bytes divided by 1024 give 2.
    EXPECT_EQ(model.index(1, 1).data().toString(), QLocale().toString(2) + " KB");
}

TEST_F(ShellFileListTest, RefreshKeepsTheScrollPositionAndTheCurrentItem)
{
    for (int i = 0; i < 300; ++i)
        Touch(dir.filePath(QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'))));
    list.resize(400, 200);
    list.show();
    for (int style : {ShellFileList::Details, ShellFileList::IconList, ShellFileList::LargeIcons}) {
        SCOPED_TRACE(style);
        list.SetViewStyle(style);
        list.Refresh();
        const int target = static_cast<int>(NamesOf(list).indexOf("p250.jpg"));
        ASSERT_TRUE(list.SetCurrentItem(target));
        QAbstractItemView* view = style == ShellFileList::Details
                                      ? static_cast<QAbstractItemView*>(list.DetailsView())
                                      : list.IconView();
        view->scrollTo(view->model()->index(target, 0), QAbstractItemView::PositionAtCenter);
        // IconList fills columns from top to bottom and so scrolls sideways; the other two scroll
        // down.
        QScrollBar* bar = style == ShellFileList::IconList ? view->horizontalScrollBar()
                                                           : view->verticalScrollBar();
        const int scrolled = bar->value();
        // At 0 the later comparison would also hold for a view that jumped back to the start.
        ASSERT_GT(scrolled, 0);

        // A file after the current one comes, one before it goes.
        Touch(dir.filePath("p299b.jpg"));
        // One file comes and one goes, so the number of rows stays the same while p250.jpg moves
        // up from row 255 to 254.
        ASSERT_TRUE(QFile::remove(dir.filePath("p010.jpg")));
        list.Refresh();
        QApplication::processEvents(); // the views' pending layout
        EXPECT_EQ(bar->value(), scrolled);
        EXPECT_EQ(list.ItemPath(list.CurrentItemIndex()), dir.filePath("p250.jpg"));
        EXPECT_TRUE(NamesOf(list).contains("p299b.jpg"));
        EXPECT_FALSE(NamesOf(list).contains("p010.jpg"));
        // Puts the folder back as it was for the next style.
        ASSERT_TRUE(QFile::remove(dir.filePath("p299b.jpg")));
        Touch(dir.filePath("p010.jpg"));
    }
}

TEST_F(ShellFileListTest, TheFolderShownIsWatchedAndTheWatchMovesWithIt)
{
    int changes = 0;
    QObject::connect(&list, &ShellFileList::itemsChanged, &list, [&changes] { ++changes; });
    Touch(dir.filePath("new.jpg"));
    // No Refresh is called: the list has to notice the file by itself, and such notices come in
    // through the event loop.
    ASSERT_TRUE(WaitFor([&] { return changes > 0; }, 10000));
    EXPECT_TRUE(NamesOf(list).contains("new.jpg"));

    ASSERT_TRUE(list.SetCurrentFolder(dir.filePath("sub")));
    // Set back to 0 after the move, so that only what happens in the new folder is counted.
    changes = 0;
    Touch(dir.filePath("sub/inside.jpg"));
    ASSERT_TRUE(WaitFor([&] { return changes > 0; }, 10000));
    EXPECT_EQ(NamesOf(list), (QStringList{"deeper", "inside.jpg"}));

    changes = 0;
    ASSERT_TRUE(QDir(dir.filePath("sub/deeper")).removeRecursively());
    ASSERT_TRUE(WaitFor([&] { return changes > 0; }, 10000));
    EXPECT_EQ(NamesOf(list), (QStringList{"inside.jpg"}));
}

} // namespace

TEST(FileClassIconsTest, TheDesktopThemeIsUsedWhereItHasTheIcon)
{
    // A theme that has a picture icon and nothing else.
    QTemporaryDir themes;
    const QString theme = QDir(themes.path()).filePath("plain");
    ASSERT_TRUE(QDir().mkpath(theme + "/32x32/mimetypes"));
    {
        QFile index(theme + "/index.theme");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=plain\nDirectories=32x32/mimetypes\n\n"
                    "[32x32/mimetypes]\nSize=32\nContext=MimeTypes\nType=Fixed\n");
    }
    QImage red(32, 32, QImage::Format_ARGB32);
    // One plain colour lets a single pixel tell the theme's picture from the drawn one.
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(theme + "/32x32/mimetypes/image-x-generic.png"));

    // The theme settings belong to the whole process. They are saved here and put back before the
    // pictures are checked, so a failing check leaves them as they were.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString name = QIcon::themeName();
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName("plain");
    // Turned into images while the test theme is in force, since a themed QIcon may load its
    // picture only when it is drawn.
    const QImage picture = MakeFileClassIcon(FileIconClass::Picture).pixmap(32, 32).toImage();
    const QImage sound = MakeFileClassIcon(FileIconClass::Sound).pixmap(32, 32).toImage();
    QIcon::setThemeName(name);
    QIcon::setThemeSearchPaths(paths);

    EXPECT_EQ(FileClassThemeName(FileIconClass::Picture), "image-x-generic");
    EXPECT_EQ(picture.pixelColor(16, 16), QColor(Qt::red));
    // Without the theme's icon, our own is drawn.
    ASSERT_FALSE(sound.isNull());
    EXPECT_NE(sound.pixelColor(16, 16), QColor(Qt::red));
    // An empty, fully transparent picture would also pass as not red, so the middle has to show
    // something.
    EXPECT_GT(sound.pixelColor(16, 16).alpha(), 0);
}
