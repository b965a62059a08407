#pragma once

#include <QByteArray>
#include <QSize>

// Raw fax files: rows coded as in a G3 fax (one-dimensional run lengths,
// each row started by an end-of-line code), with no header to give the
// picture's size. A fax reader finds it in the coded rows themselves.

// The width the rows are coded with: the run lengths of the first rows
// decoded and added up. 0 when no row decodes.
int CodedFaxWidth(const QByteArray& bytes);

// The end-of-line codes in the file: one before each row, and the six that
// end the page.
int FaxEndOfLineCount(const QByteArray& bytes);

// The size to read a raw fax at: the coded width, else the standard 1728;
// as many rows as there are end-of-line codes and three more, as the
// reader drops the empty rows that end the page; an empty height when the
// file holds no end-of-line code (the reader then takes its own).
QSize RawFaxSize(const QByteArray& bytes);
