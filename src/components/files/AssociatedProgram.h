#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens a file with the program the desktop associates with its type. The
// file is handed over as a file address, never through a shell; a program
// file or a desktop launcher is refused, since opening it would run it.
enum class OpenOutcome { Opened, Refused, Failed };

struct OpenResult
{
    OpenOutcome Outcome;
    QString Message; // for Refused: why, naming the file
};

using UrlOpener = std::function<bool(const QUrl&)>;

// QDesktopServices::openUrl.
UrlOpener DesktopUrlOpener();

OpenResult OpenWithDesktop(const QString& path, const UrlOpener& opener = DesktopUrlOpener());
