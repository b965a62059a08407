#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Small media files for the player tests, made in code.

// A mono 16-bit PCM WAV of tones one after the other, each toneMs long.
QByteArray TonesWav(const QList<int>& toneHz, int toneMs, int rate = 8000, int amplitude = 8000);
// A mono 16-bit PCM WAV of a 440 Hz tone lasting ms milliseconds.
QByteArray ToneWav(int ms = 300);
// A one-track MIDI file with a single short note.
QByteArray OneNoteMidi();
// The same MIDI data in a RIFF container (RMI).
QByteArray OneNoteRmi();
// A mono 16-bit AIFF of a 440 Hz tone lasting ms milliseconds.
QByteArray ToneAiff(int ms = 300);
// A mono 16-bit AU of a 440 Hz tone lasting ms milliseconds.
QByteArray ToneAu(int ms = 300);
// An AIFC file whose COMM chunk names its compression by code ("ulaw") and
// name, with a byte a sample lasting ms milliseconds.
QByteArray CompressedAifc(const QByteArray& code, const QByteArray& name, int ms = 300);
// The same with an odd number of samples, its sound chunk, the file's last,
// ending the file without the pad byte that should follow it, as some
// writers leave it.
QByteArray UnpaddedCompressedAifc(const QByteArray& code, const QByteArray& name, int ms = 300);
// Writes bytes to path; false on failure.
bool WriteBytes(const QString& path, const QByteArray& bytes);
