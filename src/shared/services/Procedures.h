#pragma once

#include <QString>
#include <functional>

// The kinds of slot a part fills.
using Procedure = std::function<void()>;
using PathProcedure = std::function<void(const QString&)>;
using PlayerProcedure = std::function<void(int playerIndex)>; // 0 video, 1 music
// A file the program renamed: its old path and its new one.
using RenamedProcedure = std::function<void(const QString& from, const QString& to)>;
