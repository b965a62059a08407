#pragma once

#include <QColor>
#include <QSize>
#include <QString>

class Skarnel1;

// Saves a picture of one colour into folder for a main-window test to show;
// its path, or an empty string when it could not be written.
QString SavePlainPicture(const QString& folder, const QString& name, QSize size, QColor color);

// Loads and activates the main window as at start-up, with the tips of the
// day turned off so no dialog stands in the way.
void StartMainWindow(Skarnel1& window);
