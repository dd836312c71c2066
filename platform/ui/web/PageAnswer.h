#pragma once

#include "platform/ui/Window.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace platform::ui::web {

// What the server answers about a window's page, as JSON that travels unchanged over HTTP or a
// WebSocket:
//
//   {"revision":R,"html":H}                     the whole page (a new window, a re-sync)
//   {"revision":R,"base":B,"patches":[P...]}     what changed since revision B, in order
//
// where each patch is {"op":"replace"|"remove"|"insertAfter"|"insertBefore","target":T,"html":H}
// and T is a patch mark on the page (see HtmlRenderer). A page that is not at revision B has
// missed an answer and asks for the whole page again.
nlohmann::json wholePage(Window& window);

// The answer to an event that the window performed at revision `base`: patches when the window
// rebuilt its tree at most once since, and the page needs no redrawing as a whole (as it does
// for a new size class); otherwise the whole page.
std::string eventAnswer(Window& window, uint64_t base, bool redrawWhole);

// JSON text of an answer; bytes that are not UTF-8 are replaced rather than refused.
std::string answerText(const nlohmann::json& answer);

} // namespace platform::ui::web
