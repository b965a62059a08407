/*
 * Swaps in a Qt message handler for the object's lifetime and gathers warning texts in one static
 * list, which the destructor empties; messages of other types are dropped, not passed to the
 * previous handler.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The warnings logged while it lives.
class LoggedWarnings
{
public:
    LoggedWarnings() { previous_ = qInstallMessageHandler(&LoggedWarnings::Record); }
    ~LoggedWarnings()
    {
        qInstallMessageHandler(previous_);
        Lines().clear();
    }
    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            Lines() << text;
    }
    QtMessageHandler previous_ = nullptr;
};
