// Test programs that look inside the web views link the browser engine
// instead of loading its module; this hands the linked engine to the views
// before main runs.

#include "components/webengine/EngineViews.h"

namespace {
const bool useLinkedEngine = [] {
    UseWebViews(&LinkedWebViews());
    return true;
}();
} // namespace
