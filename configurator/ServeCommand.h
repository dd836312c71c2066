#pragma once

#include "configurator/AppOptions.h"

#include <ostream>

namespace velmora {

// `velmora serve`: opens the app with its persistent store and shows its window to browsers on
// loopback (or --host), until the process is stopped. Prints the address it listens on.
int runServeCommand(const AppOptions& options, std::ostream& out, std::ostream& err);

} // namespace velmora
