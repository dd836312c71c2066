#pragma once

#include <optional>

namespace ketrix {

// Inside an application bundle every argument belongs to the Java application. Run on its own
// (not as …/Contents/MacOS/ketrix), the launcher has nothing to start: it answers --help with its
// usage (0) and anything else with the usage and a hint (2). nullopt: inside a bundle, launch.
std::optional<int> answerOutsideBundle(int argc, char* argv[]);

} // namespace ketrix
