#pragma once

#include <QDialog>
#include <QFutureWatcher>

#include "components/dialogs/ImagingDialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QToolButton;

// A folder's files through a filter, folders first, for the imaging
// dialogs: double-click enters a folder, a click picks a file.
class ImagingFileBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit ImagingFileBrowser(QWidget* parent = nullptr);

    QString Folder() const { return folder_; }
    // False when folder is no folder; the browser stays where it was.
    bool SetFolder(const QString& folder);
    void SetPatterns(const QStringList& patterns);
    // Marks the entry of that name, when listed.
    void SelectName(const QString& name);
    QListWidget* List() const { return list_; }

signals:
    void filePicked(const QString& path);
    void fileActivated(const QString& path);

private:
    void Fill();
    void OnActivated(QListWidgetItem* item);

    QLineEdit* folderEdit_;
    QToolButton* up_;
    QListWidget* list_;
    QString folder_;
    QStringList patterns_;
};

// The picture Open dialog. The preview is made off the user-interface
// thread; a newer choice makes an older preview's result count for nothing.
class ImagingOpenDialog : public QDialog
{
    Q_OBJECT

public:
    ImagingOpenDialog(const ImagingOpenRequest& request, ImagingPreviewMaker preview,
                      QWidget* parent = nullptr);
    ~ImagingOpenDialog() override;

    ImagingOpenResult Result() const;
    ImagingFileBrowser* Browser() const { return browser_; }
    QLineEdit* NameBox() const { return name_; }
    QSpinBox* PageBox() const { return page_; }
    QLabel* PreviewLabel() const { return preview_; }
    // Pages of the file previewed last; 0 while none is shown.
    int PreviewPageCount() const { return pageCount_; }
    // Picks a file as a click on it would.
    void PickFile(const QString& path);

    void accept() override;

private:
    void ApplyFilter(int index);
    void StartPreview();
    void ShowPreview(int generation, const ImagingPreview& preview);

    ImagingFileBrowser* browser_;
    QComboBox* filter_;
    QLineEdit* name_;
    QLabel* preview_;
    QLabel* pages_;
    QSpinBox* page_;
    QList<DialogFilter> filters_;
    ImagingPreviewMaker maker_;
    QString previewPath_;
    int pageCount_ = 0;
    int generation_ = 0;
    QList<QFutureWatcher<ImagingPreview>*> running_;
};

// The picture Save dialog.
class ImagingSaveDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ImagingSaveDialog(const ImagingSaveRequest& request, QWidget* parent = nullptr);

    ImagingSaveResult Result() const;
    ImagingFileBrowser* Browser() const { return browser_; }
    QLineEdit* NameBox() const { return name_; }
    QComboBox* FormatBox() const { return format_; }
    QComboBox* DepthBox() const { return depth_; }
    QSpinBox* QualityBox() const { return quality_; }
    QCheckBox* MultipageBox() const { return multipage_; }
    // Chooses a format as the user's choice in the list would.
    void ChooseFormat(int index);

    void accept() override;

private:
    QString TargetPath() const;

    ImagingFileBrowser* browser_;
    QLineEdit* name_;
    QComboBox* format_;
    QComboBox* depth_;
    QSpinBox* quality_;
    QCheckBox* multipage_;
    QList<ImagingSaveFormat> formats_;
};
