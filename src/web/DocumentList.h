#pragma once

#include <QString>

#include "shared/services/ViewedFileList.h"

// The list of documents shown since start-up (List6): each path once, in
// the order first shown, compared exactly (case kept). Returns the index of
// the path, which becomes the selected entry also when it was listed
// already, so the Documents commands act on the document on screen.
int AddDocumentToList(ViewedFileList& List6, const QString& path);

// The entry before or after the selected one, wrapping at either end; -1
// when the list is empty or nothing is selected.
int PreviousDocumentIndex(const ViewedFileList& List6);
int NextDocumentIndex(const ViewedFileList& List6);

// The properties message of a document file. A value that cannot be read
// stays empty.
QString DocumentPropertiesText(const QString& path);
// The lines from "Size: " on, shared with the browser view's properties.
QString DocumentFileFacts(const QString& path);
