/*
 * Resets assign into the one static object, so references from State() stay valid.
 */
#include "shared/SharedState.h"

namespace {
SharedState& Instance()
{
    static SharedState state;
    return state;
}
} // namespace

SharedState& State()
{
    return Instance();
}

void ResetSharedState()
{
    Instance() = SharedState{};
}

void ResetRuntimeState(SharedState& state)
{
    // The cast limits the assignment to the base part; SharedState's own members keep their
    // values.
    static_cast<RuntimeState&>(state) = RuntimeState{};
}

ToolStateGuard::ToolStateGuard() : previous_(State().ToolStateUpdating)
{
    State().ToolStateUpdating = -1;
}

ToolStateGuard::~ToolStateGuard()
{
    State().ToolStateUpdating = previous_;
}
