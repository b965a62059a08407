/*
 * Shows a folder of HTML pages with a contents list and a word search, and routes F1 to a help
 * handler. The constructor builds the widgets and has LoadPages read the folder once into pages_,
 * whose order serves the contents list and the search hits. List items carry their file name in
 * Qt::UserRole, and ShowPage and FollowLink look names up with FindPage before opening anything.
 * The context help functions at the end do not depend on the window: they share one handler and
 * keep context numbers as widget properties.
 */
#include "components/window/HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "shared/Messages.h"
#include "shared/TextFiles.h"

namespace {

constexpr qint64 kLargestPage = 1024 * 1024;

// The title may span lines, and simplified() folds its white space, so a title broken over two
// lines comes out as one. A missing or blank title gives the fallback.
QString PageTitle(const QString& html, const QString& fallback)
{
    static const QRegularExpression title(QStringLiteral("<title[^>]*>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = title.match(html);
    const QString text = match.hasMatch() ? match.captured(1).simplified() : QString();
    return text.isEmpty() ? fallback : text;
}

QStringList LinkedPages(const QString& html)
{
    // The capture stops at #, ? or :, so "pens.html#nib" gives pens.html, "#nib" alone does not
    // match, and a web address yields only its scheme, which matches no page name.
    static const QRegularExpression link(QStringLiteral("href\\s*=\\s*\"([^\"#?:]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList linked;
    for (const QRegularExpressionMatch& match : link.globalMatch(html)) {
        const QString name = QFileInfo(match.captured(1)).fileName();
        // A page linked twice keeps the place of its first link.
        if (!linked.contains(name, Qt::CaseInsensitive))
            linked.append(name);
    }
    return linked;
}

} // namespace

HelpWindow::HelpWindow(const QString& helpFolder, const QString& contentsPage, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(helpFolder), contentsPage_(contentsPage)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(kProgramTitle + QStringLiteral(" Help"));

    Navigation = new QTabWidget(this);
    Navigation->setObjectName(QStringLiteral("Navigation"));

    ContentsList = new QListWidget(Navigation);
    ContentsList->setObjectName(QStringLiteral("ContentsList"));
    Navigation->addTab(ContentsList, QStringLiteral("Contents"));

    auto* searchPage = new QWidget(Navigation);
    SearchText = new QLineEdit(searchPage);
    SearchText->setObjectName(QStringLiteral("SearchText"));
    SearchText->setPlaceholderText(QStringLiteral("Words to find"));
    SearchText->setClearButtonEnabled(true);
    SearchResults = new QListWidget(searchPage);
    SearchResults->setObjectName(QStringLiteral("SearchResults"));
    auto* searchColumn = new QVBoxLayout(searchPage);
    searchColumn->setContentsMargins(4, 4, 4, 4);
    searchColumn->addWidget(SearchText);
    searchColumn->addWidget(SearchResults, 1);
    Navigation->addTab(searchPage, QStringLiteral("Search"));

    PageView = new QTextBrowser(this);
    PageView->setObjectName(QStringLiteral("PageView"));
    // Links are followed here, and only to pages of the help folder.
    PageView->setOpenLinks(false);
    PageView->setOpenExternalLinks(false);

    auto* back = new QToolButton(this);
    back->setObjectName(QStringLiteral("BackBtn"));
    back->setText(QStringLiteral("Back"));
    // Both buttons start disabled and then follow the view's history signals.
    back->setEnabled(false);
    auto* forward = new QToolButton(this);
    forward->setObjectName(QStringLiteral("ForwardBtn"));
    forward->setText(QStringLiteral("Forward"));
    forward->setEnabled(false);
    connect(back, &QToolButton::clicked, PageView, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, PageView, &QTextBrowser::forward);
    connect(PageView, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(PageView, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(Navigation);
    auto* pageSide = new QWidget(splitter);
    auto* pageColumn = new QVBoxLayout(pageSide);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch(1);
    pageColumn->addLayout(buttons);
    pageColumn->addWidget(PageView, 1);
    splitter->addWidget(pageSide);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 560});
    auto* column = new QVBoxLayout(this);
    column->addWidget(splitter);
    resize(860, 600);

    // Runs after ContentsList exists, because it fills that list.
    LoadPages(contentsPage);

    const auto openItem = [this](QListWidgetItem* item) {
        if (item)
            ShowPage(item->data(Qt::UserRole).toString());
    };
    connect(ContentsList, &QListWidget::itemActivated, this, openItem);
    // A single click opens the page at once, while itemActivated covers the Enter key.
    connect(ContentsList, &QListWidget::itemClicked, this, openItem);
    connect(SearchResults, &QListWidget::itemActivated, this, openItem);
    connect(SearchResults, &QListWidget::itemClicked, this, openItem);
    // textEdited reports typing but not clear() or setText(), so ShowSearch can empty the field
    // without starting a search.
    connect(SearchText, &QLineEdit::textEdited, this, [this] { RunSearch(); });
    connect(SearchText, &QLineEdit::returnPressed, this, [this] {
        RunSearch();
        if (SearchResults->count() > 0)
            ShowPage(SearchResults->item(0)->data(Qt::UserRole).toString());
    });
    connect(PageView, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { FollowLink(link); });
    // Fires for Back and Forward as well as for links, which keeps currentPage_ and the marked
    // contents row in step with the view. Moving the row emits neither itemClicked nor
    // itemActivated, so it does not open the page again.
    connect(PageView, &QTextBrowser::sourceChanged, this, [this](const QUrl& source) {
        currentPage_ = QFileInfo(source.toLocalFile()).fileName();
        for (int row = 0; row < ContentsList->count(); ++row)
            if (ContentsList->item(row)->data(Qt::UserRole).toString() == currentPage_)
                ContentsList->setCurrentRow(row);
    });
}

// Reads the pages into found, then moves them to pages_ in contents order. If index.html links
// pens.html and brush.html, and about.html and zoom.html are left over with titles like their
// names, the order is index, pens, brush, about, zoom.
void HelpWindow::LoadPages(const QString& contentsPage)
{
    const QDir folder(folder_);
    QList<Page> found;
    for (const QFileInfo& file :
         folder.entryInfoList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files)) {
        // Pages over 1 MiB, and below those that cannot be opened, are left out of the contents
        // and the search alike.
        if (file.size() > kLargestPage)
            continue;
        QFile in(file.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QString html = DecodeText(in.readAll());
        QTextDocument document;
        document.setHtml(html);
        found.append(
            {file.fileName(), PageTitle(html, file.completeBaseName()), document.toPlainText()});
    }

    // Contents order: the contents page, what it links in its order, the
    // rest by title.
    QStringList order;
    // Moving a page out of found keeps it from being listed twice: a second link to it, or a link
    // from the contents page to itself, finds nothing more to take. Unknown names are ignored.
    const auto take = [&](const QString& name) {
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (found.at(i).FileName.compare(name, Qt::CaseInsensitive) == 0) {
                pages_.append(found.takeAt(i));
                return;
            }
        }
    };
    take(contentsPage);
    // Without a contents page pages_ is still empty here, and all pages are then listed by title.
    if (!pages_.isEmpty()) {
        QFile in(folder.filePath(pages_.first().FileName));
        if (in.open(QIODevice::ReadOnly))
            for (const QString& name : LinkedPages(DecodeText(in.readAll())))
                take(name);
    }
    std::sort(found.begin(), found.end(), [](const Page& a, const Page& b) {
        return a.Title.compare(b.Title, Qt::CaseInsensitive) < 0;
    });
    pages_.append(found);

    for (const Page& page : pages_) {
        auto* item = new QListWidgetItem(page.Title, ContentsList);
        // The item shows the title but is opened by file name, since two pages may share a title.
        item->setData(Qt::UserRole, page.FileName);
    }
}

// The pointer aims into pages_ and holds only while that list is unchanged; LoadPages, run from
// the constructor, is what fills it.
const HelpWindow::Page* HelpWindow::FindPage(const QString& fileName) const
{
    for (const Page& page : pages_)
        if (page.FileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return &page;
    return nullptr;
}

void HelpWindow::ShowContents()
{
    // Tab 0 is Contents and tab 1 is Search, by the order in which the constructor adds them.
    Navigation->setCurrentIndex(0);
    ShowPage(contentsPage_);
}

void HelpWindow::ShowSearch()
{
    Navigation->setCurrentIndex(1);
    // A page already open stays in view beside the search.
    if (currentPage_.isEmpty())
        ShowPage(contentsPage_);
    SearchText->clear();
    SearchResults->clear();
    SearchText->setFocus();
}

bool HelpWindow::ShowPage(const QString& fileName)
{
    const Page* page = FindPage(fileName);
    if (!page) {
        // Leaves no current page, so a following ShowSearch opens the contents page.
        currentPage_.clear();
        PageView->clear();
        PageView->setPlainText(
            QStringLiteral("The help page \"%1\" was not found in the folder %2.")
                .arg(fileName, QDir::toNativeSeparators(folder_)));
        return false;
    }
    // Uses the name as found in the folder, so a request in another case still opens on a
    // case-sensitive file system.
    PageView->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(page->FileName)));
    currentPage_ = page->FileName;
    return true;
}

void HelpWindow::FollowLink(const QUrl& link)
{
    if (!link.scheme().isEmpty() && !link.isLocalFile())
        return; // the pages link only to each other
    const QString path = link.isLocalFile() ? link.toLocalFile() : link.path();
    // A link with no path, such as "#nib", points within the page already shown.
    if (path.isEmpty()) {
        PageView->scrollToAnchor(link.fragment());
        return;
    }
    // Only the file name counts: "tools/pens.html" opens pens.html of the help folder, and a link
    // to an unknown page does nothing.
    const Page* page = FindPage(QFileInfo(path).fileName());
    if (!page)
        return;
    QUrl target = QUrl::fromLocalFile(QDir(folder_).filePath(page->FileName));
    target.setFragment(link.fragment());
    PageView->setSource(target);
}

// Each word may match inside a longer word, in the text or in the title: "pen colour" finds a page
// titled Pens whose text mentions colours.
QStringList HelpWindow::Search(const QString& words) const
{
    const QStringList wanted =
        words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QStringList hits;
    // all_of is true for an empty list, so without this return a blank field would list every
    // page.
    if (wanted.isEmpty())
        return hits;
    for (const Page& page : pages_) {
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&](const QString& word) {
            return page.Text.contains(word, Qt::CaseInsensitive) ||
                   page.Title.contains(word, Qt::CaseInsensitive);
        });
        if (all)
            hits.append(page.FileName);
    }
    return hits;
}

void HelpWindow::RunSearch()
{
    SearchResults->clear();
    for (const QString& name : Search(SearchText->text())) {
        // FindPage cannot return null here, because Search takes its names from pages_.
        auto* item = new QListWidgetItem(FindPage(name)->Title, SearchResults);
        item->setData(Qt::UserRole, name);
    }
}

namespace {

// A static inside the function is built on first use, so the handler exists whenever it is first
// asked for.
std::function<void(int)>& Handler()
{
    static std::function<void(int)> handler;
    return handler;
}

const char* const kHelpContextProperty = "lumivexHelpContext";

// F1 anywhere in the program opens the help of the focused control.
class F1Filter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is tested before the cast, which is valid only for key events. With no handler
        // set, F1 goes on to the control as an ordinary key.
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 || !Handler())
            return false;
        const QWidget* focus = QApplication::focusWidget();
        // If nothing has the focus, the object receiving the key is used; one that is not a widget
        // becomes null, and HelpContextOf turns that into 0.
        if (!focus)
            focus = qobject_cast<const QWidget*>(watched);
        ShowContextHelp(HelpContextOf(focus));
        return true;
    }
};

} // namespace

void SetContextHelpHandler(std::function<void(int context)> handler)
{
    // The filter is made once and owned by the application; later calls only replace the handler,
    // and an empty one turns help off. Called before the application object exists, this stores
    // the handler but installs no filter, so a later call is needed for F1.
    static F1Filter* filter = nullptr;
    Handler() = std::move(handler);
    if (!filter && qApp) {
        filter = new F1Filter(qApp);
        qApp->installEventFilter(filter);
    }
}

void ShowContextHelp(int context)
{
    if (Handler())
        Handler()(context);
}

void SetHelpContext(QWidget* widget, int context)
{
    if (widget)
        widget->setProperty(kHelpContextProperty, context);
}

int HelpContextOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        // An unset property reads as invalid and the search moves to the parent, so a field
        // without a number in a group box set to 12 gives 12. A widget set to 0 ends the search
        // there.
        const QVariant context = widget->property(kHelpContextProperty);
        if (context.isValid())
            return context.toInt();
    }
    return 0;
}
