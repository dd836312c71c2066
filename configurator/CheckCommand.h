#pragma once

#include <ostream>

namespace velmora {

class Entities;

// `velmora check`: loads the catalogue from the main bundle as the app does at start and prints
// one tab-separated line per record, in store order. A faulty catalogue is a fatal error.
int runCheckCommand(std::ostream& out);

void printCatalogue(const Entities& entities, std::ostream& out);

} // namespace velmora
