#pragma once

#include <QtGlobal>
#include <string>

// Where each thread of process pid stands, one line per thread and frame, as
// the debugger reads it; for the report of a test that waited in vain (a
// program or a player that never got on). A note saying so where the
// machine has no debugger. The process may be the caller's own.
std::string ThreadStacks(qint64 pid);
