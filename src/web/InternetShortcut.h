#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "shared/AppError.h"

// Internet shortcuts: the ".URL" files of the favourites folders. Written
// here as four lines ("[DEFAULT]", "BASEURL=", "[InternetShortcut]",
// "URL="), UTF-8 with CR LF; read from any program, where only the second
// line counts.

// Longest file name a shortcut gets, in characters and in UTF-8 bytes.
constexpr int kShortcutNameMaxChars = 200;
constexpr int kShortcutNameMaxBytes = 255;

// The file name for a page title: one path component ending in ".URL" (a
// title already ending in ".URL", in any case, keeps its ending). ":", "/",
// "\" and control characters become "-"; an extension of up to five
// characters other than URL is dropped; the base is cut so that the name
// stays within 200 characters and 255 bytes. Nothing for a blank title.
std::optional<QString> ShortcutFileName(const QString& title);

// True when name ends in an extension equal to URL, in any case.
bool IsShortcutFileName(const QString& name);

// The shortcut's bytes for a page address. Nothing for an address that
// would not stay on its line.
std::optional<QByteArray> ShortcutFileBytes(const QString& address);

struct ShortcutWriteResult
{
    bool Written = false;
    QString FileName; // the name written (SavedPageName), empty on failure
    QString Path;     // the file written
    // Why nothing was written; empty when the user declined to replace a
    // file or the title was blank.
    QString Reason;
};

// Writes the shortcut for title and address into folder, which must lie
// inside root; only a web page address (IsWebPageAddress) is written. An
// existing file is replaced only when confirmReplace (given the file's
// path) says yes; a name whose file would land outside folder (a link
// pointing away, a folder of that name) is refused.
ShortcutWriteResult
WriteInternetShortcut(const QString& root, const QString& folder, const QString& title,
                      const QString& address,
                      const std::function<bool(const QString&)>& confirmReplace);

struct ShortcutReadResult
{
    std::optional<QUrl> Address;   // set when the file gives a web page
    QString Text;                  // what the second line gave
    std::optional<AppError> Error; // the file could not be read
};

// The address in a shortcut file: its second line without a leading "URL="
// or "BASEURL=" (those exact cases). Any bytes, line ends and sizes are
// read safely (a file past a small cap is refused); only a web page
// address (IsWebPageAddress) is given as Address.
ShortcutReadResult ReadInternetShortcut(const QString& path);

// True for what a favourite may open: an http or https address with a host.
bool IsWebPageAddress(const QUrl& address);

// True when a browser's title for address is no title of the page's own:
// empty, or the address itself (with or without its scheme), as engines
// give for untitled pages.
bool PageTitleIsAddress(const QString& title, const QUrl& address);
