/*
 * Builds the picture Open and Save dialogs from plain widgets, together with the filter and file
 * name helpers they share. Both dialogs embed one file browser, whose signals fill the name box;
 * the name box and the browser's folder together give the path returned. The Open dialog also
 * makes previews on pool threads and uses a counter to drop results that come too late. Accepting
 * first tries the typed name as a folder, and closes the dialog only when the name passes its
 * checks. Callers reach the dialogs through an installed service, with a refusing one as fallback.
 */
#include "components/dialogs/ImagingDialogs.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "components/dialogs/ImagingDialogWindows.h"
#include "shared/Messages.h"

namespace {

// Stands in while no service is installed: logs the title and answers as a cancelled dialog would,
// so callers need no null check.
class CancellingImagingDialogs final : public ImagingDialogService
{
public:
    std::optional<ImagingOpenResult> ShowImagingOpenDialog(const ImagingOpenRequest& r) override
    {
        qDebug().noquote() << "Open dialog not shown (no dialog service):" << r.Title;
        return std::nullopt;
    }
    std::optional<ImagingSaveResult> ShowImagingSaveDialog(const ImagingSaveRequest& r) override
    {
        qDebug().noquote() << "Save dialog not shown (no dialog service):" << r.Title;
        return std::nullopt;
    }
};

// Not owned; null means none installed. The scoped guards below change it.
ImagingDialogService* installed = nullptr;

constexpr int kPreviewSide = 240;

// The file name part after the last "." of a name; empty without one.
qsizetype ExtensionDot(const QString& name)
{
    // Gives the index of the dot, or -1 when there is no extension to speak of. A leading dot
    // (".profile") and a trailing one ("photo.") both count as none; "photo.jpg" gives 5.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && dot < name.size() - 1 ? dot : -1;
}

} // namespace

QList<DialogFilter> ParseDialogFilter(const QString& filterText)
{
    // Names and pattern lists alternate between the bars: "Pictures|*.bmp; *.jpg|All|*.*" gives
    // two filters, the first with the patterns "*.bmp" and "*.jpg". A last name without its
    // pattern part is dropped, and empty text gives no filters.
    QList<DialogFilter> filters;
    const QStringList parts = filterText.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        DialogFilter filter;
        filter.Name = parts.at(i);
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!pattern.trimmed().isEmpty())
                filter.Patterns << pattern.trimmed();
        filters << filter;
    }
    return filters;
}

bool MatchesPatterns(const QString& fileName, const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        // Taken apart from the other wildcards because "*.*" as an expression would demand a dot,
        // and a file called "README" would not be listed.
        if (pattern == QLatin1StringView("*.*") || pattern == QLatin1StringView("*"))
            return true;
        // The converted expression is anchored to the whole name, so "*.jp" does not match
        // "photo.jpg". An empty pattern list matches nothing; Fill tests for that case itself.
        const QRegularExpression expression(
            QRegularExpression::wildcardToRegularExpression(pattern),
            QRegularExpression::CaseInsensitiveOption);
        if (expression.match(fileName).hasMatch())
            return true;
    }
    return false;
}

QString WithExtension(const QString& name, const QString& extension)
{
    // Only the part after the last slash is changed, so a dot in a folder name is left alone:
    // "/a.b/photo" with "png" becomes "/a.b/photo.png". "photo.bmp" becomes "photo.png", and
    // "photo." loses its bare dot first, so that no double dot arises.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const QString folder = name.left(slash + 1);
    QString file = name.mid(slash + 1);
    if (file.isEmpty() || extension.isEmpty())
        return name;
    const qsizetype dot = ExtensionDot(file);
    if (dot >= 0)
        file.truncate(dot);
    else if (file.endsWith(QLatin1Char('.')))
        file.chop(1);
    return folder + file + QLatin1Char('.') + extension;
}

ImagingDialogService& ImagingDialogs()
{
    static CancellingImagingDialogs fallback;
    return installed ? *installed : fallback;
}

ScopedImagingDialogService::ScopedImagingDialogService(ImagingDialogService* service)
    : previous_(installed)
{
    // previous_ was read from the same pointer before this line, so nested guards form a chain
    // that has to be undone in reverse order.
    installed = service;
}

ScopedImagingDialogService::~ScopedImagingDialogService()
{
    installed = previous_;
}

// --- The file browser --------------------------------------------------------

ImagingFileBrowser::ImagingFileBrowser(QWidget* parent)
    : QWidget(parent), folderEdit_(new QLineEdit(this)), up_(new QToolButton(this)),
      list_(new QListWidget(this))
{
    up_->setText(QStringLiteral("Up"));
    up_->setToolTip(QStringLiteral("Up One Folder"));
    list_->setObjectName(QStringLiteral("FileList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* top = new QHBoxLayout;
    top->addWidget(folderEdit_, 1);
    top->addWidget(up_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(list_, 1);

    // cdUp() fails at the root, where the button then does nothing.
    connect(up_, &QToolButton::clicked, this, [this] {
        QDir dir(folder_);
        if (dir.cdUp())
            SetFolder(dir.absolutePath());
    });
    // A folder that is refused leaves the browser where it was, so the box goes back to the folder
    // really shown.
    connect(folderEdit_, &QLineEdit::returnPressed, this, [this] {
        if (!SetFolder(folderEdit_->text().trimmed()))
            folderEdit_->setText(folder_);
    });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OnActivated(item); });
    // Follows the current item and not clicks, so moving with the arrow keys picks files as well.
    // The item is null when nothing is current, and folders are passed over, which leaves the name
    // box as it was.
    connect(list_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && !item->data(Qt::UserRole + 1).toBool())
            emit filePicked(item->data(Qt::UserRole).toString());
    });
}

bool ImagingFileBrowser::SetFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return false;
    // Stored as an absolute path before Fill, which reads folder_. The box is rewritten too, so it
    // shows the folder in the same form.
    folder_ = info.absoluteFilePath();
    folderEdit_->setText(folder_);
    Fill();
    return true;
}

void ImagingFileBrowser::SetPatterns(const QStringList& patterns)
{
    patterns_ = patterns;
    // Before the first SetFolder there is nothing to list; the patterns are just kept for it.
    if (!folder_.isEmpty())
        Fill();
}

void ImagingFileBrowser::SelectName(const QString& name)
{
    for (int row = 0; row < list_->count(); ++row) {
        if (list_->item(row)->text() == name) {
            // Compared exactly, case included. Signals are held back so that marking an entry does
            // not count as the user picking it.
            const QSignalBlocker blocker(list_);
            list_->setCurrentRow(row);
            list_->scrollToItem(list_->item(row));
            return;
        }
    }
}

void ImagingFileBrowser::Fill()
{
    QDir dir(folder_);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    // Folders skip the patterns, since the user must be able to walk through them under any
    // filter. Keeping two lists puts them ahead of the files after sorting.
    QList<QFileInfo> folders;
    QList<QFileInfo> files;
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            folders << entry;
        else if (patterns_.isEmpty() || MatchesPatterns(entry.fileName(), patterns_))
            files << entry;
    }
    // Numeric mode compares runs of digits by value, so "scan2" comes before "scan10"; case is
    // ignored.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto byName = [&collator](const QFileInfo& a, const QFileInfo& b) {
        return collator.compare(a.fileName(), b.fileName()) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);

    // Rebuilding can change the current item; with signals blocked, that sends no filePicked and
    // leaves the dialog's name and preview alone.
    const QSignalBlocker blocker(list_);
    list_->clear();
    static const QFileIconProvider icons;
    for (const QFileInfo& entry : folders + files) {
        auto* item = new QListWidgetItem(
            icons.icon(entry.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File),
            entry.fileName(), list_);
        // The two roles are the contract with the handlers: UserRole holds the full path, UserRole
        // + 1 whether the entry is a folder.
        item->setData(Qt::UserRole, entry.absoluteFilePath());
        item->setData(Qt::UserRole + 1, entry.isDir());
    }
}

void ImagingFileBrowser::OnActivated(QListWidgetItem* item)
{
    if (!item)
        return;
    // Copied out first, because SetFolder refills the list and so deletes the item.
    const QString path = item->data(Qt::UserRole).toString();
    if (item->data(Qt::UserRole + 1).toBool())
        SetFolder(path);
    else
        emit fileActivated(path);
}

// --- Open ----------------------------------------------------------------------

namespace {

QDialogButtonBox* OkCancel(QDialog* dialog, const QString& okText)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(okText);
    // accept is virtual, so this connection reaches the override of each dialog, with its checks
    // on the name.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The folder a dialog starts in, and the name it offers, from a folder or
// a file.
void StartIn(ImagingFileBrowser* browser, QLineEdit* name, const QString& initial,
             const QString& offered)
{
    // A path that is not an existing folder is taken as a file: "/pics/a.jpg" opens "/pics" and
    // offers "a.jpg", unless another name is offered.
    const QFileInfo start(initial);
    QString folder = start.isDir() ? start.absoluteFilePath() : start.absolutePath();
    QString offer = offered;
    if (!initial.isEmpty() && !start.isDir() && offer.isEmpty())
        offer = start.fileName();
    if (offer.contains(QLatin1Char('/'))) {
        // A file offered with its folder is shown where it is.
        const QFileInfo file(offer);
        if (file.absoluteDir().exists())
            folder = file.absolutePath();
        offer = file.fileName();
    }
    // With neither a folder nor a name given, absolutePath() of the empty path would not be a
    // useful start, so the home folder is used.
    if (initial.isEmpty() && offered.isEmpty())
        folder = QDir::homePath();
    // The home folder also serves when the wanted folder does not exist. The list has to be filled
    // before SelectName below can find the entry.
    if (!browser->SetFolder(folder))
        browser->SetFolder(QDir::homePath());
    name->setText(offer);
    browser->SelectName(offer);
}

// A folder typed as the name is entered, as a double-click on it would.
bool EnterTypedFolder(ImagingFileBrowser* browser, QLineEdit* name)
{
    // A relative name is resolved against the folder shown, an absolute one stands as typed. True
    // tells accept() that the name has been used up and the dialog must stay open.
    const QString typed = name->text().trimmed();
    const QString path = QDir(browser->Folder()).absoluteFilePath(typed);
    if (typed.isEmpty() || !QFileInfo(path).isDir())
        return false;
    browser->SetFolder(path);
    name->clear();
    return true;
}

} // namespace

ImagingOpenDialog::ImagingOpenDialog(const ImagingOpenRequest& request, ImagingPreviewMaker preview,
                                     QWidget* parent)
    : QDialog(parent), browser_(new ImagingFileBrowser(this)), filter_(new QComboBox(this)),
      name_(new QLineEdit(this)), preview_(new QLabel(this)), pages_(new QLabel(this)),
      page_(new QSpinBox(this)), filters_(ParseDialogFilter(request.Filter)),
      maker_(std::move(preview))
{
    setWindowTitle(request.Title);
    setObjectName(QStringLiteral("ImagingOpenDialog"));
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setFixedSize(kPreviewSide, kPreviewSide);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setFrameShape(QFrame::StyledPanel);
    page_->setRange(1, 1);
    page_->setEnabled(false);
    pages_->setText(QStringLiteral("of 1"));
    for (const DialogFilter& filter : filters_)
        filter_->addItem(filter.Name);

    auto* pageRow = new QHBoxLayout;
    pageRow->addWidget(new QLabel(QStringLiteral("Page:"), this));
    pageRow->addWidget(page_);
    pageRow->addWidget(pages_);
    pageRow->addStretch();
    auto* side = new QVBoxLayout;
    side->addWidget(preview_);
    side->addLayout(pageRow);
    side->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("File Name:"), name_);
    form->addRow(QStringLiteral("Files of Type:"), filter_);
    auto* left = new QVBoxLayout;
    left->addWidget(browser_, 1);
    left->addLayout(form);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(OkCancel(this, QStringLiteral("Open")));
    resize(720, 460);

    // FilterIndex counts from 1. With three filters, 0 gives row 0 and 5 gives row 2; the inner
    // max keeps the clamp's bounds in order when there are no filters.
    const int index = std::clamp(request.FilterIndex, 1, std::max<int>(1, filters_.size())) - 1;
    filter_->setCurrentIndex(index);
    // Applied before StartIn: no folder is set yet, so the patterns are only stored. The folder is
    // then listed once, already filtered, and the mark StartIn sets is not lost to a refill.
    ApplyFilter(index);
    StartIn(browser_, name_, request.InitialFolder, request.FileName);
    // StartIn marks the entry without a signal, so an offered file has to be picked here to get
    // its preview.
    if (!name_->text().isEmpty())
        PickFile(QDir(browser_->Folder()).filePath(name_->text()));

    // activated comes from the user's choice and not from setCurrentIndex, so setting the row in
    // code applies no filter by itself.
    connect(filter_, &QComboBox::activated, this, [this](int i) { ApplyFilter(i); });
    connect(browser_, &ImagingFileBrowser::filePicked, this,
            [this](const QString& path) { PickFile(path); });
    connect(browser_, &ImagingFileBrowser::fileActivated, this, [this](const QString& path) {
        PickFile(path);
        accept();
    });
    connect(page_, &QSpinBox::valueChanged, this, [this] { StartPreview(); });
}

// The watchers are children of the dialog and are deleted only after its members, so their signals
// are cut first; the finished handler uses running_.
ImagingOpenDialog::~ImagingOpenDialog()
{
    // Previews still being made finish on their own; nothing waits for them.
    for (QFutureWatcher<ImagingPreview>* watcher : running_)
        watcher->disconnect(this);
}

void ImagingOpenDialog::ApplyFilter(int index)
{
    // An index outside the list, as when the request has no filters, gives no patterns, and the
    // browser then lists all files.
    browser_->SetPatterns(index >= 0 && index < filters_.size() ? filters_.at(index).Patterns
                                                                : QStringList());
}

void ImagingOpenDialog::PickFile(const QString& path)
{
    name_->setText(QFileInfo(path).fileName());
    // A double-click picks the file on the first click and again on activation; the second pick
    // must not start the preview over.
    if (path == previewPath_)
        return;
    previewPath_ = path;
    pageCount_ = 0;
    {
        // Going from page 5 back to 1 would emit valueChanged and start a preview of its own,
        // besides the one started below.
        const QSignalBlocker blocker(page_);
        page_->setRange(1, 1);
        page_->setValue(1);
        page_->setEnabled(false);
    }
    pages_->setText(QStringLiteral("of 1"));
    StartPreview();
}

void ImagingOpenDialog::StartPreview()
{
    // Counted up before the early return, so that choosing something without a preview also
    // outdates those still being made. If number 3 is running and the user picks another file, 4
    // becomes current and the result of 3 is dropped in ShowPreview.
    const int generation = ++generation_;
    preview_->setPixmap(QPixmap());
    if (!maker_ || previewPath_.isEmpty() || !QFileInfo(previewPath_).isFile())
        return;
    auto* watcher = new QFutureWatcher<ImagingPreview>(this);
    running_ << watcher;
    // Connected before setFuture, so that a preview finishing quickly is not missed. The handler
    // runs on the dialog's thread and may touch widgets; the watcher goes through deleteLater
    // because it is still emitting at that point.
    connect(watcher, &QFutureWatcher<ImagingPreview>::finished, this, [this, watcher, generation] {
        running_.removeOne(watcher);
        ShowPreview(generation, watcher->result());
        watcher->deleteLater();
    });
    // Path, page and size are taken now, on the user-interface thread. The maker runs on a pool
    // thread, and as earlier previews are not stopped, several calls may overlap; it must not
    // touch widgets or unguarded shared state.
    watcher->setFuture(
        QtConcurrent::run(maker_, previewPath_, page_->value(), QSize(kPreviewSide, kPreviewSide)));
}

void ImagingOpenDialog::ShowPreview(int generation, const ImagingPreview& preview)
{
    if (generation != generation_)
        return; // the user has chosen something else meanwhile
    pageCount_ = preview.PageCount;
    preview_->setPixmap(QPixmap::fromImage(preview.Image));
    // The new range can pull the page value down, which without the blocker would start another
    // preview. A count of 0 still gives the range 1 to 1 and "of 1", while pageCount_ keeps the 0.
    const QSignalBlocker blocker(page_);
    page_->setRange(1, std::max(1, preview.PageCount));
    page_->setEnabled(preview.PageCount > 1);
    pages_->setText(QStringLiteral("of %1").arg(std::max(1, preview.PageCount)));
}

ImagingOpenResult ImagingOpenDialog::Result() const
{
    ImagingOpenResult result;
    const QString name = name_->text().trimmed();
    // An absolute name typed by the user overrides the folder shown. An empty name stays empty,
    // since resolving it would give the folder itself.
    result.FileName = name.isEmpty() ? QString() : QDir(browser_->Folder()).absoluteFilePath(name);
    result.Page = page_->value();
    return result;
}

void ImagingOpenDialog::accept()
{
    const QString path = Result().FileName;
    // Both cases keep the dialog open. The folder test has to come before the file test, or
    // entering a folder name would bring up the "not found" message.
    if (path.isEmpty() || EnterTypedFolder(browser_, name_))
        return;
    if (!QFileInfo(path).isFile()) {
        ShowMessage(QStringLiteral("File not Found - ") + path);
        return;
    }
    QDialog::accept();
}

std::optional<ImagingOpenResult>
QtImagingDialogs::ShowImagingOpenDialog(const ImagingOpenRequest& request)
{
    ImagingOpenDialog dialog(request, preview_, parent_);
    // exec() returns once accept() has let the name through or the user has cancelled; the result
    // is read from the widgets while the dialog still exists.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Result();
}

// --- Save ----------------------------------------------------------------------

ImagingSaveDialog::ImagingSaveDialog(const ImagingSaveRequest& request, QWidget* parent)
    : QDialog(parent), browser_(new ImagingFileBrowser(this)), name_(new QLineEdit(this)),
      format_(new QComboBox(this)), depth_(new QComboBox(this)), quality_(new QSpinBox(this)),
      multipage_(new QCheckBox(QStringLiteral("Save all Pages"), this)), formats_(request.Formats)
{
    setWindowTitle(request.Title);
    setObjectName(QStringLiteral("ImagingSaveDialog"));
    // Rows of the box and entries of formats_ share one index, which the later lookups rely on.
    for (const ImagingSaveFormat& format : formats_)
        format_->addItem(format.Name);
    quality_->setRange(1, 99);
    quality_->setValue(std::clamp(request.Quality, 1, 99));
    quality_->setToolTip(QStringLiteral("1 is the Best Quality, 99 the Smallest File"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("File Name:"), name_);
    form->addRow(QStringLiteral("Format:"), format_);
    form->addRow(QStringLiteral("Bits per Pixel:"), depth_);
    form->addRow(QStringLiteral("Quality Factor:"), quality_);
    form->addRow(QString(), multipage_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_, 1);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this, QStringLiteral("Save")));
    resize(560, 520);

    StartIn(browser_, name_, request.InitialFolder, request.FileName);
    browser_->SetPatterns({QStringLiteral("*.*")});
    // With no formats the index becomes 0 and ChooseFormat returns at once. Otherwise this call
    // fills the depth box and gives the offered name the format's extension.
    ChooseFormat(std::clamp(request.FormatIndex, 0, std::max<int>(0, formats_.size() - 1)));

    connect(format_, &QComboBox::activated, this, [this](int index) { ChooseFormat(index); });
    connect(browser_, &ImagingFileBrowser::filePicked, this,
            [this](const QString& path) { name_->setText(QFileInfo(path).fileName()); });
    connect(browser_, &ImagingFileBrowser::fileActivated, this, [this](const QString& path) {
        name_->setText(QFileInfo(path).fileName());
        accept();
    });
}

void ImagingSaveDialog::ChooseFormat(int index)
{
    if (index < 0 || index >= formats_.size())
        return;
    // Emits no activated signal, so the connection to this method does not call it again.
    format_->setCurrentIndex(index);
    const ImagingSaveFormat& format = formats_.at(index);
    // Read before clear() discards it. On the first call the box is empty and this is 0, which
    // leads to the 24-bit choice below unless the format lists 0.
    const int keep = depth_->currentData().toInt();
    depth_->clear();
    for (int bits : format.Depths)
        depth_->addItem(QString::number(bits), bits);
    // The depth chosen stays where the new format has it; else 24 bits,
    // which every colour picture fits, or the deepest the format holds.
    int found = depth_->findData(keep);
    if (found < 0)
        found = depth_->findData(24);
    // The last entry counts as the deepest, so Depths must be in rising order. Coming from 32
    // bits, a format with 1, 8 and 24 gets 24, one with 1, 4 and 8 gets 8. An empty list gives -1,
    // no choice.
    depth_->setCurrentIndex(found >= 0 ? found : depth_->count() - 1);
    quality_->setEnabled(format.HasQuality);
    // The tick is removed along with the box's use, so it does not come back by itself when the
    // user returns to a format with pages.
    multipage_->setEnabled(format.HoldsPages);
    if (!format.HoldsPages)
        multipage_->setChecked(false);
    // "photo.bmp" becomes "photo.jpg" when the extension is "jpg"; an empty name is left empty and
    // gets no bare extension.
    if (!name_->text().trimmed().isEmpty())
        name_->setText(WithExtension(name_->text(), format.Extension));
}

QString ImagingSaveDialog::TargetPath() const
{
    const QString name = name_->text().trimmed();
    if (name.isEmpty())
        return {};
    QString path = QDir(browser_->Folder()).absoluteFilePath(name);
    const int index = format_->currentIndex();
    // Only a name without an extension gets the format's; one the user typed stays, even if it
    // belongs to another format.
    if (index >= 0 && index < formats_.size() && ExtensionDot(QFileInfo(path).fileName()) < 0)
        path = WithExtension(path, formats_.at(index).Extension);
    return path;
}

ImagingSaveResult ImagingSaveDialog::Result() const
{
    ImagingSaveResult result;
    result.FileName = TargetPath();
    const int index = format_->currentIndex();
    // Without a chosen format, Format keeps its default; accept() does not let the dialog close in
    // that state.
    if (index >= 0 && index < formats_.size())
        result.Format = formats_.at(index).Code;
    result.BitsPerPixel = depth_->currentData().toInt();
    result.Quality = quality_->value();
    result.Multipage = multipage_->isEnabled() && multipage_->isChecked();
    return result;
}

void ImagingSaveDialog::accept()
{
    const QString path = TargetPath();
    // The typed text is tested as a folder, not path, which may have gained an extension: for a
    // folder "scans", path could read "scans.jpg" and would not be recognised.
    if (path.isEmpty() || format_->currentIndex() < 0 || EnterTypedFolder(browser_, name_))
        return;
    // Asked about the final path, extension included. Any answer but Yes returns to the open
    // dialog with the name still there to be changed.
    if (QFileInfo::exists(path) &&
        AskQuestion(QStringLiteral("The File ") + path +
                        QStringLiteral(" already Exists - Do you want to Replace it?"),
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    QDialog::accept();
}

std::optional<ImagingSaveResult>
QtImagingDialogs::ShowImagingSaveDialog(const ImagingSaveRequest& request)
{
    ImagingSaveDialog dialog(request, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Result();
}
