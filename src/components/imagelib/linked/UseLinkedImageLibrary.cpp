// Programs other than the shipped one (tests, benchmarks, fuzzers) link the
// image library instead of loading its module; this hands it over before
// main runs.

#include "components/imagelib/MagickImageLibrary.h"

namespace {
const bool useLinkedImageLibrary = [] {
    UseImageLibrary(&LinkedImageLibrary());
    return true;
}();
} // namespace
