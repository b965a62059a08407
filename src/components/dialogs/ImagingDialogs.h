#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// The picture Open and Save dialogs: an Open dialog with a preview and a
// page choice, and a Save dialog with a format, depth, quality and
// multipage choice. The program shows dialogs of its own (QtImagingDialogs),
// tests install a scripted answerer (tests/fakes/ScriptedImagingDialogs.h).

// One entry of a filter text "name|patterns|name|patterns...", patterns
// separated by ";".
struct DialogFilter
{
    QString Name;
    QStringList Patterns;
};

// The filters of a filter text, in order; patterns trimmed.
QList<DialogFilter> ParseDialogFilter(const QString& filterText);

// Whether fileName matches one of the wildcard patterns, without regard to
// case; "*.*" and "*" match every name, also one without a dot.
bool MatchesPatterns(const QString& fileName, const QStringList& patterns);

struct ImagingOpenRequest
{
    QString Title;
    QString Filter;        // a filter text
    int FilterIndex = 1;   // 1-based filter chosen at first
    QString InitialFolder; // a folder, or a file whose folder it starts in
    QString FileName;      // a file offered at first; may be empty
};

struct ImagingOpenResult
{
    QString FileName; // an existing file
    int Page = 1;     // 1-based page chosen
};

// A format the Save dialog offers.
struct ImagingSaveFormat
{
    int Code = 0;      // what the caller saves with
    QString Name;      // shown in the list
    QString Extension; // put on the name when the format is chosen ("png")
    QList<int> Depths; // bits per pixel the format is written with
    bool HasQuality = false;
    bool HoldsPages = false;
};

struct ImagingSaveRequest
{
    QString Title;
    QString InitialFolder;
    QString FileName; // the name offered, without a folder
    QList<ImagingSaveFormat> Formats;
    int FormatIndex = 0; // index into Formats chosen at first
    int Quality = 9;     // the stored quality scale: 1 best to 99 smallest
};

struct ImagingSaveResult
{
    QString FileName; // full path, with the format's extension when typed without one
    int Format = 0;   // Code of the chosen format
    int BitsPerPixel = 0;
    int Quality = 9; // stored scale
    bool Multipage = false;
};

// The name with the format's extension: an extension of its own is
// replaced by it, a name without one gets it.
QString WithExtension(const QString& name, const QString& extension);

class ImagingDialogService
{
public:
    virtual ~ImagingDialogService() = default;
    // Nothing when the dialog was cancelled.
    virtual std::optional<ImagingOpenResult> ShowImagingOpenDialog(const ImagingOpenRequest&) = 0;
    virtual std::optional<ImagingSaveResult> ShowImagingSaveDialog(const ImagingSaveRequest&) = 0;
};

// The installed service; without one every dialog is cancelled.
ImagingDialogService& ImagingDialogs();

class ScopedImagingDialogService
{
public:
    explicit ScopedImagingDialogService(ImagingDialogService* service);
    ~ScopedImagingDialogService();
    ScopedImagingDialogService(const ScopedImagingDialogService&) = delete;
    ScopedImagingDialogService& operator=(const ScopedImagingDialogService&) = delete;

private:
    ImagingDialogService* previous_;
};

// What the Open dialog shows of a file: a picture scaled into a box, and
// how many pages the file has (0 when it is no picture it can read).
struct ImagingPreview
{
    QImage Image;
    int PageCount = 0;
};
// Makes the preview of a page; called off the user-interface thread.
using ImagingPreviewMaker = std::function<ImagingPreview(const QString& path, int page, QSize box)>;

// The program's dialogs, modal over the given parent.
class QtImagingDialogs final : public ImagingDialogService
{
public:
    QtImagingDialogs(QWidget* parent, ImagingPreviewMaker preview)
        : parent_(parent), preview_(std::move(preview))
    {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    std::optional<ImagingOpenResult> ShowImagingOpenDialog(const ImagingOpenRequest&) override;
    std::optional<ImagingSaveResult> ShowImagingSaveDialog(const ImagingSaveRequest&) override;

private:
    QWidget* parent_;
    ImagingPreviewMaker preview_;
};
