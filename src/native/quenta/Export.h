#pragma once

// Names that Java, and code loaded next to the library, find by their plain C names.
#define QUENTA_EXPORT extern "C" __attribute__((visibility("default")))
