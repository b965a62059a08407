#pragma once

#include <QByteArray>
#include <QString>

// Small media files for the player tests, made in code.

// A mono 16-bit PCM WAV of a tone lasting ms milliseconds.
QByteArray ToneWav(int ms = 300);
// A one-track MIDI file with a single short note.
QByteArray OneNoteMidi();
// The same MIDI data in a RIFF container (RMI).
QByteArray OneNoteRmi();
// An AIFC file of mu-law samples lasting ms milliseconds.
QByteArray MulawAifc(int ms = 300);
// Writes bytes to path; false on failure.
bool WriteBytes(const QString& path, const QByteArray& bytes);
