#pragma once

#include "platform/ui/Element.h"
#include "platform/ui/TreeChange.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::ui::web {

// One change to a page, addressed by patch marks (see HtmlRenderer).
struct PagePatch {
    enum class Kind {
        Replace,      // the marked part becomes `html`
        Remove,       // the marked part goes
        InsertAfter,  // `html` goes right after the marked part
        InsertBefore, // `html` goes right before the marked part
    };
    Kind kind = Kind::Replace;
    std::string target;
    std::string html;

    bool operator==(const PagePatch&) const = default;
};

// The patches, in the order to apply them, that turn the page drawn from `before` into the page
// drawn from `after` (two trees of one window in one size class): the smallest marked parts that
// contain every element whose own facts changed, and rows or layers that came or went. Empty when
// nothing changed; nullopt when only a whole page will do.
std::optional<std::vector<PagePatch>> pageUpdate(const Element& before, const Element& after);

// The same for a window's last rebuild, looking only at the parts it replaced: `after` is the
// window's tree now, `change` what the rebuild changed.
std::optional<std::vector<PagePatch>> pageUpdate(const TreeChange& change, const Element& after);

} // namespace platform::ui::web
