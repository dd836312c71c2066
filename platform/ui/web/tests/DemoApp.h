#pragma once

#include "platform/ui/Node.h"

namespace platform::ui::web::demo {

// A small fruit-stand app that uses every kind of element the host draws: navigation bar with a
// toolbar, tabs, a sortable table with selection, a grid panel, text fields, a switch, a picker,
// enabled and disabled buttons and a sheet.
Node makeDemoApp();

} // namespace platform::ui::web::demo
