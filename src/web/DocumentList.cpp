/*
 * Keeps the list of viewed documents and its selected entry, and builds the text of the properties
 * messages. Only AddDocumentToList changes the list; the two step functions just work out an
 * index, which the caller must select itself.
 */
#include "web/DocumentList.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

int AddDocumentToList(ViewedFileList& List6, const QString& path)
{
    // With A and B listed, adding C appends it and returns 2; adding A again appends nothing and
    // returns 0.
    int index = static_cast<int>(List6.Entries.indexOf(path));
    if (index < 0) {
        List6.Entries.append(path);
        index = List6.ListCount() - 1;
    }
    List6.ListIndex = index;
    return index;
}

int PreviousDocumentIndex(const ViewedFileList& List6)
{
    const int count = List6.ListCount();
    // ListIndex may be out of step with the entries, so both ends are checked before it is used.
    if (count == 0 || List6.ListIndex < 0 || List6.ListIndex >= count)
        return -1;
    return List6.ListIndex == 0 ? count - 1 : List6.ListIndex - 1;
}

int NextDocumentIndex(const ViewedFileList& List6)
{
    const int count = List6.ListCount();
    if (count == 0 || List6.ListIndex < 0 || List6.ListIndex >= count)
        return -1;
    // With three entries, 2 leads to 0; a single entry leads to itself.
    return List6.ListIndex == count - 1 ? 0 : List6.ListIndex + 1;
}

namespace {

QString DateText(const QDateTime& when)
{
    // A file system may keep no creation time, which arrives here as an invalid date.
    return when.isValid() ? QLocale::system().toString(when, QLocale::ShortFormat) : QString();
}

} // namespace

QString DocumentFileFacts(const QString& path)
{
    const QFileInfo info(path);
    // Tests only that the file exists; a missing one still gets all four labels, without values.
    const bool readable = info.exists();
    const QChar lf = QLatin1Char('\n');
    QString text;
    // The size is written as a number with its sign place: one blank.
    text += QStringLiteral("Size: ");
    if (readable)
        text += QLatin1Char(' ') + QString::number(info.size());
    text += QStringLiteral(" Bytes ") + lf;
    text +=
        QStringLiteral("Date Created: ") + (readable ? DateText(info.birthTime()) : QString()) + lf;
    text += QStringLiteral("Date Last Accessed: ") +
            (readable ? DateText(info.lastRead()) : QString()) + lf;
    text += QStringLiteral("Date Last Modified: ") +
            (readable ? DateText(info.lastModified()) : QString()) + lf;
    return text;
}

QString DocumentPropertiesText(const QString& path)
{
    return QStringLiteral("File: ") + path + QStringLiteral("\n\n") + DocumentFileFacts(path);
}
