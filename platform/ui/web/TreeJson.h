#pragma once

#include "platform/ui/Element.h"

#include <cstdint>
#include <string>

namespace platform::ui::web {

// The element tree as JSON for automation tools: every element with its key, role, label, value,
// identifier, enabled and selected state, layout facts, accepted actions and children.
std::string treeJson(const Element& root, uint64_t revision);

} // namespace platform::ui::web
