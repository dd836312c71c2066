/*
 * Builds the JSON answers about a window: its whole page, or the patches that bring a page from
 * one revision to the next. eventAnswer() chooses between them and falls back to the whole page
 * when no patches can be made.
 */
#include "platform/ui/web/PageAnswer.h"

#include "platform/ui/web/HtmlRenderer.h"
#include "platform/ui/web/PageUpdate.h"

namespace platform::ui::web {

namespace {

using nlohmann::json;

const char* opName(PagePatch::Kind kind) {
    switch (kind) {
    case PagePatch::Kind::Replace:
        return "replace";
    case PagePatch::Kind::Remove:
        return "remove";
    case PagePatch::Kind::InsertAfter:
        return "insertAfter";
    case PagePatch::Kind::InsertBefore:
        return "insertBefore";
    }
    return "replace";
}

// Moves the markup out of the patch, which is spent afterwards; a removal carries none.
json patchJson(PagePatch& patch) {
    json out = {{"op", opName(patch.kind)}, {"target", patch.target}};
    if (patch.kind != PagePatch::Kind::Remove) {
        out["html"] = std::move(patch.html);
    }
    return out;
}

} // namespace

json wholePage(Window& window) {
    const Element& tree = window.tree();
    return {{"revision", window.revision()},
            {"html", HtmlRenderer::render(tree, window.horizontalSizeClass())}};
}

std::string eventAnswer(Window& window, uint64_t base, bool redrawWhole) {
    // Must precede reading the revision, so that the number matches the tree drawn below.
    window.settle();
    uint64_t revision = window.revision();
    std::optional<std::vector<PagePatch>> patches;
    // With base 7, revision 7 gives an empty patch list, 8 compares the last change, and 9 sends
    // the whole page.
    if (!redrawWhole && revision == base) {
        patches.emplace();
    } else if (!redrawWhole && revision == base + 1) {
        patches = pageUpdate(window.lastChange(), window.tree());
    }
    if (!patches) {
        return answerText(wholePage(window));
    }
    json list = json::array();
    for (auto& patch : *patches) {
        list.push_back(patchJson(patch));
    }
    return answerText({{"revision", revision}, {"base", base}, {"patches", std::move(list)}});
}

std::string answerText(const json& answer) {
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace platform::ui::web
