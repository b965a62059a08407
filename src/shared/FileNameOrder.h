#pragma once

#include <QCollator>

// Compares names as a file manager does: numbers by value, case ignored.
// Under the C locale, which compares bytes, English rules stand in.
QCollator FileNameCollator();
