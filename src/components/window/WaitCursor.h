#pragma once

// Shows the busy pointer over the whole program for its lifetime and puts
// the previous pointer back on every way out, a thrown exception included.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
