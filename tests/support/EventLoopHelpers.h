#pragma once

#include <functional>

// Runs the event loop until condition holds; false when ms passed first.
// For work that ends on another thread and reports through the loop.
bool WaitFor(const std::function<bool()>& condition, int ms = 30000);
