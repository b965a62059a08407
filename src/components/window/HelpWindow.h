#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QUrl;

// The program's help window: the HTML pages of one folder, a contents list,
// a search over the pages' text, and the page view. It is opened on a page
// directly (context help) or on its contents or search.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    struct Page
    {
        QString FileName; // as found in the folder
        QString Title;    // the page's <title>, else its file name
        QString Text;     // the page as plain text, for the search
    };

    // Reads every .html page of helpFolder. The contents page comes first,
    // then the pages in the order the contents page links them, then any
    // others by title.
    explicit HelpWindow(const QString& helpFolder, const QString& contentsPage,
                        QWidget* parent = nullptr);

    // Shows the contents list and the contents page.
    void ShowContents();
    // Shows the search with an empty field, ready for a word.
    void ShowSearch();
    // Shows the page named fileName (any case); false, with a notice in
    // the page view, when the folder holds no such page.
    bool ShowPage(const QString& fileName);

    // File names of the pages that hold every word of words (any case),
    // in contents order; none for no words.
    QStringList Search(const QString& words) const;

    const QList<Page>& Pages() const { return pages_; }
    QString CurrentPage() const { return currentPage_; }

    QTabWidget* Navigation = nullptr;
    QListWidget* ContentsList = nullptr;
    QLineEdit* SearchText = nullptr;
    QListWidget* SearchResults = nullptr;
    QTextBrowser* PageView = nullptr;

private:
    void LoadPages(const QString& contentsPage);
    const Page* FindPage(const QString& fileName) const;
    void FollowLink(const QUrl& link);
    void RunSearch();

    QString folder_;
    QString contentsPage_;
    QList<Page> pages_;
    QString currentPage_;
};

// Context help. Every window gives its controls a help context number; F1
// opens the help for the focused control's context (the nearest one set on
// it or on a widget around it, else 0), and help buttons call
// ShowContextHelp with theirs. The main window installs the handler that
// maps numbers to pages; without one, help does nothing.
void SetContextHelpHandler(std::function<void(int context)> handler);
void ShowContextHelp(int context);
void SetHelpContext(QWidget* widget, int context);
// The context that F1 on widget opens.
int HelpContextOf(const QWidget* widget);
