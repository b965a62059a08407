// Test programs that play media link the back end instead of loading its
// module; this hands the linked back end to the players before main runs.

#include "components/playback/QtPlayback.h"

namespace {
const bool useLinkedPlayback = [] {
    UsePlayback(&LinkedPlayback());
    return true;
}();
} // namespace
