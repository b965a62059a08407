#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// The outside programs that turn Word, Works and Write files into HTML or
// text. An empty path means the program is not installed.
struct ConverterPrograms
{
    QString WvHtml;   // Word to HTML
    QString Wps2Html; // Works and Write to HTML
    QString Wps2Text; // Works and Write to text
    QString Antiword; // Word to text

    // The programs found on PATH.
    static ConverterPrograms Installed();
};

// One run of an outside program: started with an argument list (never a
// shell) in a working folder, its output collected up to a cap, killed with
// every process it started when it runs past its time-out. Finished is emitted once, on the thread
// that started it, also for a program that could not start.
struct ConverterResult
{
    bool Ok = false; // started, exited normally with status 0, output within the cap
    bool TimedOut = false;
    QByteArray Output; // what it wrote to its standard output
};

class ConverterRun : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr qint64 kMaxOutputBytes = 128LL * 1024 * 1024;

    ConverterRun(const QString& program, const QStringList& arguments, const QString& workingFolder,
                 int timeoutMs = kDefaultTimeoutMs, QObject* parent = nullptr);
    ~ConverterRun() override;

signals:
    void Finished(const ConverterResult& result);

private:
    void Finish(bool ok);
    void KillGroup();

    QProcess process_;
    QTimer timeout_;
    QByteArray output_;
    bool timedOut_ = false;
    bool finished_ = false;
};

// Copies the document into folder under a plain name of its own
// ("document.doc"), so a converter never sees the user's file name (which
// could read as an option) and writes only beside the copy. The copy's
// path, or an empty text when the copy failed.
QString CopyForConversion(const QString& path, const QString& folder, const QString& suffix);
